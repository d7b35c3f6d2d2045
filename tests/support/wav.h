#pragma once
// Tiny WAV files made in the tests of every suite: PCM of given values, ADPCM blocks, and the
// raw pieces (chunks, fmt fields) that damaged files are made of.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace wav {

inline void Put16(std::string& s, uint32_t v)
{
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

inline void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

inline std::string Chunk(const char* tag, const std::string& body)
{
    std::string s(tag, 4);
    Put32(s, uint32_t(body.size()));
    s += body;
    if (body.size() % 2)
        s += '\0';
    return s;
}

struct Format {
    uint16_t tag = 1;               // 1 PCM, 2 MS ADPCM, 0x11 IMA ADPCM
    uint16_t channels = 1;
    uint32_t rate = 44100;
    uint16_t bits = 16;
    uint16_t blockAlign = 0;        // 0: channels x bits / 8
    std::string extra;              // bytes after the 16 standard ones (with their size field)
};

inline std::string FmtBody(const Format& f)
{
    uint16_t align = f.blockAlign ? f.blockAlign : uint16_t(f.channels * f.bits / 8);
    std::string s;
    Put16(s, f.tag);
    Put16(s, f.channels);
    Put32(s, f.rate);
    Put32(s, f.rate * align);
    Put16(s, align);
    Put16(s, f.bits);
    s += f.extra;
    return s;
}

inline std::string Riff(const std::string& chunks)
{
    std::string s = "RIFF";
    Put32(s, uint32_t(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string File(const Format& f, const std::string& data)
{
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", data));
}

// A file's bytes up to its data, for data of `dataBytes` bytes that the caller
// appends (or leaves as a hole): large sounds without copies of their data.
inline std::string Header(const Format& f, uint32_t dataBytes)
{
    std::string s = "RIFF";
    Put32(s, uint32_t(4 + 8 + FmtBody(f).size() + 8 + dataBytes));
    s += "WAVE" + Chunk("fmt ", FmtBody(f)) + "data";
    Put32(s, dataBytes);
    return s;
}

inline std::string Pcm16(const std::vector<int16_t>& values, uint16_t channels = 1, uint32_t rate = 44100)
{
    std::string data;
    for (int16_t v : values)
        Put16(data, uint16_t(v));
    Format f;
    f.channels = channels;
    f.rate = rate;
    return File(f, data);
}

inline std::string Pcm8(const std::vector<uint8_t>& values, uint32_t rate = 44100)
{
    Format f;
    f.bits = 8;
    f.rate = rate;
    return File(f, std::string(values.begin(), values.end()));
}

// Little-endian samples of `bytes` bytes each (8-bit ones unsigned, as PCM
// stores them; 24-bit ones their low three bytes).
inline std::string Samples(const std::vector<int64_t>& values, int bytes)
{
    std::string data;
    for (int64_t v : values)
        for (int i = 0; i < bytes; ++i)
            data += char((uint64_t(v) >> (8 * i)) & 0xFF);
    return data;
}

// IEEE float samples.
inline std::string Floats(const std::vector<float>& values)
{
    std::string data;
    for (float v : values) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof v, "32-bit float");
        memcpy(&bits, &v, sizeof bits);
        Put32(data, bits);
    }
    return data;
}

// The fmt body of an extensible WAV (WAVE_FORMAT_EXTENSIBLE) whose sub-format is
// the encoding `subTag`.
inline Format Extensible(uint16_t subTag, uint16_t bits, uint16_t channels = 1)
{
    Format f;
    f.tag = 0xFFFE;
    f.bits = bits;
    f.channels = channels;
    Put16(f.extra, 22);
    Put16(f.extra, bits);                        // valid bits
    Put32(f.extra, channels == 1 ? 0x4 : 0x3);   // centre, or left and right
    Put16(f.extra, subTag);
    f.extra += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    return f;
}

// The file a writer that cannot seek back leaves (ffmpeg to a pipe): RIFF and
// data sizes 0xFFFFFFFF, the data running to the end of the file.
inline std::string Streamed(const std::string& file)
{
    std::string s = file;
    const size_t data = s.find("data");
    for (size_t at : {size_t(4), data + 4})
        for (int i = 0; i < 4; ++i)
            s[at + size_t(i)] = '\xFF';
    return s;
}

// `frames` frames of one value.
inline std::string Constant16(int16_t value, uint32_t frames, uint32_t rate = 44100)
{
    return Pcm16(std::vector<int16_t>(frames, value), 1, rate);
}

// One mono IMA ADPCM block: the header's first sample `predictor` (step index
// 0), then all-zero nibbles, which keep every following sample at `predictor`.
// 36-byte blocks hold 65 samples.
inline std::string ImaAdpcm(int16_t predictor, int blocks)
{
    Format f;
    f.tag = 0x11;
    f.bits = 4;
    f.blockAlign = 36;
    f.extra.clear();
    Put16(f.extra, 2);
    Put16(f.extra, 65);                 // samples per block
    std::string data;
    for (int b = 0; b < blocks; ++b) {
        Put16(data, uint16_t(predictor));
        data += '\0';                   // step index
        data += '\0';
        data += std::string(32, '\0');
    }
    return File(f, data);
}

// Mono MS ADPCM blocks with coefficient set 0 (256, 0): the block starts with
// sample2 then sample1, and all-zero nibbles repeat sample1. 32-byte blocks
// hold 2 + 2 x 25 = 52 samples.
inline std::string MsAdpcm(int16_t sample2, int16_t sample1, int blocks)
{
    static const int16_t coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                               {240, 0}, {460, -208}, {392, -232}};
    Format f;
    f.tag = 2;
    f.bits = 4;
    f.blockAlign = 32;
    f.extra.clear();
    Put16(f.extra, 32);                 // size of what follows
    Put16(f.extra, 52);                 // samples per block
    Put16(f.extra, 7);
    for (const auto& c : coefficients) {
        Put16(f.extra, uint16_t(c[0]));
        Put16(f.extra, uint16_t(c[1]));
    }
    std::string data;
    for (int b = 0; b < blocks; ++b) {
        data += '\0';                   // coefficient set 0
        Put16(data, 16);                // delta
        Put16(data, uint16_t(sample1));
        Put16(data, uint16_t(sample2));
        data += std::string(25, '\0');
    }
    return File(f, data);
}

} // namespace wav
