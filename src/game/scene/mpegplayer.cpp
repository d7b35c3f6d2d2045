// MpegPlayer on libmpeg2 and its rgb24 converter: opening, decoding, pacing and
// the picture copy into RGB565.
#include "game/scene/mpegplayer.h"

#include <climits>
#include <cstdint>

extern "C" {
#include <mpeg2.h>
#include <mpeg2convert.h>
}

namespace {

// The sequence-end code, fed once to a stream whose file ran out without one.
// The decoder only reads it.
uint8_t kSequenceEndCode[4] = {0x00, 0x00, 0x01, 0xB7};

} // namespace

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
    if (!path || FileOpen(&stream, path, 0) != 0) {
        Close();
        return false;
    }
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
    converting = false;
    ForgetPicture();
}

void MpegPlayer::Rewind()
{
    if (!decoder || !stream.handle)
        return;
    mpeg2_reset(decoder, 0);
    FileSeek(&stream, 0, KIT_SEEK_SET);
    endCodeGiven = false;
    playing = true;
}

bool MpegPlayer::DecodeFrame()
{
    if (!playing || !decoder)
        return false;
    StopwatchSample(&decodeStopwatch);
    bool completed = false;
    bool stop = false;
    while (!stop) {
        switch (mpeg2_parse(decoder)) {
        case STATE_BUFFER: {
            uint32_t got = FileRead(&stream, chunk, sizeof chunk);
            if (got > 0) {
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
            const mpeg2_sequence_t* sequence = info->sequence;
            if (!sequence || sequence->width > kMpegMaxSide || sequence->height > kMpegMaxSide) {
                converting = false;
                playing = false;
                stop = true;
                break;
            }
            converting = mpeg2_convert(decoder, mpeg2convert_rgb24, nullptr) == 0;
            break;
        }
        case STATE_SLICE:
            completed = true;
            stop = true;
            break;
        case STATE_END:
        case STATE_INVALID_END:
            playing = false;
            stop = true;
            break;
        default:
            break;
        }
    }
    TakePicture();
    return completed;
}

void MpegPlayer::TakePicture()
{
    if (!info)
        return;
    const mpeg2_fbuf_t* fbuf = info->display_fbuf;
    const mpeg2_sequence_t* sequence = info->sequence;
    if (!converting || !fbuf || !fbuf->buf[0] || !sequence)
        return;
    if (sequence->width == 0 || sequence->height == 0 || sequence->width > kMpegMaxSide ||
        sequence->height > kMpegMaxSide)
        return;
    uint32_t width = sequence->display_width < sequence->width ? sequence->display_width : sequence->width;
    uint32_t height =
        sequence->display_height < sequence->height ? sequence->display_height : sequence->height;
    picture = fbuf->buf[0];
    pictureWidth = int32_t(width);
    pictureHeight = int32_t(height);
    // The rgb24 converter's rows are three bytes per decoded column.
    pictureStride = int32_t(sequence->width) * 3;
}

void MpegPlayer::ForgetPicture()
{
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
    for (int64_t row = y0; row < y1; ++row) {
        const uint8_t* src = picture + (row - top) * pictureStride + (x0 - left) * 3;
        uint16_t* dst = lock.origin + row * lock.yStride + x0 * lock.xStride;
        if (lock.xStride == 1) {
            for (int32_t i = 0; i < columns; ++i, src += 3)
                dst[i] = uint16_t((src[0] >> 3) << 11 | (src[1] >> 2) << 5 | (src[2] >> 3));
        } else {
            for (int32_t i = 0; i < columns; ++i, src += 3, dst += lock.xStride)
                *dst = uint16_t((src[0] >> 3) << 11 | (src[1] >> 2) << 5 | (src[2] >> 3));
        }
    }
    SurfaceUnlock(target);
    return true;
}
