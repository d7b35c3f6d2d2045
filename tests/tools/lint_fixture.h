#pragma once
// The pieces lint's tests build their small games from: pictures (PNG and BMP
// written here, byte for byte), fonts, WAVs, and the demo's own files.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "support/files.h"
#include "support/wav.h"

namespace lintfix {

inline void Put32BE(std::string& s, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s += char((v >> shift) & 0xFF);
}

inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

inline std::string PngChunk(const char* type, const std::string& body)
{
    std::string s;
    Put32BE(s, uint32_t(body.size()));
    const std::string typed = std::string(type, 4) + body;
    s += typed;
    Put32BE(s, Crc32(typed));
    return s;
}

// A PNG of 8-bit RGB (or RGBA) pixels, pixel(x, y) giving 0xAARRGGBB; its
// zlib stream is made of stored blocks.
inline std::string Png(int width, int height, bool alpha,
                       const std::function<uint32_t(int, int)>& pixel = [](int, int) { return 0xFF806040u; })
{
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixel(x, y);
            raw += char(p >> 16);
            raw += char(p >> 8);
            raw += char(p);
            if (alpha)
                raw += char(p >> 24);
        }
    }
    std::string z = "\x78\x01";
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += char(at + n >= raw.size() ? 1 : 0);
        wav::Put16(z, uint32_t(n));
        wav::Put16(z, uint32_t(~n & 0xFFFF));
        z += raw.substr(at, n);
        if (raw.empty())
            break;
    }
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32BE(z, (b << 16) | a);
    std::string header;
    Put32BE(header, uint32_t(width));
    Put32BE(header, uint32_t(height));
    header += std::string{8, char(alpha ? 6 : 2), 0, 0, 0};
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + PngChunk("IDAT", z) + PngChunk("IEND", "");
}

// A 24-bit BMP font of `runs` glyphs, each one column wide, as the game finds
// them in its top row: a white column, then a magenta separator. `separators`
// false paints the whole top row white, as an export that changes the
// separators' colour does.
inline std::string FontBmp(int runs, bool separators = true)
{
    const int width = 2 * runs, height = 8;
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    std::string s = "BM";
    wav::Put32(s, uint32_t(54 + rowBytes * height));
    wav::Put32(s, 0);
    wav::Put32(s, 54);
    wav::Put32(s, 40);
    wav::Put32(s, uint32_t(width));
    wav::Put32(s, uint32_t(height));
    wav::Put16(s, 1);
    wav::Put16(s, 24);
    for (int i = 0; i < 6; ++i)
        wav::Put32(s, 0);
    for (int y = height - 1; y >= 0; --y) {   // bottom-up: the last row written is the top
        std::string row;
        for (int x = 0; x < width; ++x) {
            const bool glyph = y == 0 && (!separators || x % 2 == 0);
            row += glyph ? std::string("\xFF\xFF\xFF", 3) : std::string("\xFF\x00\xFF", 3);
        }
        row.resize(size_t(rowBytes), '\0');
        s += row;
    }
    return s;
}

// A file of the demo's sources by its path below demo/.
inline std::string Demo(const std::string& relative)
{
    return ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/" + relative);
}

} // namespace lintfix
