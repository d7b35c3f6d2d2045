/*
 * Walks the chunk list of a WAV held in memory, checks the format and reports either what it holds
 * or one phrase saying why it is refused. WavInspect finds the fmt and data chunks, ReadFormat
 * fills and checks the format fields, and DataFrames then turns the data size into a frame count.
 * That order matters, because the later divisions by block size, channel count and rate rely on
 * ReadFormat having refused zeros. WavFillStreamedSizes comes last and patches the same bytes at
 * the offsets WavInspect recorded.
 */
#include "sound/wavinfo.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "sound/sample.h"

namespace {

constexpr uint16_t kPcm = 0x0001;
constexpr uint16_t kMsAdpcm = 0x0002;
constexpr uint16_t kFloat = 0x0003;
constexpr uint16_t kALaw = 0x0006;
constexpr uint16_t kMuLaw = 0x0007;
constexpr uint16_t kImaAdpcm = 0x0011;
constexpr uint16_t kExtensible = 0xFFFE;

// The tail every WAVE sub-format GUID shares after its first two bytes (the tag).
const uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Encodings an author may meet, named in the reason a file is refused for.
const char* EncodingName(uint16_t tag)
{
    // These names only go into the refusal text; what plays is decided in ReadFormat and BitsPlay.
    switch (tag) {
    case 0x0000: return "unknown";
    case 0x0031: return "GSM 6.10";
    case 0x0040: return "G.721 ADPCM";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG layer 3";
    case 0x0092: return "Dolby AC-3";
    case 0x0160: return "Windows Media Audio";
    case 0x00FF: return "AAC";
    case 0x1610: return "AAC";
    case 0x2000: return "Dolby AC-3";
    case 0x2001: return "DTS";
    case 0xF1AC: return "FLAC";
    case 0x674F: return "Ogg Vorbis";
    case 0x6771: return "Ogg Vorbis";
    default: return "not one the sound kit knows";
    }
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    // Each half is widened to 32 bits before the shift, so a high half of 0x8000 or more never
    // shifts into the sign bit of an int. The bytes 44 AC 00 00 give 0xAC44, or 44100.
    return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16;
}

// The attribute has the compiler check the arguments against the format string. Text beyond 511
// characters is cut, not overrun.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Returns the status it is given, so a caller can refuse in one return statement. The reason may
// be null.
int Refuse(std::string* reason, int status, const std::string& why)
{
    if (reason)
        *reason = why;
    return status;
}

std::string Plays()
{
    return std::string("; the sound kit plays ") + KIT_SOUND_FORMATS;
}

// The sample sizes each encoding plays in.
bool BitsPlay(uint16_t encoding, uint16_t bits)
{
    switch (encoding) {
    case kPcm: return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kFloat: return bits == 32;
    case kALaw:
    case kMuLaw: return bits == 8;
    case kMsAdpcm:
    case kImaAdpcm: return bits == 4;
    default: return false;
    }
}

// Call it only with an encoding ReadFormat has accepted: everything not listed comes out as IMA
// ADPCM.
const char* PlainName(uint16_t encoding)
{
    switch (encoding) {
    case kPcm: return "PCM";
    case kFloat: return "float";
    case kALaw: return "A-law";
    case kMuLaw: return "µ-law";
    case kMsAdpcm: return "MS ADPCM";
    default: return "IMA ADPCM";
    }
}

// Reads the fmt chunk's body into *info. Status as WavInspect's.
int ReadFormat(const uint8_t* body, uint32_t length, WavInfo* info, std::string* reason)
{
    if (length < 16)
        return Refuse(reason, -3, Format("damaged: its fmt chunk is %u bytes, too short", length));
    info->encoding = Le16(body);
    info->channels = Le16(body + 2);
    info->rate = Le32(body + 4);
    info->blockAlign = Le16(body + 12);
    info->bits = Le16(body + 14);
    if (info->encoding == kExtensible) {
        info->extensible = true;
        // The sub-format GUID fills bytes 24 to 39: the tag in its first two bytes, then the 14
        // bytes compared with kGuidTail.
        if (length < 40)
            return Refuse(reason, -3, Format("damaged: its extensible fmt chunk is %u bytes, too short", length));
        if (memcmp(body + 26, kGuidTail, sizeof kGuidTail) != 0)
            return Refuse(reason, -3, "an extensible WAV of a sub-format that is not a WAVE encoding" + Plays());
        // From here on the real tag stands in for kExtensible, so the checks below treat both
        // kinds of header alike.
        info->encoding = Le16(body + 24);
    }
    const uint16_t e = info->encoding;
    if (e != kPcm && e != kFloat && e != kALaw && e != kMuLaw && e != kMsAdpcm && e != kImaAdpcm)
        return Refuse(reason, -3,
                      Format("%sencoding 0x%04X (%s) does not play", info->extensible ? "extensible WAV of " : "", e,
                             EncodingName(e)) +
                          Plays());
    if (!BitsPlay(e, info->bits))
        return Refuse(reason, -3, Format("%s of %u bits a sample does not play", PlainName(e), info->bits) + Plays());
    if (info->channels == 0)
        return Refuse(reason, -3, "damaged: it declares no channels");
    if (info->channels > 2)
        return Refuse(reason, -3, Format("%u channels do not play; the sound kit plays mono or stereo", info->channels));
    if (info->rate < KIT_SOUND_MIN_RATE || info->rate > KIT_SOUND_MAX_RATE)
        return Refuse(reason, -3,
                      Format("a rate of %u Hz does not play; the sound kit plays %u to %u Hz", info->rate,
                             unsigned(KIT_SOUND_MIN_RATE), unsigned(KIT_SOUND_MAX_RATE)));
    // An ADPCM block packs many frames, so its size can't be derived from the sample size and only
    // has to be non-zero. Elsewhere a block is exactly one frame: 24-bit stereo needs 2 * 24 / 8 =
    // 6 bytes.
    const bool adpcm = e == kMsAdpcm || e == kImaAdpcm;
    const uint32_t frameBytes = uint32_t(info->channels) * info->bits / 8;
    if (info->blockAlign == 0 || (!adpcm && info->blockAlign != frameBytes))
        return Refuse(reason, -3,
                      Format("damaged: a block of %u bytes does not fit %u channel%s of %u bits", info->blockAlign,
                             info->channels, info->channels == 1 ? "" : "s", info->bits));
    return 0;
}

// Frames in `bytes` of data: whole frames, and for ADPCM whole blocks plus the
// one begun (an upper bound: it decides the length limit only).
uint64_t DataFrames(const WavInfo& info, const uint8_t* fmt, uint32_t fmtLength, size_t bytes)
{
    if (info.encoding != kMsAdpcm && info.encoding != kImaAdpcm)
        return bytes / info.blockAlign;
    // Samples per block: the fmt extension's, else the most a block can hold.
    uint64_t perBlock = uint64_t(info.blockAlign) * 2 / info.channels + 2;
    // In an extensible header offset 18 holds the valid bits per sample instead, so the count is
    // read from plain headers only.
    if (fmtLength >= 20 && !info.extensible && Le16(fmt + 18) > 0)
        perBlock = Le16(fmt + 18);
    // Rounds up to count a block that was begun: 1000 bytes in blocks of 256 with 505 frames each
    // give 4 blocks, 2020 frames.
    return (bytes + info.blockAlign - 1) / info.blockAlign * perBlock;
}

} // namespace

int WavInspect(const uint8_t* bytes, size_t size, WavInfo* info, std::string* reason)
{
    *info = WavInfo();
    if (!bytes || size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0)
        return Refuse(reason, -3, "not a WAV file (no RIFF WAVE header)" + Plays());
    if (Le32(bytes + 4) == 0xFFFFFFFFu)
        info->riffSizeField = 4;
    const uint8_t* fmt = nullptr;
    uint32_t fmtLength = 0;
    bool haveData = false;
    size_t at = 12;
    // at never passes size, so size - at can't wrap below zero: each length is checked against the
    // bytes left before it is added. The walk ends at the first data chunk, so a fmt chunk must
    // come before it.
    while (size - at >= 8 && !haveData) {
        const uint8_t* header = bytes + at;
        uint32_t length = Le32(header + 4);
        at += 8;
        const bool data = memcmp(header, "data", 4) == 0;
        if (data && length == 0xFFFFFFFFu) {
            info->dataSizeField = at - 4;
            // Takes whatever follows the header, capped to what 32 bits hold without being the
            // streamed marker again.
            length = uint32_t(size - at > 0xFFFFFFFEu ? 0xFFFFFFFEu : size - at);
        }
        if (length > size - at) {
            char tag[5] = {};
            // Unprintable tag bytes become '?', so a damaged header still gives a readable
            // message.
            for (int i = 0; i < 4; ++i)
                tag[i] = header[i] >= 32 && header[i] < 127 ? char(header[i]) : '?';
            return Refuse(reason, -3,
                          Format("cut short: its '%s' chunk declares %u bytes, %zu follow", tag, length, size - at));
        }
        // Only the first fmt chunk counts; a later one is skipped like an unknown chunk.
        if (memcmp(header, "fmt ", 4) == 0 && !fmt) {
            fmt = bytes + at;
            fmtLength = length;
        } else if (data) {
            haveData = true;
            info->dataOffset = at;
            info->dataSize = length;
        }
        at += length;
        if ((length & 1) && at < size)
            ++at;   // the pad byte after an odd-sized chunk
    }
    if (!fmt)
        return Refuse(reason, -3, "damaged: it has no fmt chunk");
    // Runs before the check for a missing data chunk, so a format that does not play is the reason
    // reported first.
    int status = ReadFormat(fmt, fmtLength, info, reason);
    if (status != 0)
        return status;
    if (!haveData)
        return Refuse(reason, -3, "damaged: it has no data chunk");
    // A streamed file ends where its writer stopped: in whole blocks.
    if (info->dataSizeField)
        info->dataSize -= info->dataSize % info->blockAlign;
    info->frames = DataFrames(*info, fmt, fmtLength, info->dataSize);
    // Bytes per decoded value: 1 for 8-bit PCM, 4 for 24-bit and 32-bit samples, 2 for the rest,
    // including ADPCM and the 8-bit A-law and µ-law.
    const uint32_t width = info->encoding == kPcm && info->bits == 8 ? 1 : info->bits >= 24 ? 4 : 2;
    info->decodedBytes = info->frames * info->channels * width;
    const bool grows = info->encoding == kMsAdpcm || info->encoding == kImaAdpcm || info->encoding == kALaw ||
                       info->encoding == kMuLaw || info->bits == 24;
    info->decodingBytes = info->dataSize + (grows ? info->decodedBytes : 0);
    if (info->frames < 1)
        return Refuse(reason, -3, "no sound in it (its data chunk holds no whole frame)");
    // A sound exactly at the limit still plays. For ADPCM the frame count is an upper bound, so a
    // file just under the limit may be refused.
    if (info->frames > uint64_t(KIT_SOUND_MAX_SECONDS) * info->rate) {
        const uint64_t seconds = info->frames / info->rate;
        return Refuse(reason, -2,
                      Format("lasts %u min %u s; the sound kit plays at most ten minutes", unsigned(seconds / 60),
                             unsigned(seconds % 60)));
    }
    return 0;
}

// Pass the same bytes WavInspect read, with the info it filled. An offset of 0 can stand for none
// because the RIFF tag occupies that place.
void WavFillStreamedSizes(uint8_t* bytes, size_t size, const WavInfo& info)
{
    auto put32 = [bytes](size_t at, uint32_t v) {
        // Lowest byte first, the order Le32 reads.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = uint8_t(v >> (8 * i));
    };
    if (info.riffSizeField)
        put32(info.riffSizeField, uint32_t(size - 8));
    if (info.dataSizeField)
        put32(info.dataSizeField, uint32_t(info.dataSize));
}
