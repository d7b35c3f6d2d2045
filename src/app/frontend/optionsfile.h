#pragma once
// The pairs of the options file ("Options.ini"), apart from the application so
// that any text can be read through them: both volumes 64 and right-handed play
// unless a pair says otherwise; the last pair of a key wins, keys ignore case
// and unknown keys are skipped.
#include <cstdint>

#include "kit/ini.h"

struct OptionsValues {
    int32_t soundVolume = 64;   // as written; the sound's setters clamp it to 0..64
    int32_t musicVolume = 64;
    bool leftHanded = false;    // any LeftWriter value but "0"
};

// Reads every remaining pair of an open reader into *values; the reader stays
// open (the caller closes it).
void ReadOptionsPairs(KitIniReader* reader, OptionsValues* values);
