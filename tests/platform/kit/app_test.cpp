// The kit's loop on the headless driver: callback order, event delivery,
// suspend and resume, the clock keys, the end of a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/console.h"
#include "kit/gamestate.h"
#include "kit/keys.h"
#include "support/temp_dir.h"

namespace {

// Scratch files of this program, removed with the directory when it ends.
const TempDir& Scratch()
{
    // Created at the first call and shared by all the scripts of the program.
    static const TempDir dir;
    return dir;
}

// The name becomes part of the file name, so runs that reuse one overwrite the earlier script.
// That does no harm as long as the earlier run is over.
std::string WriteScript(const std::string& name, const std::string& text)
{
    std::string path = Scratch() / ("app_test_" + name + ".txt");
    FILE* file = fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (file) {
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }
    return path;
}

// Records every callback as a line of text; a few knobs change what it does.
class Recorder : public KitApplication {
public:
    explicit Recorder(KitLaunchConfig& launch) : KitApplication(launch) {}

    std::vector<std::string> log;
    int configureResult = 0;
    int initResult = 0;
    int quitAtFrame = -1;            // AppQuit during this frame (1-based)
    bool quitInDisplayReady = false;
    bool clearOnPenDown = false;     // InputClearEvents inside OnPenDown
    bool quitOnPenDown = false;      // AppQuit inside OnPenDown
    uint32_t consumeMessage = 0;     // OnWindowMessage returns 1 for this message
    KitConfig wanted;                // copied into the configuration
    int frames = 0;
    // The authoring hooks: the state reported counts the pen events delivered
    // (as its scene number) and says flag 1 is set; a console command is
    // logged and answered; a change of the data is logged. At frame
    // touchAtFrame, touchFile is written.
    bool answerState = false;
    int penEvents = 0;
    int touchAtFrame = -1;
    std::string touchFile;

    int OnConfigure(KitConfig& config) override
    {
        log.push_back("configure");
        config = wanted;
        return configureResult;
    }
    int OnBeforeDisplay() override { return Add("before-display"); }
    int OnInit() override
    {
        log.push_back("init");
        return initResult;
    }
    int OnDisplayReady(intptr_t parameter, KitDisplay* display) override
    {
        log.push_back("ready " + std::to_string(parameter) + " " +
                      std::to_string(SurfaceWidth(&display->backBuffer)) + "x" +
                      std::to_string(SurfaceHeight(&display->backBuffer)));
        if (quitInDisplayReady)
            AppQuit();
        return 0;
    }
    int OnFrame(KitDisplay*, uint32_t elapsedMs) override
    {
        ++frames;
        log.push_back("frame " + std::to_string(elapsedMs));
        if (frames == quitAtFrame)
            AppQuit();
        if (frames == touchAtFrame)
            if (FILE* file = fopen(touchFile.c_str(), "ab")) {
                fputs("more", file);
                fclose(file);
            }
        return 0;
    }
    int OnGameState(KitGameState* state) override
    {
        if (!answerState)
            return KitApplication::OnGameState(state);
        state->scene = uint32_t(penEvents);
        state->flags = {0, 1};
        return 0;
    }
    int OnConsoleCommand(const std::string& command, std::string* output) override
    {
        *output = "ran " + command;
        return Add("console " + command);
    }
    int OnDataChanged() override { return Add("data-changed after frame " + std::to_string(frames)); }
    int OnSuspend() override { return Add("suspend"); }
    int OnResume() override { return Add("resume"); }
    int OnQuit() override { return Add("quit"); }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override { return Add("key-down " + std::string(KitKeyName(key))); }
    int OnKeyUp(uint32_t key, const KitKeyMap&) override { return Add("key-up " + std::string(KitKeyName(key))); }
    int OnPenDown(int32_t x, int32_t y) override
    {
        ++penEvents;
        Add("pen-down " + Position(x, y));
        if (clearOnPenDown)
            InputClearEvents();
        if (quitOnPenDown)
            AppQuit();
        return 0;
    }
    int OnPenMove(int32_t x, int32_t y) override { return Add("pen-move " + Position(x, y)); }
    int OnPenUp(int32_t x, int32_t y) override
    {
        ++penEvents;
        return Add("pen-up " + Position(x, y));
    }
    intptr_t OnWindowMessage(void* window, uint32_t message, uintptr_t, intptr_t) override
    {
        EXPECT_EQ(window, nullptr);   // headless: no window
        return message == consumeMessage ? 1 : 0;
    }

private:
    // Returns 0 so that a callback can log and report success in one expression.
    int Add(const std::string& line)
    {
        log.push_back(line);
        return 0;
    }
    static std::string Position(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
};

struct HeadlessRun {
    // Must stay declared before app, which is constructed with a reference to it.
    KitLaunchConfig launch;
    Recorder app{launch};

    // The options are filled in after app has been constructed, and tests change more of them
    // later still. This works because they take effect when AppRun is called. An empty script
    // leaves the script option unset.
    explicit HeadlessRun(const std::string& name, const std::string& script, int64_t frames = -1)
    {
        launch.options.headless = true;
        if (!script.empty())
            launch.options.script = WriteScript(name, script);
        launch.options.frames = frames;
    }
};

using Log = std::vector<std::string>;

TEST(KitAppLoop, CallsBackInOrderAndEndsAtTheEndOfTheScript)
{
    // Each wait step is one frame period, so two frames of 16 ms run before the script ends.
    HeadlessRun run("order", "wait 2\n");
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"configure", "before-display", "init", "ready 0 320x240", "frame 16", "frame 16",
                                "quit"}));
    EXPECT_EQ(run.launch.resultCode, 0);
}

TEST(KitAppLoop, OnConfigureNonZeroAbortsBeforeTheDisplayOpens)
{
    HeadlessRun run("abort", "wait 2\n");
    run.app.configureResult = 5;
    // The callback's own value 5 is not passed on: the run reports 1. OnQuit is not called either,
    // since nothing had been opened.
    EXPECT_EQ(run.app.AppRun(), 1);
    EXPECT_EQ(run.app.log, (Log{"configure"}));
    EXPECT_EQ(run.launch.resultCode, 1);
}

TEST(KitAppLoop, RefusesAConfigurationItCannotShow)
{
    // Each case changes one value of a configuration that is otherwise accepted: 320x240, rotation
    // 1, RGB565. The refusal can therefore be put down to that value.
    struct Case {
        const char* what;
        int32_t width, height, rotation;
        uint32_t format;
    } cases[] = {
        {"rotation 2", 320, 240, 2, KIT_FORMAT_RGB565},
        {"rotation 0", 320, 240, 0, KIT_FORMAT_RGB565},
        {"zero width", 0, 240, 1, KIT_FORMAT_RGB565},
        {"too tall", 320, 5000, 1, KIT_FORMAT_RGB565},
        {"24-bit format", 320, 240, 1, 888},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, so that the log starts empty.
        HeadlessRun run("config", "wait 1\n");
        run.app.wanted.width = c.width;
        run.app.wanted.height = c.height;
        run.app.wanted.rotation = c.rotation;
        run.app.wanted.pixelFormat = c.format;
        EXPECT_EQ(run.app.AppRun(), 1) << c.what;
        EXPECT_EQ(run.app.log, (Log{"configure"})) << c.what;
    }
}

TEST(KitAppLoop, OnInitNonZeroSkipsTheFramesButStillQuits)
{
    HeadlessRun run("initfail", "wait 3\n");
    run.app.initResult = 1;
    // Unlike a refusal in OnConfigure, this counts as a normal end with result 0. The
    // display-ready callback is skipped along with the frames.
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"configure", "before-display", "init", "quit"}));
}

TEST(KitAppLoop, AppQuitEndsTheLoopAfterTheCurrentCallback)
{
    HeadlessRun run("quit", "wait 10\n");
    // The third frame completes and the remaining seven of the script do not run.
    run.app.quitAtFrame = 3;
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.frames, 3);
    EXPECT_EQ(run.app.log.back(), "quit");

    // Quitting before the first frame skips the frames altogether, but OnQuit still comes last.
    HeadlessRun early("quitready", "wait 10\n");
    early.app.quitInDisplayReady = true;
    EXPECT_EQ(early.app.AppRun(), 0);
    EXPECT_EQ(early.app.frames, 0);
    EXPECT_EQ(early.app.log.back(), "quit");
}

TEST(KitAppLoop, ScriptQuitAndFrameLimitEndTheRunNormally)
{
    // The five periods after the quit line are never reached.
    HeadlessRun quit("scriptquit", "wait 2\nquit\nwait 5\n");
    EXPECT_EQ(quit.app.AppRun(), 0);
    EXPECT_EQ(quit.app.frames, 2);

    // The limit of 4 wins over the 100 periods the script asks for.
    HeadlessRun limited("limit", "wait 100\n", 4);
    EXPECT_EQ(limited.app.AppRun(), 0);
    EXPECT_EQ(limited.app.frames, 4);

    HeadlessRun noScript("noscript", "");
    EXPECT_EQ(noScript.app.AppRun(), 0);
    EXPECT_EQ(noScript.app.frames, 1);   // without a script one frame runs

    HeadlessRun counted("counted", "", 7);
    EXPECT_EQ(counted.app.AppRun(), 0);
    EXPECT_EQ(counted.app.frames, 7);
}

TEST(KitAppLoop, DeliversEventsBeforeTheNextFrameOneAtATime)
{
    // The first three events come before a single frame. A tap spreads over two frames, its press
    // before one and its release before the next. The key events at the end are still delivered
    // although no frame follows them.
    HeadlessRun run("events", "down 1 2\nmove 3 4\nup 5 6\nwait 1\ntap 7 8\nkey left down\nkey LEFT up\n");
    EXPECT_EQ(run.app.AppRun(), 0);
    Log expected = {"configure", "before-display", "init", "ready 0 320x240",
                    "pen-down 1 2", "pen-move 3 4", "pen-up 5 6", "frame 16",
                    "pen-down 7 8", "frame 16", "pen-up 7 8", "frame 16",
                    "key-down LEFT", "key-up LEFT", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

TEST(KitAppLoop, AHandledWindowMessageIsNotDeliveredAgain)
{
    HeadlessRun run("message", "down 1 1\nmove 2 2\nup 3 3\nwait 1\n");
    // Just the move is consumed. The press and the release around it must still arrive, so
    // handling one message does not disturb its neighbours.
    run.app.consumeMessage = KIT_MSG_PEN_MOVE;
    EXPECT_EQ(run.app.AppRun(), 0);
    Log expected = {"configure", "before-display", "init", "ready 0 320x240",
                    "pen-down 1 1", "pen-up 3 3", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

TEST(KitAppLoop, InputClearEventsDropsPendingPenEventsAndKeyPresses)
{
    // All the lines before the first wait are already pending when the press is delivered, so the
    // clear made from inside that callback meets each kind of event.
    HeadlessRun run("clear", "down 1 1\nmove 2 2\nkey A down\nkey B up\nsuspend\nup 3 3\nwait 1\nresume\nwait 1\n");
    run.app.clearOnPenDown = true;
    EXPECT_EQ(run.app.AppRun(), 0);
    // The move, the press of A and the release are dropped; B's release and the
    // suspension are kept. No frame runs while suspended.
    Log expected = {"configure", "before-display", "init", "ready 0 320x240",
                    "pen-down 1 1", "key-up B", "suspend", "resume", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

TEST(KitAppLoop, InputClearEventsForgetsThePressInProgress)
{
    // As in a window: after the clear, the press's later moves and release are
    // dropped, so a release after a scene load does not act on the new scene.
    HeadlessRun run("forget", "down 1 1\nwait 1\nmove 2 2\nup 3 3\nwait 1\ndown 4 4\nwait 1\n");
    run.app.clearOnPenDown = true;
    EXPECT_EQ(run.app.AppRun(), 0);
    Log expected = {"configure", "before-display", "init", "ready 0 320x240", "pen-down 1 1",
                    "frame 16", "frame 16", "pen-down 4 4", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

TEST(KitAppLoop, SuspendStopsFramesAndItsTimeIsNotCounted)
{
    HeadlessRun run("suspend", "wait 1\nsuspend\nwait 3\nresume\nwait 2\n");
    EXPECT_EQ(run.app.AppRun(), 0);
    // The first frame after the resume reports 16 ms, not the 64 it would show if the three
    // suspended periods were added.
    Log expected = {"configure", "before-display", "init", "ready 0 320x240",
                    "frame 16", "suspend", "resume", "frame 16", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
    // The virtual clock still ran through the suspension: 1 + 3 + 2 frame periods and the closing one.
    EXPECT_EQ(KitClockCount(), 7u * 16000u);
}

TEST(KitAppLoop, SuspendIsIgnoredWhenTheConfigurationSaysSo)
{
    HeadlessRun run("nosuspend", "suspend\nwait 1\nresume\nwait 1\n");
    // The suspend and resume lines then have no effect: neither callback is called and both
    // periods give a frame.
    run.app.wanted.suspendOnDeactivate = false;
    EXPECT_EQ(run.app.AppRun(), 0);
    Log expected = {"configure", "before-display", "init", "ready 0 320x240", "frame 16", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

// The frame lines of a log, as their elapsed milliseconds.
Log FrameTimes(const Log& log)
{
    Log frames;
    for (const std::string& line : log)
        if (line.compare(0, 6, "frame ") == 0)
            frames.push_back(line.substr(6));
    return frames;
}

TEST(KitAppLoop, ClockKeysScaleTheFrameTimeWhileHeld)
{
    // A key changes the rate from the next frame period on; 0.4 x 16 ms = 6.4 ms
    // carries its fractions from frame to frame.
    HeadlessRun run("clockkeys", "key V down\nwait 2\nkey V up\nkey C down\nwait 5\nkey C up\nwait 2\n");
    run.app.wanted.fastClockKey = 'V';
    run.app.wanted.slowClockKey = 'C';
    EXPECT_EQ(run.app.AppRun(), 0);
    std::vector<std::string> frames;
    for (const std::string& line : run.app.log)
        if (line.compare(0, 6, "frame ") == 0)
            frames.push_back(line.substr(6));
    // The first frame is still 16 because the key went down after its period had begun. The fast
    // rate is 2.5 x 16 = 40. The slow sums run 6.4, 12.8, 19.2, 25.6, 32.0, and the whole
    // milliseconds gained at each step are 6, 6, 7, 6, 7.
    EXPECT_EQ(frames, (Log{"16", "40", "40", "6", "6", "7", "6", "7", "16"}));

    // Both held: the one pressed last wins; releasing it gives the other back.
    HeadlessRun both("bothkeys", "key C down\nkey V down\nwait 2\nkey V up\nwait 2\nkey C up\nwait 2\n");
    both.app.wanted.fastClockKey = 'V';
    both.app.wanted.slowClockKey = 'C';
    EXPECT_EQ(both.app.AppRun(), 0);
    frames.clear();
    for (const std::string& line : both.app.log)
        if (line.compare(0, 6, "frame ") == 0)
            frames.push_back(line.substr(6));
    // V was pressed last, so 40 applies while both are down. Once it is released C takes over with
    // 6 and 6, from sums of 6.4 and 12.8, and the last frame is back at the normal 16.
    EXPECT_EQ(frames, (Log{"16", "40", "40", "6", "6", "16"}));
}

TEST(KitAppLoop, FrameTimeFollowsFrameMs)
{
    HeadlessRun run("framems", "wait 2\n");
    run.launch.options.frameMs = 40;
    EXPECT_EQ(run.app.AppRun(), 0);
    // Entries 0 to 3 of the log are the start-up callbacks, so the first frame is number 4.
    EXPECT_EQ(run.app.log[4], "frame 40");
    EXPECT_EQ(run.app.log[5], "frame 40");
    // The few periods of 40 ms that have passed do not reach the next full second, so the start
    // time is still exact.
    EXPECT_EQ(KitClockSecondOfDay(), 10u * 3600u);   // the virtual day starts at 10:00:00
}

TEST(KitAppLoop, ExpectAndConsoleLinesRunInOrderWithTheInputAndTakeNoFrame)
{
    // Each expectation sees the pen events delivered before it (the state's
    // scene counts them); the console line runs between the press and the release.
    HeadlessRun run("inorder", "down 5 5\nexpect scene 1\nconsole hello there\nup 5 5\nexpect scene 2\n"
                               "expect flag 1 1\nwait 1\nexpect scene 2\n");
    run.app.answerState = true;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ran hello there\n");
    Log expected = {"configure", "before-display", "init", "ready 0 320x240", "pen-down 5 5",
                    "console hello there", "pen-up 5 5", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
}

TEST(KitAppLoop, AFailedExpectationIsToldAndTheRunGoesOnToStatusThree)
{
    HeadlessRun run("failed", "expect scene 4\nwait 2\nexpect flag 1 0\nexpect flag 7 1\nwait 1\n");
    run.app.answerState = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.app.AppRun(), 3);
    const std::string name = run.launch.options.script;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              name + ":1: expected scene 4, got no scene\n" + name + ":3: expected flag 1 to be 0, got 1\n" + name +
                  ":4: expected flag 7 to be 1, got no flag 7\n");
    EXPECT_EQ(run.app.frames, 3);
    EXPECT_EQ(run.launch.resultCode, 3);

    // An application that reports no state fails every expectation about the game.
    HeadlessRun mute("nostate", "expect scene 0\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(mute.app.AppRun(), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              mute.launch.options.script + ":1: expected scene 0, got no game state from the application\n");
}

TEST(KitAppLoop, ExpectationsTheRunNeverReachesFail)
{
    struct Case {
        const char* name;
        std::string script;
        int64_t frames;
        int quitAtFrame;
        bool quitOnPenDown;
        int line;
    } cases[] = {
        {"after quit", "wait 1\nquit\nexpect scene 0\n", -1, -1, false, 3},
        {"past --frames", "wait 5\nexpect scene 0\n", 3, -1, false, 2},
        {"after the application quit", "wait 5\nexpect scene 0\n", -1, 2, false, 2},
        // Queued behind the event that ended the run.
        {"behind the last event", "down 1 1\nexpect scene 0\n", -1, -1, true, 2},
    };
    for (const Case& c : cases) {
        HeadlessRun run("unreached", c.script, c.frames);
        run.app.answerState = true;
        run.app.quitAtFrame = c.quitAtFrame;
        run.app.quitOnPenDown = c.quitOnPenDown;
        testing::internal::CaptureStderr();
        const int status = run.app.AppRun();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, 3) << c.name;
        EXPECT_EQ(told, run.launch.options.script + ":" + std::to_string(c.line) +
                            ": expected scene 0, got the end of the run before this line\n")
            << c.name;
    }
}

TEST(KitAppLoop, TheConsoleTakesEveryKeyWhileItIsOpen)
{
    // F3 opens it: V (the fast clock key), A and Escape go to it, and Escape
    // closes it; then B reaches the application again. F3 itself never does.
    HeadlessRun run("consolekeys", "key F3 down\nkey F3 up\nkey V down\nwait 2\nkey V up\nkey A down\nkey A up\n"
                                   "key ESCAPE down\nkey ESCAPE up\nwait 1\nkey B down\nkey B up\nwait 1\n");
    run.app.wanted.fastClockKey = 'V';
    EXPECT_EQ(run.app.AppRun(), 0);
    Log expected = {"configure", "before-display", "init", "ready 0 320x240", "frame 16", "frame 16", "frame 16",
                    "key-down B", "key-up B", "frame 16", "quit"};
    EXPECT_EQ(run.app.log, expected);
    EXPECT_FALSE(KitTheConsole().IsOpen());

    // A key held when it opens is the application's: its release goes to the
    // application, and the clock it speeds runs fast until then.
    HeadlessRun held("consoleheld", "key V down\nwait 1\nkey F3 down\nwait 1\nkey V up\nwait 2\n");
    held.app.wanted.fastClockKey = 'V';
    EXPECT_EQ(held.app.AppRun(), 0);
    Log keys;
    for (const std::string& line : held.app.log)
        if (line.compare(0, 4, "key-") == 0)
            keys.push_back(line);
    EXPECT_EQ(keys, (Log{"key-down V", "key-up V"}));
    EXPECT_EQ(FrameTimes(held.app.log), (Log{"16", "40", "40", "16"}));
}

TEST(KitAppLoop, WhileTheConsoleIsOpenTheControllerAndThePointerReachNoOne)
{
    // A's first press shows the pointer at the centre; then the console opens,
    // the case plays, the console closes and A taps where the pointer stands.
    // Only the releases of what was held before it opened get through.
    struct Case {
        const char* name;
        const char* before;     // before the console opens
        const char* open;       // while it is open
        Log keysAndPens;
    } cases[] = {
        {"B and Start give no Escape", "", "button B down\nbutton B up\nbutton START down\nwait 1\nbutton START up\n",
         {}},
        {"Y gives no Tab", "", "button Y down\nwait 1\nbutton Y up\n", {}},
        {"A taps nothing", "", "button A down\nwait 1\nbutton A up\n", {}},
        {"the stick and the pad move nothing", "",
         "stick 32767 32767\nwait 10\nstick 0 0\nbutton PAD_LEFT down\nwait 10\nbutton PAD_LEFT up\n", {}},
        {"the arrows, Space and Return are the console's", "",
         "key RIGHT down\nwait 10\nkey RIGHT up\nkey SPACE down\nwait 1\nkey SPACE up\nkey RETURN down\nkey RETURN up\n",
         {}},
        {"a stick held when it opens stands still until it closes", "stick 0 32767\n", "wait 10\nstick 0 0\n", {}},
        {"B held when it opens is let go", "button B down\n", "button B up\n", {"key-down ESCAPE", "key-up ESCAPE"}},
    };
    for (const Case& c : cases) {
        HeadlessRun run("consolepad", std::string("button A down\nbutton A up\n") + c.before +
                                          "key F3 down\nkey F3 up\n" + c.open +
                                          "key F3 down\nkey F3 up\nbutton A down\nwait 1\nbutton A up\nwait 1\n");
        EXPECT_EQ(run.app.AppRun(), 0) << c.name;
        Log keysAndPens;
        for (const std::string& line : run.app.log)
            if (line.compare(0, 4, "key-") == 0 || line.compare(0, 4, "pen-") == 0)
                keysAndPens.push_back(line);
        Log expected = c.keysAndPens;
        expected.insert(expected.end(), {"pen-down 160 120", "pen-up 160 120"});
        EXPECT_EQ(keysAndPens, expected) << c.name;
    }
}

TEST(KitAppLoop, WatchReportsAChangeOnceItHasSettled)
{
    // The data directory is looked at once 500 ms of kit time have passed
    // since the last look, before a frame: the file changed in frame 10 is
    // seen by the look before frame 32 (512 ms) and reported by the next one,
    // before frame 64 (1024 ms), which finds nothing newer.
    const std::string data = Scratch() / "watched";
    std::filesystem::create_directories(data + "/DATA");
    const std::string file = data + "/DATA/font.bmp";
    FILE* made = fopen(file.c_str(), "wb");
    ASSERT_NE(made, nullptr);
    fclose(made);
    HeadlessRun run("watch", "wait 100\n");
    run.launch.options.watch = true;
    run.launch.appDirectory = data + "/";
    run.app.touchAtFrame = 10;
    run.app.touchFile = file;
    EXPECT_EQ(run.app.AppRun(), 0);
    Log changes;
    for (const std::string& line : run.app.log)
        if (line.compare(0, 4, "data") == 0)
            changes.push_back(line);
    EXPECT_EQ(changes, (Log{"data-changed after frame 63"}));

    // Without --watch nothing is looked at.
    HeadlessRun unwatched("unwatched", "wait 100\n");
    unwatched.launch.appDirectory = data + "/";
    unwatched.app.touchAtFrame = 10;
    unwatched.app.touchFile = file;
    EXPECT_EQ(unwatched.app.AppRun(), 0);
    for (const std::string& line : unwatched.app.log)
        EXPECT_NE(line.compare(0, 4, "data"), 0) << line;
}

} // namespace
