#pragma once
// What the fuzz targets share: Check stops the run on the spot when a promise of
// the code under test is broken, so that libFuzzer (or the corpus replay) keeps
// the input that broke it.
#include <cstdlib>

#include "kit/refusal.h"

inline void Check(bool condition)
{
    if (!condition)
        abort();
}

// The game tells every file it refuses once on stderr and remembers which it
// told. Inputs name files without end: each input starts with nothing told,
// and the lines go nowhere.
inline void QuietRefusals()
{
    KitSetRefusalSink([](const char*, void*) {}, nullptr);
    KitForgetRefusals();
}
