#pragma once
// What the fuzz targets share: Check stops the run on the spot when a promise of
// the code under test is broken, so that libFuzzer (or the corpus replay) keeps
// the input that broke it.
#include <cstdlib>

inline void Check(bool condition)
{
    if (!condition)
        abort();
}
