#pragma once
// The walk code's conversions from float to integer. Every one truncates toward
// zero and none is undefined: NaN gives 0, and values past the target's range
// saturate (IntOf) or wrap through 64 bits (UintOf).
#include <cmath>
#include <cstdint>

// uint(): truncation through a 64-bit integer, so that negative values wrap as
// two's complement (-6.0 gives 2^32 - 6). NaN and values outside the 64-bit range
// give 0.
inline uint32_t UintOf(float value)
{
    // 2^63 is exactly representable; anything at or above it (and below -2^63)
    // would not fit the intermediate.
    if (!(value > -9223372036854775808.0f && value < 9223372036854775808.0f))
        return 0;
    return uint32_t(int64_t(value));
}

// int(): truncation, saturated to the 32-bit range; NaN gives 0.
inline int32_t IntOf(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(value);
}
