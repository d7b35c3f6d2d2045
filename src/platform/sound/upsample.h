#pragma once
// The sound kit's integer upsampling (internal to the kit): data at 1/ratio of
// the output rate (ratio 2..8; 22 050 Hz data for 44 100 Hz output is ratio 2)
// played through a fixed filter of the kit's own, computed as the mixer reaches
// it, so that loading a sound costs no conversion.
//
// Output frame v of the data lies at data frame v / ratio, phase v % ratio.
// Phase 0 is that data frame itself; the other phases are a 20-tap filter over
// data frames i - 9 .. i + 10 (sound/upsample_filters.h, written by
// scripts/sound_filters.py): a windowed sinc cut at the data's own Nyquist
// frequency, in Q14 integer arithmetic, rounded to nearest and saturated to 16
// bits, so the same data gives the same samples on every machine. Data beyond
// either end reads as silence; for a looping sound it reads as the data again
// from the other end, so that a loop joins without a click.
//
// Ratio 1 is the data itself. The functions are pure: they read the data only.
#include <cstdint>

#include "sound/upsample_filters.h"

struct KitUpsampleSource {
    const int16_t* data = nullptr;   // frames x channels values, interleaved
    uint32_t frames = 0;             // data frames, at least 1
    uint16_t channels = 1;           // 1 or 2
    uint32_t ratio = 1;              // 1..kUpsampleMaxRatio
    bool loop = false;
};

// Output frame v (below frames x ratio) into out[0 .. channels - 1].
void UpsampleFrame(const KitUpsampleSource& source, uint64_t v, int16_t* out);

// Output frames v .. v + count - 1 (all below frames x ratio) into out, count x
// channels values interleaved: the values UpsampleFrame gives, a block at a time.
void UpsampleRun(const KitUpsampleSource& source, uint64_t v, uint32_t count, int16_t* out);
