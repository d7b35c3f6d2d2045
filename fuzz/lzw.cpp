// The LZW decoder on arbitrary streams, and the encoder on arbitrary data (its
// stream must decode back to the data).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "epk/lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= kLzwHeaderSize && size < (1u << 24)) {
        uint32_t unpacked = uint32_t(data[12]) | uint32_t(data[13]) << 8 | uint32_t(data[14]) << 16 |
                            uint32_t(data[15]) << 24;
        // No stream yields more than 255 bytes per 9 bits.
        if (unpacked <= size * 8 / 9 * 255 + 1) {
            std::vector<uint8_t> out(unpacked ? unpacked : 1);
            LzwDecode(data, uint32_t(size), out.data(), unpacked);
        }
    }
    if (size > 0 && size < (1u << 20)) {
        std::vector<uint8_t> stream(size * 2 + 64);
        uint32_t length = LzwEncode(data, uint32_t(size), stream.data(), uint32_t(stream.size() - 2));
        if (length == 0)
            abort(); // a stream of twice the data's size always fits
        std::vector<uint8_t> back(size);
        if (!LzwDecode(stream.data(), length, back.data(), uint32_t(size)) ||
            !std::equal(back.begin(), back.end(), data))
            abort();
    }
    return 0;
}
