#pragma once
// The pairs of the options file ("Options.ini"), apart from the application so
// that any text can be read through them: what a pair names replaces the value
// the record held (both volumes 64 and right-handed play in a fresh one); the
// last pair of a key wins, keys ignore case and unknown keys are skipped. A
// volume is read as the C library reads a decimal (leading blanks, an optional
// sign, the digits up to the first other character: "+40", "40.5" and "40dB"
// are 40; no digits is 0), saturated to the 32-bit range.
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
