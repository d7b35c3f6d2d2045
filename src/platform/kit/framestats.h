#pragma once
// Frame statistics: what each frame of the loop cost and what it loaded, so
// that an author sees which frame of a game stalls and why.
//
// The loop measures every frame on the process's own CPU clock
// (CLOCK_PROCESS_CPUTIME_ID): a frame's time is the CPU the process used from
// the end of the previous frame to the end of this one, so it covers the wait
// before the frame, the events delivered, the frame itself and its present (and,
// in a window, the audio and driver threads meanwhile); periods that ran no frame
// (suspended) count towards the next frame. Frame 0 is the start-up (OnInit and
// OnDisplayReady); frames 1, 2, ... are the frames the loop ran, in order. This is
// a measurement: it never feeds the kit clock (kit/clock.h), so the game runs
// exactly as it does without it.
//
// With --frame-stats FILE the kit writes FILE as CSV: the header line
//
//     frame,cpu_us,scene,pictures,sounds,videos
//
// then one line per frame: its number, its CPU time in whole microseconds and
// what it loaded, each column a ';'-separated list of names in the order loaded
// (empty when nothing was): the scenes built, by number; the pictures and sounds
// and videos, by the name the data directory holds them under (a package's
// pictures by entry name). A field holding ',' or '"' is quoted as CSV quotes.
//
// Whatever the option, the kit keeps the last KIT_FRAME_HISTORY frames for the
// window's frame-time graph (KitRecentFrames). Their CPU times are measured only
// where something reads them: with the file, or in a window (its graph). A
// headless run without the file keeps its frames with 0 µs and reads no CPU clock
// (a system call each frame).
//
// Everything here runs on the loop's thread.
#include <cstdint>
#include <string>

// What a frame loaded, as the loaders note it.
enum class KitLoadKind { Scene, Picture, Sound, Video };

// Notes that the current frame loaded `name`. A scene by its number in decimal,
// a package's picture by its entry name, a file by its game path or host path
// (written relative to the data directory). Does nothing unless --frame-stats
// is being written; null or empty names are ignored.
void KitFrameNoteLoad(KitLoadKind kind, const char* name);
void KitFrameNoteLoad(KitLoadKind kind, const wchar_t* name);
// Whether loads are being noted (--frame-stats is being written): a caller that
// must build a name first can skip it otherwise.
bool KitFrameStatsActive();
// Whether the current frame has noted a load so far, whatever the option (a
// call of KitFrameNoteLoad, with any name): work that can wait, such as a
// picture decoded ahead of need, is left to a frame that loads nothing else.
bool KitFrameHasLoaded();

// One frame of the history.
struct KitFrameRecord {
    int64_t frame = 0;          // 0 the start-up, then 1, 2, ...
    uint32_t cpuMicros = 0;     // the process's CPU time of the frame; 0 when not timed
    uint64_t endMs = 0;         // the kit clock when the frame ended, in ms
    bool loaded = false;        // the frame noted a load (only with --frame-stats)
};

// The number of frames KitRecentFrames keeps: a second and more at 60 frames a
// second.
constexpr uint32_t KIT_FRAME_HISTORY = 128;

// Copies the last frames, at most `count` and at most KIT_FRAME_HISTORY, oldest
// first, into `out`; returns how many it copied (0 before the first frame ends).
uint32_t KitRecentFrames(KitFrameRecord* out, uint32_t count);

// --- The loop's side (kit/app.cpp) -------------------------------------------

// Starts measuring (the start-up is frame 0) and, when `path` is not empty,
// creates the CSV file there and writes its header. The frames' CPU times are
// read when `path` is given or `timeFrames` is set (a window, for its graph).
// False with a message in *error when the file cannot be created; measuring has
// then not started.
bool FrameStatsStart(const std::string& path, bool timeFrames, std::string* error);
// Ends the current frame: measures it, keeps it in the history and writes its
// line; the next frame starts here.
void FrameStatsEndFrame();
// Stops measuring and completes the file. False with a message in *error when a
// write failed.
bool FrameStatsFinish(std::string* error);
