#pragma once
// The game end to end: build/korvane2 run headless on a fresh copy of the demo
// as built (build/demo-dist, where nobody plays), with its own temporary
// XDG_DATA_HOME, so that a run changes nothing outside them. Shots land in a folder of their own beside the copy.
// Pictures are compared to the pixel: with goldens in tests/e2e/golden/ (written
// instead with K2_UPDATE_GOLDENS=1), or with pictures of the copy's graphics
// package drawn as the game draws them.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/surface.h"
#include "support/golden.h"
#include "support/readonly.h"

// One finished run of the game.
struct GameRunResult {
    int status = -1;          // exit status; -1 when the program did not exit normally
    std::string errorText;    // what it wrote to stderr
    std::string outputText;   // what it wrote to stdout
};

// A picture decoded from a PNG file or a package entry; empty when it did not load.
struct Picture {
    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture() { SurfaceFree(&surface); }
    KitSurface surface;
};


// The 16-bit mono samples of a WAV file written by --audio-out.
std::vector<int16_t> ReadAudio(const std::string& path);
// Root mean square of samples [first, first + count) (clipped to the samples).
double Rms(const std::vector<int16_t>& samples, size_t first, size_t count);
// Samples of the headless mix for frame n at `frameMs` ms a frame (44.1 a ms).
size_t SampleOfFrame(int64_t frame, int32_t frameMs = 16);
// MD5 of a file's bytes as 32 hex digits ("" when it cannot be read).
std::string FileMd5(const std::string& path);

// The frame on which the menu first shows: the demo's intro runs 1043 frames,
// the frame that ends it and the one that runs the start-up again show nothing
// new. The same on every run, as the headless clock is virtual.
constexpr int64_t kFirstMenuFrame = 1046;

// The demo's walkthrough script (demo/walkthrough.txt), played from the start of
// a run to its end.
std::string DemoWalkthrough();

// Script text that skips the demo's help narration, once the help scene is
// running: a tap on the subtitle box for each of its four lines.
std::string SkipHelpNarration();

// The walkthrough from its first line up to (not including) the line that
// starts with `until`, after the line that starts with `from` when given.
std::string WalkthroughPart(const std::string& from, const std::string& until);
// New game from the first menu, to the heroine standing on the jetty.
std::string ToTheJetty();

// The in-game menu (the inventory bar's menu button), as script text.
constexpr char kMenu[] = "tap 310 10\nwait 10\ntap 10 8\nwait 10\n";
// From a game scene: the in-game menu, the save or load button, then the tap
// on save slot 0-5.
std::string SaveIn(int slot);
std::string LoadFrom(int slot);
std::string SlotTap(int slot);

// Every file and folder below dir, relative, with the MD5 of the file's bytes
// ("/" stands for a folder): two trees hold the same files when these are equal.
std::map<std::string, std::string> TreeDigests(const std::string& dir);
// Runs a shell command; true when it exits with 0. Its output (stdout and
// stderr) is appended to *output.
bool RunShell(const std::string& command, std::string* output);

// The frame numbers at which each "shot NAME" line of a headless script is
// taken (the frames run before it), in script order.
std::vector<std::pair<std::string, int64_t>> ShotFrames(const std::string& script);

class GameRunTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // Runs the game on the copy with the script (text) and any extra arguments;
    // --frames stays far above what any script needs, so a run that reaches it
    // has hung. The working directory is shotDir, where relative shot names land.
    GameRunResult Run(const std::string& script, const std::vector<std::string>& extra = {});
    // The shot `name` of the last run.
    void LoadShot(const std::string& name, Picture* picture);
    // A picture of the copy's graphics package.
    void LoadPackagePicture(const std::string& name, Picture* picture);
    // Replaces (or adds) an entry of one of the copy's packages, a path below dataDir.
    void ReplaceEntry(const std::string& package, const std::string& name, const std::string& bytes);
    // Compares shot `name` of the last run to the picture expected, or to the
    // picture `name` of the copy's graphics package, to the pixel.
    void ExpectShotIs(const std::string& shot, const KitSurface& expected);
    void ExpectShotIsPackagePicture(const std::string& shot, const char* name);
    // Compares shot `name` to the golden tests/e2e/golden/<golden>.png.
    void ExpectShotGolden(const std::string& name, const std::string& golden);
    // Asserts that the run left the copy as it found it (no file added or
    // removed) and wrote nothing under XDG_DATA_HOME.
    void ExpectNothingWrittenOutside();

    // Runs in a window instead (no --headless, script or frame cap), with no
    // display to open it on.
    bool windowed = false;
    // A directory the run sees read-only (chmod 0555 for an ordinary user, a
    // read-only bind mount in the game's own mount namespace for the superuser;
    // see support/readonly.h). Empty: none.
    std::string readOnlyDir;
    // When set, the game run instead of build/korvane2, with no --data: it finds
    // its data itself, as an installed game does. HOME is then homeDir.
    std::string program;
    // The largest file the run may write (RLIMIT_FSIZE, with SIGXFSZ ignored, so
    // that a longer write fails as it does on a full disk); 0: no limit.
    uint64_t fileSizeLimit = 0;
    // Runs as a user the user database does not know (uid and gid
    // kStrangerId), with neither HOME nor XDG_DATA_HOME: a player with no home
    // directory. Only the superuser can; see StrangerRunsAvailable.
    bool asStranger = false;

    std::string root;      // temporary folder holding the rest
    std::string dataDir;   // the copy of the demo, ending with '/'
    std::string xdgDir;    // XDG_DATA_HOME of the runs
    std::string shotDir;   // working directory of the runs, ending with '/'
    std::string homeDir;   // HOME of runs of `program`
    std::vector<std::string> dataFiles;   // the copy's files when it was made
};

// The frame cap given to every run.
constexpr int64_t kFrameCap = 60000;

// The uid and gid of GameRunTest::asStranger runs, and whether such runs can
// be made here (the superuser, with no user of that id).
constexpr unsigned kStrangerId = 54321;
bool StrangerRunsAvailable();
