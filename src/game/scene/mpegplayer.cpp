// MpegPlayer on libmpeg2 and its rgb24 converter: opening, decoding, pacing and
// the picture copy into RGB565.
#include "game/scene/mpegplayer.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#if defined(__x86_64__) || defined(__i386__)
#define K2_MPEG_SSSE3 1
#include <immintrin.h>
#else
#define K2_MPEG_SSSE3 0
#endif

#include "game/datafile.h"
#include "kit/refusal.h"

extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

#include "kit/framestats.h"

namespace {

// The sequence-end code, fed once to a stream whose file ran out without one.
// The decoder only reads it.
uint8_t kSequenceEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

inline uint16_t To565(const uint8_t* rgb)
{
    return uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | (rgb[2] >> 3));
}

void ConvertRowScalar(const uint8_t* rgb, uint16_t* dst, int32_t count)
{
    for (int32_t i = 0; i < count; ++i, rgb += 3)
        dst[i] = To565(rgb);
}

#if K2_MPEG_SSSE3
// Byte shuffle masks over a group of 16 pixels (48 bytes, three 16-byte source
// vectors). redGreen[half][part] gathers, for the eight pixels of the half, the
// bytes that source vector `part` holds into 16-bit lanes of red (high byte)
// and green (low byte); greenBlue the same with green and blue. -1 makes a zero
// byte, so the two vectors a half spans are combined with an or.
struct ShuffleMasks {
    alignas(16) int8_t redGreen[2][3][16];
    alignas(16) int8_t greenBlue[2][3][16];
    ShuffleMasks()
    {
        for (int half = 0; half < 2; ++half)
            for (int part = 0; part < 3; ++part)
                for (int k = 0; k < 8; ++k) {
                    int pixel = half * 8 + k;
                    Set(redGreen[half][part], part, k, 3 * pixel + 1, 3 * pixel);
                    Set(greenBlue[half][part], part, k, 3 * pixel + 2, 3 * pixel + 1);
                }
    }
    static void Set(int8_t* mask, int part, int k, int lowByte, int highByte)
    {
        mask[2 * k] = int8_t(lowByte / 16 == part ? lowByte % 16 : -1);
        mask[2 * k + 1] = int8_t(highByte / 16 == part ? highByte % 16 : -1);
    }
};

// Sixteen pixels at a time: two shuffles per source vector and output half
// gather red-green and green-blue pairs into 16-bit lanes, from which masks and
// shifts make the RGB565 value; the rest one by one.
__attribute__((target("ssse3"))) void ConvertRowSsse3(const uint8_t* rgb, uint16_t* dst, int32_t count)
{
    static const ShuffleMasks masks;
    __m128i rg[2][3], gb[2][3];
    for (int half = 0; half < 2; ++half)
        for (int part = 0; part < 3; ++part) {
            rg[half][part] = _mm_load_si128(reinterpret_cast<const __m128i*>(masks.redGreen[half][part]));
            gb[half][part] = _mm_load_si128(reinterpret_cast<const __m128i*>(masks.greenBlue[half][part]));
        }
    const __m128i red = _mm_set1_epi16(short(0xF800)), green = _mm_set1_epi16(0x07E0);
    const __m128i blue = _mm_set1_epi16(0x001F);
    int32_t i = 0;
    for (; i + 16 <= count; i += 16, rgb += 48) {
        const __m128i v[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 32))};
        for (int half = 0; half < 2; ++half) {
            // Pixels 0-7 lie in source vectors 0 and 1, pixels 8-15 in 1 and 2.
            const int a = half, b = half + 1;
            __m128i redGreen = _mm_or_si128(_mm_shuffle_epi8(v[a], rg[half][a]), _mm_shuffle_epi8(v[b], rg[half][b]));
            __m128i greenBlue = _mm_or_si128(_mm_shuffle_epi8(v[a], gb[half][a]), _mm_shuffle_epi8(v[b], gb[half][b]));
            __m128i px = _mm_or_si128(_mm_and_si128(redGreen, red),
                                      _mm_or_si128(_mm_and_si128(_mm_srli_epi16(greenBlue, 5), green),
                                                   _mm_and_si128(_mm_srli_epi16(greenBlue, 3), blue)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + half * 8), px);
        }
    }
    ConvertRowScalar(rgb, dst + i, count - i);
}

// The same on 256-bit vectors: the low lanes hold one group of sixteen pixels,
// the high lanes the next, so 32 pixels go at a time; then the 16-pixel loop.
__attribute__((target("avx2"))) void ConvertRowAvx2(const uint8_t* rgb, uint16_t* dst, int32_t count)
{
    static const ShuffleMasks masks;
    __m256i rg[2][3], gb[2][3];
    for (int half = 0; half < 2; ++half)
        for (int part = 0; part < 3; ++part) {
            rg[half][part] = _mm256_broadcastsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(masks.redGreen[half][part])));
            gb[half][part] = _mm256_broadcastsi128_si256(
                _mm_load_si128(reinterpret_cast<const __m128i*>(masks.greenBlue[half][part])));
        }
    const __m256i red = _mm256_set1_epi16(short(0xF800)), green = _mm256_set1_epi16(0x07E0);
    const __m256i blue = _mm256_set1_epi16(0x001F);
    int32_t i = 0;
    for (; i + 32 <= count; i += 32, rgb += 96) {
        __m256i v[3];
        for (int part = 0; part < 3; ++part)
            v[part] = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 16 * part))),
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgb + 48 + 16 * part)), 1);
        __m256i px[2];
        for (int half = 0; half < 2; ++half) {
            const int a = half, b = half + 1;
            __m256i redGreen = _mm256_or_si256(_mm256_shuffle_epi8(v[a], rg[half][a]),
                                               _mm256_shuffle_epi8(v[b], rg[half][b]));
            __m256i greenBlue = _mm256_or_si256(_mm256_shuffle_epi8(v[a], gb[half][a]),
                                                _mm256_shuffle_epi8(v[b], gb[half][b]));
            px[half] = _mm256_or_si256(_mm256_and_si256(redGreen, red),
                                       _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(greenBlue, 5), green),
                                                       _mm256_and_si256(_mm256_srli_epi16(greenBlue, 3), blue)));
        }
        // Low lanes: pixels 0-7 and 8-15; high lanes: 16-23 and 24-31.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_permute2x128_si256(px[0], px[1], 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 16), _mm256_permute2x128_si256(px[0], px[1], 0x31));
    }
    ConvertRowSsse3(rgb, dst + i, count - i);
}
#endif

} // namespace

void MpegConvertRow(const uint8_t* rgb, uint16_t* dst, int32_t count)
{
#if K2_MPEG_SSSE3
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (avx2) {
        ConvertRowAvx2(rgb, dst, count);
        return;
    }
    if (ssse3) {
        ConvertRowSsse3(rgb, dst, count);
        return;
    }
#endif
    ConvertRowScalar(rgb, dst, count);
}

int32_t MpegFramesDue(uint64_t clockMs, int32_t frameCount, int32_t frameRate, int32_t avgDecodeMs)
{
    if (clockMs == 0 || frameRate <= 0)
        return 0;
    double t = double(clockMs) * 0.001;
    double achieved = double(frameCount) / t;
    int64_t target = int64_t(avgDecodeMs / frameRate) + frameRate;
    if (!(achieved < double(target)))
        return 0;
    double n = double(frameRate) * t - double(frameCount);
    if (n < 1.0)
        return 1;
    return n >= double(INT32_MAX) ? INT32_MAX : int32_t(n);
}

MpegPlayer::~MpegPlayer()
{
    Close();
}

bool MpegPlayer::Open(const wchar_t* path)
{
    Close();
    decoder = mpeg2_init();
    if (!decoder)
        return false;
    info = mpeg2_info(decoder);
    fileName = DataFileName(path);
    if (!path || FileOpen(&stream, path, 0) != 0) {
        KitRefuseFile(fileName.c_str(), path && FileExists(path) ? "cannot be read" : "missing");
        Close();
        return false;
    }
    KitFrameNoteLoad(KitLoadKind::Video, path);
    playing = true;
    return true;
}

void MpegPlayer::Close()
{
    FileClose(&stream);
    if (decoder)
        mpeg2_close(decoder);
    decoder = nullptr;
    info = nullptr;
    playing = false;
    endCodeGiven = false;
    endPending = false;
    converting = false;
    decodedInSequence = false;
    bytesWithoutPicture = 0;
    anyPicture = false;
    olderReferenceOk = newerReferenceOk = false;
    for (BufferState& buffer : buffers)
        buffer = BufferState();
    ForgetPicture();
}

void MpegPlayer::Rewind()
{
    if (!decoder || !stream.handle)
        return;
    mpeg2_reset(decoder, 0);
    FileSeek(&stream, 0, KIT_SEEK_SET);
    endCodeGiven = false;
    endPending = false;
    bytesWithoutPicture = 0;
    // The stream's first pictures are predicted from nothing of this pass.
    olderReferenceOk = newerReferenceOk = false;
    playing = true;
}

void MpegPlayer::Refuse(const char* reason)
{
    KitRefuseFile(fileName.c_str(), reason);
    playing = false;
}

void MpegPlayer::StartPicture()
{
    const mpeg2_picture_t* current = info->current_picture;
    const mpeg2_fbuf_t* fbuf = info->current_fbuf;
    if (!current || !fbuf)
        return;
    const uint32_t type = current->flags & PIC_MASK_CODING_TYPE;
    bool ok;
    if (type == PIC_FLAG_CODING_TYPE_P) {
        ok = newerReferenceOk;
    } else if (type == PIC_FLAG_CODING_TYPE_B) {
        // The B pictures right after a closed GOP's first I picture look only
        // backwards, to that I picture.
        const bool closed = info->gop && (info->gop->flags & GOP_FLAG_CLOSED_GOP);
        ok = newerReferenceOk && (olderReferenceOk || closed);
    } else {
        ok = true; // I and D pictures stand alone
    }
    if (type == PIC_FLAG_CODING_TYPE_I || type == PIC_FLAG_CODING_TYPE_P) {
        olderReferenceOk = newerReferenceOk;
        newerReferenceOk = ok;
    }
    // The buffer's entry, else a free one, else the first.
    BufferState* slot = nullptr;
    for (BufferState& buffer : buffers)
        if (buffer.fbuf == fbuf)
            slot = &buffer;
    for (BufferState& buffer : buffers)
        if (!slot && !buffer.fbuf)
            slot = &buffer;
    *(slot ? slot : &buffers[0]) = {fbuf, ok};
    // The picture on show lies in the buffer this one overwrites: it goes.
    if (!ok && picture && picture == fbuf->buf[0])
        picture = nullptr;
}

bool MpegPlayer::Showable(const mpeg2_fbuf_s* fbuf) const
{
    for (const BufferState& buffer : buffers)
        if (buffer.fbuf == fbuf)
            return buffer.showable;
    return false;
}

bool MpegPlayer::DecodeFrame()
{
    if (!playing || !decoder)
        return false;
    StopwatchSample(&decodeStopwatch);
    if (endPending) {
        // The stream's last picture was shown by the previous decode.
        endPending = false;
        playing = false;
        return false;
    }
    bool showsNew = false;
    bool stop = false;
    while (!stop) {
        switch (mpeg2_parse(decoder)) {
        case STATE_BUFFER: {
            uint32_t got = FileRead(&stream, chunk, sizeof chunk);
            bytesWithoutPicture += got;
            if (bytesWithoutPicture > kVideoBytesPerPicture) {
                char reason[96];
                snprintf(reason, sizeof reason, "no video picture within %u bytes of the stream",
                         unsigned(kVideoBytesPerPicture));
                Refuse(reason);
                stop = true;
            } else if (got > 0) {
                mpeg2_buffer(decoder, chunk, chunk + got);
            } else if (!endCodeGiven) {
                endCodeGiven = true;
                mpeg2_buffer(decoder, kSequenceEndCode, kSequenceEndCode + sizeof kSequenceEndCode);
            } else {
                playing = false;
                stop = true;
            }
            break;
        }
        case STATE_SEQUENCE: {
            // A new sequence may resize the decoder's buffers: the kept picture goes.
            ForgetPicture();
            decodedInSequence = false;
            olderReferenceOk = newerReferenceOk = false;
            for (BufferState& buffer : buffers)
                buffer = BufferState();
            const mpeg2_sequence_t* sequence = info->sequence;
            if (!sequence || sequence->width > kMpegMaxSide || sequence->height > kMpegMaxSide) {
                char reason[128];
                snprintf(reason, sizeof reason, "%u x %u video pictures, more than a video may have (at most %u x %u)",
                         sequence ? sequence->width : 0u, sequence ? sequence->height : 0u, kMpegMaxSide,
                         kMpegMaxSide);
                Refuse(reason);
                converting = false;
                stop = true;
                break;
            }
            converting = mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr) == 0;
            break;
        }
        case STATE_PICTURE:
            StartPicture();
            // The decoder names a reference picture for display once the header
            // of the picture after it is read: stop there, before that picture's
            // data, so a decode shows the picture it completed.
            if (NewDisplay() && info->display_fbuf != info->current_fbuf)
                stop = showsNew = true;
            break;
        case STATE_SLICE:
            bytesWithoutPicture = 0;
            anyPicture = true;
            decodedInSequence = converting;
            // A picture shown as soon as it is decoded (a B picture; two in a
            // row may share a buffer, so this one is new whatever was shown).
            if (decodedInSequence && info->display_fbuf && info->display_fbuf == info->current_fbuf)
                stop = showsNew = true;
            break;
        case STATE_END:
        case STATE_INVALID_END:
            // The end names the last reference picture for display: it is shown
            // now and the stream ends at the next decode, so that picture keeps
            // its frame.
            if (NewDisplay())
                endPending = showsNew = true;
            else
                playing = false;
            stop = true;
            break;
        default:
            break;
        }
    }
    // (A stream refused for another reason has been told of already.)
    if (!playing && !anyPicture)
        Refuse("not a video: the stream ends without a picture");
    return TakePicture() && showsNew;
}

bool MpegPlayer::NewDisplay() const
{
    return decodedInSequence && info->display_fbuf && info->display_fbuf != shown;
}

bool MpegPlayer::TakePicture()
{
    if (!info)
        return false;
    const mpeg2_fbuf_t* fbuf = info->display_fbuf;
    const mpeg2_sequence_t* sequence = info->sequence;
    if (!converting || !decodedInSequence || !fbuf || !fbuf->buf[0] || !sequence)
        return false;
    if (sequence->width == 0 || sequence->height == 0 || sequence->width > kMpegMaxSide ||
        sequence->height > kMpegMaxSide)
        return false;
    // A picture predicted from pictures the stream did not give is named for
    // display like any other, but not shown: the one before stays.
    if (!Showable(fbuf)) {
        shown = fbuf;
        return false;
    }
    uint32_t width = sequence->display_width < sequence->width ? sequence->display_width : sequence->width;
    uint32_t height =
        sequence->display_height < sequence->height ? sequence->display_height : sequence->height;
    shown = fbuf;
    picture = fbuf->buf[0];
    pictureWidth = int32_t(width);
    pictureHeight = int32_t(height);
    // The rgb24 converter's rows are three bytes per decoded column.
    pictureStride = int32_t(sequence->width) * 3;
    return true;
}

void MpegPlayer::ForgetPicture()
{
    shown = nullptr;
    picture = nullptr;
    pictureWidth = 0;
    pictureHeight = 0;
    pictureStride = 0;
}

int32_t MpegPlayer::Pace(const MpegPacing& pacing)
{
    if (!pacing.clock || !pacing.frameTime || !pacing.frameCount)
        return 0;
    if (*pacing.frameCount == 0)
        TimerStart(pacing.clock);
    if (*pacing.frameTime > kMpegMaxFrameTime)
        *pacing.frameTime = kMpegMaxFrameTime;
    TimerAdvance(pacing.clock, *pacing.frameTime);
    int32_t due = MpegFramesDue(TimerTotal(pacing.clock), *pacing.frameCount, pacing.frameRate, avgDecodeMs);
    int32_t decoded = 0;
    while (decoded < due && playing) {
        DecodeFrame();
        ++decoded;
        if (*pacing.frameCount < INT32_MAX)
            ++*pacing.frameCount;
        int64_t count = *pacing.frameCount;
        if (count > 2) {
            int64_t lap = StopwatchDelta(&decodeStopwatch);
            avgDecodeMs = int32_t((lap + (count - 1) * int64_t(avgDecodeMs)) / count);
        }
    }
    return decoded;
}

bool MpegPlayer::CopyPicture(KitSurface* target, int32_t x, int32_t y) const
{
    if (!picture || !target)
        return false;
    int64_t left = x, top = y;
    int64_t right = left + pictureWidth, bottom = top + pictureHeight;
    int64_t x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    int64_t x1 = right < SurfaceWidth(target) ? right : SurfaceWidth(target);
    int64_t y1 = bottom < SurfaceHeight(target) ? bottom : SurfaceHeight(target);
    if (x0 >= x1 || y0 >= y1)
        return false;
    KitLockInfo lock;
    if (SurfaceLock(target, &lock) != 0)
        return false;
    const int32_t columns = int32_t(x1 - x0);
    if (lock.xStride == 1 && columns * 3 == pictureStride && lock.yStride == columns) {
        // Whole rows on both sides without gaps: one run of pixels.
        MpegConvertRow(picture + (y0 - top) * pictureStride, lock.origin + y0 * lock.yStride,
                       int32_t(y1 - y0) * columns);
        SurfaceUnlock(target);
        return true;
    }
    for (int64_t row = y0; row < y1; ++row) {
        const uint8_t* src = picture + (row - top) * pictureStride + (x0 - left) * 3;
        uint16_t* dst = lock.origin + row * lock.yStride + x0 * lock.xStride;
        if (lock.xStride == 1)
            MpegConvertRow(src, dst, columns);
        else
            for (int32_t i = 0; i < columns; ++i, src += 3, dst += lock.xStride)
                *dst = To565(src);
    }
    SurfaceUnlock(target);
    return true;
}
