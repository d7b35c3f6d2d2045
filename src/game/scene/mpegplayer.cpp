// MpegPlayer on libmpeg2 and its RGB565 converter: opening, decoding, pacing and
// the picture copy.
#include "game/scene/mpegplayer.h"

#include <climits>
#include <cstdint>
#include <cstdio>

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

// libmpeg2's RGB565 converter on its table path. Its MMX path, which the decoder
// would pick on this processor, rounds differently; the table path gives each
// pixel (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3) of the decoder's
// 24-bit conversion.
int ConvertRgb565(int stage, void* id, const mpeg2_sequence_t* sequence, int stride, uint32_t, void* arg,
                  mpeg2_convert_init_t* result)
{
    return mpeg2convert_rgb16(stage, id, sequence, stride, 0, arg, result);
}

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
            converting = mpeg2_convert(decoder, ConvertRgb565, nullptr) == 0;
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
    // The converter's rows are two bytes per decoded column.
    pictureStride = int32_t(sequence->width) * 2;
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
    if (right <= 0 || bottom <= 0 || left >= SurfaceWidth(target) || top >= SurfaceHeight(target))
        return false;
    // The decoder's buffer seen as a picture (not owned); the kit's blit clips it.
    KitSurface view;
    view.pixels = const_cast<uint16_t*>(reinterpret_cast<const uint16_t*>(picture));
    view.width = pictureWidth;
    view.height = pictureHeight;
    view.pitch = pictureStride / 2;
    return SurfaceBlt(target, x, y, &view, nullptr) == 0;
}
