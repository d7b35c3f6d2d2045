#pragma once
// MpegPlayer: one MPEG-1/2 video stream played from a file, for the video scenes
// and the in-scene animations alike.
//
// The stream is read in 1024-byte chunks straight from the file (never buffered
// whole) and decoded by libmpeg2, whose rgb24 converter turns each picture into
// rows of red, green, blue bytes. The player paces itself to a frame rate on the
// game clock (Pace), keeps the last decoded picture, and copies it pixel by pixel
// into a locked surface as RGB565 (CopyPicture), clipped to that surface.
//
// A stream ends at its sequence-end code, at the decoder's invalid end, or when
// the file runs out: a file without an end code (a truncated stream) is given
// the end code once so that its last picture comes out, and if the decoder still
// asks for data the stream has ended. A sequence larger than kVideoMaxSide
// pixels on a side ends the stream before any picture of it is made, and so does
// reading kVideoBytesPerPicture bytes without a picture being decoded
// (kit/datalimits.h). So every decode returns after reading a bounded number of
// bytes, and every stream ends.
//
// A picture is shown only when everything it is predicted from was decoded in
// the stream: I pictures, P pictures whose reference picture counts, B pictures
// whose two references count (or whose GOP is closed and whose later reference
// counts). A stream that starts with a P or B picture (cut from a longer one)
// shows nothing until its first I picture, rather than whatever the decoder's
// buffers held; the decodes still count as frames, so its timing is the same.
//
// A stream that cannot be used is told once on stderr (kit/refusal.h): a
// missing file, a picture too large, no picture within the byte bound, or a
// stream that ends without a single picture.
//
// Usage:
//   MpegPlayer player;
//   player.Open(path);                   // false: no file, nothing plays
//   each frame: player.Pace(pacing); player.CopyPicture(backBuffer, x, y);
//   player.playing false: ended (Rewind to loop, Close when done)
// The destructor closes what is still open.
#include <cstdint>
#include <string>

#include "kit/datalimits.h"
#include "kit/file.h"
#include "kit/surface.h"
#include "kit/timer.h"

struct mpeg2dec_s;
struct mpeg2_info_s;
struct mpeg2_fbuf_s;

// The values the player paces by. The game keeps them in Globals (gameClock,
// frameTime, videoFrameCount, videoFrameRate); the player reads and updates them
// in place.
struct MpegPacing {
    KitTimer* clock;       // the game clock, advanced by frameTime each update
    int32_t* frameTime;    // milliseconds of the current frame; clamped to 200 in place
    int32_t* frameCount;   // frames decoded since the stream started
    int32_t frameRate;     // frames per second
};

// Longest frame time, in milliseconds, that one update catches up on.
constexpr int32_t kMpegMaxFrameTime = 200;
// Largest picture side a stream may announce.
constexpr uint32_t kMpegMaxSide = kVideoMaxSide;
// Bytes fed to the decoder at a time.
constexpr uint32_t kMpegChunkSize = 1024;

// How many frames an update decodes: with t = clockMs / 1000 seconds, achieved =
// frameCount / t and target = avgDecodeMs / frameRate (integer division) +
// frameRate, at least one and as many as floor(frameRate * t - frameCount) when
// achieved < target, else none. No time on the clock yet: none.
int32_t MpegFramesDue(uint64_t clockMs, int32_t frameCount, int32_t frameRate, int32_t avgDecodeMs);

// Converts count pixels of red, green, blue bytes into consecutive RGB565 values
// (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3): the picture copy of one row.
// Uses the processor's byte shuffles (AVX2, SSSE3) where it has them.
void MpegConvertRow(const uint8_t* rgb, uint16_t* dst, int32_t count);

class MpegPlayer {
public:
    MpegPlayer() = default;
    ~MpegPlayer();

    // Closes what is open, creates a decoder and opens the file (game path, read).
    // True when the file opened: playing is then set. False leaves the player
    // closed (the decoder is released again); a file that is not there is told
    // as missing.
    bool Open(const wchar_t* path);
    // Closes the file and releases the decoder; nothing when closed.
    void Close();
    // Plays the open stream again from its start (the decoder keeps its
    // sequence): playing is set again. Nothing when closed.
    void Rewind();

    // One update's pacing: starts the clock when no frame has been decoded yet,
    // clamps the frame time to 200 ms, advances the clock by it and decodes the
    // frames that MpegFramesDue asks for while the stream plays, counting each in
    // frameCount and keeping avgDecodeMs. Returns the number of frames decoded.
    int32_t Pace(const MpegPacing& pacing);

    // Decodes up to the next picture in display order and shows it, or to the end
    // of the stream (playing then becomes false). The decoder names an I or P
    // picture for display only once the next picture's header is read (or the
    // stream ends), so the decode reads on to that point; a B picture shows as
    // soon as it is decoded, and the reference picture after B pictures, decoded
    // before them, shows at the next picture's header without new data decoded.
    // Each decode shows one new picture, the first decode the stream's first. The
    // decode that shows the last picture leaves the end to the next one, which
    // decodes nothing. True when the decode shows a new picture. Takes the
    // stopwatch sample; frameCount and avgDecodeMs are the caller's (Pace).
    bool DecodeFrame();

    // Copies the last picture with its top-left at (x, y) of the target, clipped
    // to the target; without transparency. False when there is no picture, no
    // target or nothing of the picture lands on it.
    bool CopyPicture(KitSurface* target, int32_t x, int32_t y) const;

    // The last picture's shown size (the decoder's displayed size, within its
    // decoded size); 0 x 0 when there is none.
    int32_t PictureWidth() const { return pictureWidth; }
    int32_t PictureHeight() const { return pictureHeight; }
    bool HasPicture() const { return picture != nullptr; }

    KitFile stream;                    // the open stream file
    uint8_t chunk[kMpegChunkSize] = {};// read buffer handed to the decoder
    mpeg2dec_s* decoder = nullptr;     // null when closed
    const mpeg2_info_s* info = nullptr;// the decoder's information block
    KitStopwatch decodeStopwatch;      // sampled as each frame's decoding starts
    int32_t avgDecodeMs = 0;           // running mean of the time between decodings, ms
    bool playing = false;              // open and not yet ended

    MpegPlayer(const MpegPlayer&) = delete;
    MpegPlayer& operator=(const MpegPlayer&) = delete;

private:
    // Keeps the decoder's picture to display, if any and if it may be shown,
    // with its size and stride; true when it was taken.
    bool TakePicture();
    void ForgetPicture();
    // The decoder names for display a picture of this sequence other than the
    // one shown last.
    bool NewDisplay() const;

    bool endCodeGiven = false;         // the file ran out and the end code was fed
    bool endPending = false;           // the stream ended with the picture just shown
    bool converting = false;           // rgb24 output is selected for the current sequence
    // A picture of the current sequence has been decoded. Until then the
    // decoder's picture buffers may not exist yet, though it names one to display
    // (at an early end of the stream): nothing is shown.
    bool decodedInSequence = false;
    // Ends the stream for a reason told once on stderr.
    void Refuse(const char* reason);
    // Whether the picture just started (its coding type in the decoder's
    // information) has all its references, and what it leaves as references.
    void StartPicture();
    // Whether the picture in the decoder's buffer fbuf may be shown.
    bool Showable(const mpeg2_fbuf_s* fbuf) const;
    std::string fileName;              // the stream's name below the data directory, for messages
    uint64_t bytesWithoutPicture = 0;  // fed since the last decoded picture
    bool anyPicture = false;           // a picture was decoded since the stream opened
    // The two reference pictures the next P or B picture is predicted from
    // (older, newer): whether each was decoded from the stream alone.
    bool olderReferenceOk = false;
    bool newerReferenceOk = false;
    // The decoder's picture buffers and whether the picture each holds may be
    // shown; libmpeg2 keeps three (the fourth entry is spare).
    struct BufferState {
        const mpeg2_fbuf_s* fbuf;
        bool showable;
    };
    BufferState buffers[4] = {};
    const mpeg2_fbuf_s* shown = nullptr;// the decoder's buffer of the picture shown; not owned
    const uint8_t* picture = nullptr;  // rows of RGB bytes in the decoder's buffer; not owned
    int32_t pictureWidth = 0;
    int32_t pictureHeight = 0;
    int32_t pictureStride = 0;         // bytes from one row to the next
};
