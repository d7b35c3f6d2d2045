#pragma once
// Arithmetic on screen positions that come from the pen. The kit hands the game
// any int32_t (a real pen lies on the screen, a script or a fuzzer anywhere), so
// the offsets the game adds to them (a dragged icon's corner, a cursor's
// centre) saturate at the ends of the range instead of overflowing. On the
// screen, and far around it, they are the plain sums.
#include <cstdint>

inline int32_t PenOffset(int32_t position, int32_t offset)
{
    const int64_t sum = int64_t(position) + int64_t(offset);
    return sum < INT32_MIN ? INT32_MIN : sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}
