#pragma once
// What a WAV file holds, read from its chunks before SDL's loader decodes it
// (internal to the sound kit): whether the kit plays it, and if not, why.
//
// SDL's loader decodes; this only walks the chunk list and reads the fmt
// chunk, so that a file the kit does not play is refused with its real reason
// (not a WAV, cut short, an encoding, sample size, channel count or rate that
// does not play, too long) before any large allocation, and so that sizes
// that mean "to the end of the file" are known before SDL reads them.
#include <cstddef>
#include <cstdint>
#include <string>

struct WavInfo {
    uint16_t encoding = 0;         // format tag; an extensible file's sub-format
    bool extensible = false;
    uint16_t channels = 0;
    uint32_t rate = 0;             // frames per second
    uint16_t bits = 0;             // per sample, as the fmt chunk says
    uint16_t blockAlign = 0;
    uint64_t frames = 0;           // frames the data holds (whole blocks, and the last part block's)
    size_t dataOffset = 0;         // the data chunk's body
    size_t dataSize = 0;           // its bytes present (to the end of the file for a streamed one)
    // What SDL's loader holds to decode it, in bytes: its decoded values
    // (frames x channels x 1, 2 or 4 bytes a value, sound/sample.cpp's Narrow),
    // and at most, the data chunk it reads and, for encodings that decode into
    // more bytes than they hold (ADPCM, A-law, µ-law, 24-bit PCM), the decoded
    // block beside it.
    uint64_t decodedBytes = 0;
    uint64_t decodingBytes = 0;
    // Size fields of 0xFFFFFFFF: a file streamed to a pipe, whose writer could
    // not go back to fill them in; they mean "to the end of the file". The
    // offsets of the fields to write the real sizes into (0: none).
    size_t riffSizeField = 0;
    size_t dataSizeField = 0;
};

// Reads the chunks of `size` bytes of a WAV file. Status 0 when the kit plays
// it, or a sound kit status (sound/sample.h): -3 not a WAV the kit plays, -2
// longer than ten minutes. On failure *reason says why, as a phrase that
// follows the file's name ("cut short: its data chunk declares 4000 bytes, 8
// follow").
int WavInspect(const uint8_t* bytes, size_t size, WavInfo* info, std::string* reason);

// Writes the real sizes into the fields WavInspect found at 0xFFFFFFFF, so
// that SDL's loader reads the data to the end of the file.
void WavFillStreamedSizes(uint8_t* bytes, size_t size, const WavInfo& info);
