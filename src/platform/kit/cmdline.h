#pragma once
// The kit's command line and the choice of the data directory.
//
//   korvane2 [--data DIR] [--scale N] [--fullscreen] [--overlay] [--frame-stats FILE] [--watch]
//            [--scene N [--flags LIST] [--carry OBJ,OBJ...] [--at LEVEL]]
//            [--record FILE [--frame-ms MS] [--audio-out FILE.wav]]
//            [--headless [--script FILE] [--frames N] [--frame-ms MS] [--screenshot FILE]
//             [--audio-out FILE.wav]] [--help] [--version]
//
// Options take their value as the next argument or after '=' ("--scale=3").
// The game itself reads no argument: everything here is the kit's, and the
// game reads the start-anywhere and --watch options through the kit, as it
// reads --overlay.
#include <cstdint>
#include <string>
#include <vector>

struct KitOptions {
    std::string dataDirectory;   // --data; empty: the default rules of KitFindDataDirectory
    int32_t scale = 0;           // --scale, 1..16; 0: the window as it last closed (window.ini),
                                 // else the largest factor that fits the desktop
    bool fullscreen = false;
    // --record: the window writes what the player does to this file as a headless
    // script and runs on the fixed frame time (frameMs) meanwhile; empty: no recording.
    std::string record;
    bool overlay = false;        // --overlay: the author's view starts shown (F2 toggles it)
    std::string frameStats;      // --frame-stats: CSV of each frame's CPU time and loads (kit/framestats.h)
    // Start anywhere: --scene starts the game in that scene, the intro and the
    // menu skipped as a finished intro skips them; the flags cleared as New
    // game clears them and then --flags applied (a state list, kept as given);
    // the --carry objects carried; she arrives as from the level --at (a level
    // file name; a bare number N stands for "%05u.krv"), else at the level's
    // first spawn. startScene 0: start as usual.
    uint32_t startScene = 0;
    std::string startFlags;
    std::vector<uint32_t> startCarry;
    std::string startAt;
    // --watch: the game reloads the scene in place when a file of the data
    // directory changes (kit/watch.h).
    bool watch = false;
    bool headless = false;
    std::string script;          // --script: headless input script; empty: none
    int64_t frames = -1;         // --frames: frame periods (suspended ones too) before the run ends; -1: none
    int32_t frameMs = 16;        // --frame-ms: virtual time per headless or recorded frame, 1..1000
    std::string screenshot;      // --screenshot: PNG of the last frame, written at the end
    std::string audioOut;        // --audio-out: WAV file of the sound output (headless: instead of playing;
                                 // recording: of what the window played)
    bool help = false;
    bool version = false;
};

// Parses argv[1..argc-1]. On a bad option, a missing or malformed value, a stray
// argument, a headless-only option without --headless (--frame-ms and
// --audio-out also go with --record), --record with --headless, or --flags,
// --carry or --at without --scene, returns false with a one-line message in
// *error (the caller prints it and exits with status 2).
bool KitParseCommandLine(int argc, const char* const* argv, KitOptions* options, std::string* error);

// The usage text printed by --help (ends with a newline).
const char* KitUsageText();

// "korvane2 <version>" (no newline).
const char* KitVersionText();

// Whether the directory holds SCENE/ and DATA/ (either in any letter case).
bool KitIsDataDirectory(const std::string& directory);

// The data directory: `option` when given (it must be a data directory), else the
// first of executableDirectory, <executableDirectory>/demo and
// <executableDirectory>/../share/korvane2 that is one. The result is the host path
// with a trailing '/'. On failure returns false with a message naming what was
// looked at (the caller prints it and exits with status 1).
bool KitFindDataDirectory(const std::string& option, const std::string& executableDirectory,
                          std::string* directory, std::string* error);

// The directory that holds the running executable, with a trailing '/'; from
// /proc/self/exe, else from argv0, else the working directory.
std::string KitExecutableDirectory(const char* argv0);
