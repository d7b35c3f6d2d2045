// Recording a play in the window (--record): the script writer on its own, and
// window runs under SDL's dummy video driver, fed synthetic SDL events, whose
// recordings replay headless to the same callbacks, clock readings and picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/drivers/headless/script_writer.h"
#include "kit/keys.h"
#include "kit/screenshot.h"
#include "platform/kit/sdl_events.h"
#include "sound/sample.h"
#include "sound/sound.h"
#include "support/temp_dir.h"
#include "support/wav.h"

namespace {

const char kHeading[] =
    "# a play recorded in the window: replay it with\n"
    "#   --headless --frame-ms 16 --script FILE\n";

// The names in a directory that start with a prefix.
std::vector<std::string> Named(const TempDir& dir, const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    return names;
}

// The F12 screenshots of the window run (dir/window) and of its replay
// (dir/replay): `count` of each, the same pictures in the same order, all
// different from one another.
void ExpectSameScreenshots(const TempDir& dir, size_t count)
{
    std::vector<std::string> windowShots, replayShots;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "window"))
        windowShots.push_back(entry.path().filename().string());
    for (const auto& entry : std::filesystem::directory_iterator(dir / "replay"))
        replayShots.push_back(entry.path().filename().string());
    std::sort(windowShots.begin(), windowShots.end());
    std::sort(replayShots.begin(), replayShots.end());
    ASSERT_EQ(windowShots.size(), count) << dir.Read("play.txt");
    ASSERT_EQ(replayShots.size(), count);
    for (size_t i = 0; i < count; ++i) {
        EXPECT_TRUE(dir.Read("window/" + windowShots[i]) == dir.Read("replay/" + replayShots[i])) << i;
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(dir.Read("window/" + windowShots[i]) == dir.Read("window/" + windowShots[j])) << j << i;
    }
}

TEST(KitScriptWriter, WritesWaitsBetweenEventsAndReplacesTheTargetAtTheEnd)
{
    TempDir dir;
    dir.Write("play.txt", "old script\n");
    std::string error;
    KitScriptWriter writer;
    ASSERT_TRUE(writer.Open(dir / "play.txt", 16, &error)) << error;
    writer.Down(1, 10, 20);             // before the first frame: no wait
    writer.Move(1, 11, 21);
    writer.Up(3, 12, 22);               // two frames ran in between
    writer.Key(3, 'V', true);
    writer.Key(3, 0x05, true);          // a code without a script name is left out
    writer.Suspend(4);
    writer.Resume(6);
    writer.Button(6, KIT_BUTTON_PAD_UP, true);
    writer.Button(6, KIT_BUTTON_COUNT, true);   // a button without a name is left out
    writer.Stick(7, -32768, 5);
    const std::string played = std::string(kHeading) +
                               "down 10 20\nmove 11 21\nwait 2\nup 12 22\nkey V down\n"
                               "wait 1\nsuspend\nwait 2\nresume\nbutton PAD_UP down\nwait 1\nstick -32768 5\n";

    // Until the end the old script stays whole, and what was played so far is
    // already in the temporary file beside it (a crash keeps it).
    EXPECT_EQ(dir.Read("play.txt"), "old script\n");
    std::vector<std::string> partial = Named(dir, "play.txt.part-");
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(dir.Read(partial[0]), played);

    ASSERT_TRUE(writer.Finish(9, &error)) << error;
    EXPECT_EQ(dir.Read("play.txt"), played + "wait 3\n");
    EXPECT_TRUE(Named(dir, "play.txt.part-").empty());
}

TEST(KitScriptWriter, AnUnfinishedOrFailedRecordingLeavesTheTargetAlone)
{
    TempDir dir;
    dir.Write("play.txt", "old script\n");
    std::string error;
    {
        KitScriptWriter writer;
        ASSERT_TRUE(writer.Open(dir / "play.txt", 16, &error)) << error;
        writer.Down(5, 1, 1);
    }
    EXPECT_EQ(dir.Read("play.txt"), "old script\n");
    EXPECT_TRUE(Named(dir, "play.txt.part-").empty());

    KitScriptWriter missing;
    EXPECT_FALSE(missing.Open(dir / "no/such/dir/play.txt", 16, &error));
    EXPECT_NE(error.find("cannot record to '" + (dir / "no/such/dir/play.txt") + "'"), std::string::npos) << error;

    // The target turned into a directory meanwhile: the rename fails, and says so.
    KitScriptWriter writer;
    ASSERT_TRUE(writer.Open(dir / "taken", 16, &error)) << error;
    dir.MakeDir("taken/inside");
    EXPECT_FALSE(writer.Finish(3, &error));
    EXPECT_NE(error.find("cannot write the recording"), std::string::npos) << error;
    EXPECT_TRUE(Named(dir, "taken.part-").empty());
}

using sdl_events::PushKey;
using sdl_events::PushText;
using sdl_events::PushMouse;
using sdl_events::PushType;

// Logs every callback with the frame and the kit clock, and paints the pen's
// trail and the elapsed time into the back buffer. In the window it plays the
// steps (step n pushes SDL events during frame n, before it clears input
// when asked) and quits after the last one
// unless told the window is closed instead; replaying, it only logs, paints and
// quits where it quit in the window (that is the app's own doing, so the
// replay's run, and its sound, end on the same frame).
// Each pen press starts a sound; every frame logs how far it has played.
class PlayApp : public KitApplication {
public:
    explicit PlayApp(KitLaunchConfig& launch) : KitApplication(launch) {}

    std::vector<std::function<void()>> steps;
    bool replaying = false;
    bool quitAfterSteps = true;
    size_t clearInputAtFrame = 0;    // calls InputClearEvents during that frame (0: never)
    std::vector<std::string> log;
    std::vector<uint16_t> picture;

    int OnConfigure(KitConfig& config) override
    {
        config.fastClockKey = 'V';
        config.slowClockKey = 'C';
        return 0;
    }
    int OnInit() override
    {
        const std::string wav = wav::Constant16(1000, 44100);
        if (SoundOpen(44100, 16, false, 1, 8) != 0 || SampleLoadMemory(&m_sound, wav.data(), wav.size()) != 0)
            Add("no sound");
        return 0;
    }
    int OnQuit() override
    {
        SampleFree(&m_sound);
        SoundClose();
        return 0;
    }
    int OnFrame(KitDisplay* display, uint32_t elapsedMs) override
    {
        ++m_frame;
        Add("frame " + std::to_string(m_frame) + " elapsed " + std::to_string(elapsedMs) + " sound at " +
            std::to_string(m_channel > 0 ? ChannelGetPosition(m_channel) : 0));
        KitSurface& back = display->backBuffer;
        m_time += elapsedMs;
        back.pixels[size_t(m_penY) * size_t(back.pitch) + size_t(m_penX)] ^= uint16_t(m_time * 31u + m_frame);
        for (int32_t i = 0; i < m_paint && i < back.width; ++i)
            back.pixels[size_t(m_penY) * size_t(back.pitch) + size_t(i)] = 0xFFFF;
        if (m_frame == steps.size() + 1) {
            picture.assign(back.pixels, back.pixels + size_t(back.pitch) * size_t(back.height));
            if (quitAfterSteps)
                AppQuit();
        } else if (!replaying && m_frame <= steps.size()) {
            steps[m_frame - 1]();
        }
        if (m_frame == clearInputAtFrame)
            InputClearEvents();
        return 0;
    }
    int OnSuspend() override
    {
        // No frames run while suspended, so the window is given its focus back here.
        if (!replaying)
            PushType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        return Add("suspend");
    }
    int OnResume() override { return Add("resume"); }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override { return Add("key-down " + std::string(KitKeyName(key))); }
    int OnKeyUp(uint32_t key, const KitKeyMap&) override { return Add("key-up " + std::string(KitKeyName(key))); }
    int OnPenDown(int32_t x, int32_t y) override
    {
        m_channel = SamplePlay(&m_sound);
        return Pen("pen-down", x, y);
    }
    int OnPenMove(int32_t x, int32_t y) override { return Pen("pen-move", x, y); }
    int OnPenUp(int32_t x, int32_t y) override { return Pen("pen-up", x, y); }
    int OnPenDoubleClick(int32_t x, int32_t y) override { return Pen("pen-double", x, y); }
    // "paint N" paints a row of N pixels at the pen and says so.
    int OnConsoleCommand(const std::string& command, std::string* output) override
    {
        m_paint += std::atoi(command.c_str() + (command.size() > 6 ? 6 : command.size()));
        *output = "painted " + std::to_string(m_paint);
        return Add("console " + command);
    }

private:
    int Add(const std::string& line)
    {
        log.push_back(line + " at " + std::to_string(KitClockCount()));
        return 0;
    }
    int Pen(const char* what, int32_t x, int32_t y)
    {
        m_penX = x;
        m_penY = y;
        return Add(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }
    KitSample m_sound;
    int32_t m_channel = 0;
    size_t m_frame = 0;
    uint32_t m_time = 0;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
    int32_t m_paint = 0;
};

// A play of `steps` in the window (--scale 2) recorded to dir/play.txt, with
// its sound in dir/window.wav and its F12 screenshots in dir/window/, then its
// headless replay (dir/replay.wav, dir/replay/). What both printed on stdout
// is kept.
struct PlayAndReplay {
    KitLaunchConfig windowLaunch, replayLaunch;
    PlayApp window{windowLaunch};
    PlayApp replay{replayLaunch};
    int windowStatus = -1, replayStatus = -1;
    std::string printed;

    PlayAndReplay(const TempDir& dir, const std::vector<std::function<void()>>& steps)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        KitSetScreenshotDirectory(dir / "window", "");
        windowLaunch.options.scale = 2;
        windowLaunch.options.record = dir / "play.txt";
        windowLaunch.options.audioOut = dir / "window.wav";
        window.steps = steps;
        windowStatus = window.AppRun();
        KitSetScreenshotDirectory(dir / "replay", "");
        replayLaunch.options.headless = true;
        replayLaunch.options.script = dir / "play.txt";
        replayLaunch.options.audioOut = dir / "replay.wav";
        replay.steps = steps;
        replay.replaying = true;
        if (windowStatus == 0)
            replayStatus = replay.AppRun();
        KitResetScreenshotDirectory();
        testing::internal::GetCapturedStderr();
        printed = testing::internal::GetCapturedStdout();
    }
};

struct Play {
    const char* name;
    std::vector<std::function<void()>> steps;
    bool closeWindow;            // the last step closes the window instead of the app quitting
    size_t clearInputAtFrame;
};

TEST(KitRecord, AWindowPlayReplaysHeadlessToTheSameFrames)
{
    // Window pixels are twice the screen's (--scale 2).
    const Play plays[] = {
        {"a drag, a double click and both clock keys",
         {[] {
              PushMouse(SDL_MOUSEBUTTONDOWN, 21, 41);
              PushMouse(SDL_MOUSEMOTION, 101, 61);
          },
          [] {},
          [] { PushMouse(SDL_MOUSEMOTION, 900, 61); PushMouse(SDL_MOUSEBUTTONUP, 900, 61); },
          [] { PushKey(SDL_KEYDOWN, SDLK_v); },
          [] {},
          [] { PushKey(SDL_KEYUP, SDLK_v); PushKey(SDL_KEYDOWN, SDLK_c); },
          [] { PushMouse(SDL_MOUSEBUTTONDOWN, 300, 200, 2); PushMouse(SDL_MOUSEBUTTONUP, 300, 200, 2); },
          [] { PushKey(SDL_KEYUP, SDLK_c); },
          [] {}},
         false, 0},
        {"focus lost with the pen down, then the window closed",
         {[] { PushMouse(SDL_MOUSEBUTTONDOWN, 41, 81); PushType(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST); },
          [] { PushMouse(SDL_MOUSEBUTTONDOWN, 61, 81); },
          [] { PushMouse(SDL_MOUSEMOTION, 81, 101); },
          [] { PushType(SDL_QUIT); }},
         true, 0},
        {"input cleared during a load",
         {[] { PushMouse(SDL_MOUSEBUTTONDOWN, 21, 41); PushKey(SDL_KEYDOWN, SDLK_v); },
          [] {
              // Arrives during frame 2, which clears input: the moves, the
              // release and the second press are dropped, V's release is kept.
              PushMouse(SDL_MOUSEMOTION, 101, 61);
              PushKey(SDL_KEYUP, SDLK_v);
              PushMouse(SDL_MOUSEBUTTONDOWN, 61, 81);
          },
          [] { PushMouse(SDL_MOUSEBUTTONDOWN, 101, 121); },
          [] {}},
         false, 2},
    };
    for (const Play& play : plays) {
        TempDir dir;
        const std::string script = dir / "play.txt";

        KitLaunchConfig windowLaunch;
        windowLaunch.options.scale = 2;
        windowLaunch.options.record = script;
        windowLaunch.options.audioOut = dir / "window.wav";
        PlayApp window(windowLaunch);
        window.steps = play.steps;
        window.quitAfterSteps = !play.closeWindow;
        window.clearInputAtFrame = play.clearInputAtFrame;
        ASSERT_EQ(window.AppRun(), 0) << play.name;
        EXPECT_TRUE(Named(dir, "play.txt.part-").empty()) << play.name;

        KitLaunchConfig headlessLaunch;
        headlessLaunch.options.headless = true;
        headlessLaunch.options.script = script;
        headlessLaunch.options.audioOut = dir / "replay.wav";
        PlayApp replay(headlessLaunch);
        replay.steps = play.steps;
        replay.replaying = true;
        replay.quitAfterSteps = !play.closeWindow;
        replay.clearInputAtFrame = play.clearInputAtFrame;
        ASSERT_EQ(replay.AppRun(), 0) << play.name << "\n" << dir.Read("play.txt");

        EXPECT_EQ(replay.log, window.log) << play.name << "\n" << dir.Read("play.txt");
        // The window's sound file is the mix it played, the replay's byte for
        // byte; every play presses the pen, so neither is silence only.
        const std::string windowSound = dir.Read("window.wav");
        EXPECT_GT(windowSound.size(), 44u) << play.name;
        EXPECT_NE(windowSound.find_first_not_of('\0', 44), std::string::npos) << play.name;
        EXPECT_TRUE(windowSound == dir.Read("replay.wav")) << play.name;
        if (!play.closeWindow) {
            ASSERT_FALSE(window.picture.empty()) << play.name;
            EXPECT_TRUE(replay.picture == window.picture) << play.name;
        }
    }
}

TEST(KitRecord, AControllerPlayReplaysHeadlessToTheSameFramesAndScreenshots)
{
    TempDir dir;
    sdl_events::VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    auto screenshot = [] { PushKey(SDL_KEYDOWN, SDLK_F12); PushKey(SDL_KEYUP, SDLK_F12); };
    std::vector<std::function<void()>> steps = {
        [&] { pad.Stick(20000, -9000); },                  // shows the pointer and moves it
        [] {},
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); },  // presses: the sound starts
        [&] { pad.Stick(-32768, 32767); },                 // drags
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true); },
        screenshot,                                        // the pointer pressing, in the picture
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, false); pad.Button(SDL_CONTROLLER_BUTTON_A, false); },
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_B, true); pad.Stick(0, 0); },
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_B, false); PushKey(SDL_KEYDOWN, SDLK_v); },
        [] { PushKey(SDL_KEYDOWN, SDLK_LEFT); },
        [] { PushKey(SDL_KEYUP, SDLK_LEFT); PushKey(SDL_KEYUP, SDLK_v); },
        screenshot,
        [] {},
    };
    const PlayAndReplay run(dir, steps);
    ASSERT_EQ(run.windowStatus, 0);
    ASSERT_EQ(run.replayStatus, 0) << dir.Read("play.txt");
    EXPECT_EQ(run.replay.log, run.window.log) << dir.Read("play.txt");
    EXPECT_TRUE(dir.Read("window.wav") == dir.Read("replay.wav"));
    ExpectSameScreenshots(dir, 2);
}

TEST(KitRecord, AConsolePlayReplaysHeadlessToTheSameFramesAndScreenshots)
{
    // The console takes what is typed and runs commands; the replay must run
    // each on the same frame (once) and show the console as the window did,
    // the half-typed line and the last output included.
    TempDir dir;
    auto press = [](SDL_Keycode key) { PushKey(SDL_KEYDOWN, key); PushKey(SDL_KEYUP, key); };
    std::vector<std::function<void()>> steps = {
        [&] { press(SDLK_F3); },
        [] { PushText("pa"); PushKey(SDL_KEYDOWN, SDLK_v); },   // V is typed, not the fast clock
        [] { PushKey(SDL_KEYUP, SDLK_v); PushText("int 7"); PushKey(SDL_KEYDOWN, SDLK_BACKSPACE); },
        [&] { PushKey(SDL_KEYUP, SDLK_BACKSPACE); PushText("9 #x"); press(SDLK_F12); },
        [&] { press(SDLK_RETURN); },                             // paint 9
        [&] { press(SDLK_UP); press(SDLK_RETURN); },             // paint 9 again, from the history
        [&] { PushText("  "); press(SDLK_RETURN); PushText("pa"); },   // a blank line gives nothing
        [&] { PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100); press(SDLK_F12); },
        [&] { PushMouse(SDL_MOUSEBUTTONUP, 100, 100); press(SDLK_ESCAPE); },
        [] { PushKey(SDL_KEYDOWN, SDLK_v); },                   // the fast clock again
        [&] { PushKey(SDL_KEYUP, SDLK_v); press(SDLK_F12); },
        [] {},
    };
    const PlayAndReplay run(dir, steps);
    ASSERT_EQ(run.windowStatus, 0);
    ASSERT_EQ(run.replayStatus, 0) << dir.Read("play.txt");
    const std::string recorded = dir.Read("play.txt");
    EXPECT_EQ(run.printed, "painted 9\npainted 18\npainted 9\npainted 18\n") << recorded;
    EXPECT_EQ(run.replay.log, run.window.log) << recorded;
    EXPECT_TRUE(run.replay.picture == run.window.picture) << recorded;
    EXPECT_TRUE(dir.Read("window.wav") == dir.Read("replay.wav"));
    ExpectSameScreenshots(dir, 3);
}

TEST(KitRecord, TheWindowRunsOnTheFrameTimeAndWritesWhatItDelivered)
{
    TempDir dir;
    KitLaunchConfig launch;
    launch.options.scale = 2;
    launch.options.frameMs = 25;
    launch.options.record = dir / "play.txt";
    PlayApp window(launch);
    window.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_v); },
        [] { PushKey(SDL_KEYUP, SDLK_v); PushMouse(SDL_MOUSEBUTTONDOWN, 639, 479, 2); },
        [] { PushMouse(SDL_MOUSEBUTTONUP, 639, 479, 2); },
    };
    ASSERT_EQ(window.AppRun(), 0);
    // 25 ms a frame period, 62.5 ms while V is held (the fraction carried); a
    // double click is the plain press a script can replay.
    EXPECT_EQ(window.log, (std::vector<std::string>{
                              "frame 1 elapsed 25 sound at 0 at 25000", "key-down V at 50000",
                              "frame 2 elapsed 25 sound at 0 at 50000", "key-up V at 112500",
                              "pen-down 319 239 at 112500", "frame 3 elapsed 62 sound at 0 at 112500",
                              "pen-up 319 239 at 137500", "frame 4 elapsed 25 sound at 1102 at 137500"}));
    EXPECT_EQ(dir.Read("play.txt"), "# a play recorded in the window: replay it with\n"
                                    "#   --headless --frame-ms 25 --script FILE\n"
                                    "wait 1\nkey V down\nwait 1\nkey V up\ndown 319 239\nwait 1\n"
                                    "up 319 239\nwait 1\n");
    EXPECT_EQ(KitClockGetRate(), 1000u);
}

TEST(KitRecord, ARecordingThatCannotBeCreatedKeepsTheWindowShut)
{
    TempDir dir;
    KitLaunchConfig launch;
    launch.options.record = dir / "missing/play.txt";
    PlayApp window(launch);
    testing::internal::CaptureStderr();
    EXPECT_EQ(window.AppRun(), 1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("cannot record to"), std::string::npos) << message;
    EXPECT_TRUE(window.log.empty());
}

// The whole way under a real X server: record_window.sh plays the kit's test
// application (and the game, when it is built) in an Xvfb window with xdotool,
// replays the recording headless and compares the ends of both runs.
TEST(KitRecord, APlayInAnXWindowReplaysHeadlessToTheSameEnd)
{
    TempDir dir;
    std::string command = std::string("'") + K2_SOURCE_DIR + "/tests/platform/kit/record_window.sh' '" +
                          K2_BINARY_DIR + "/tests/k2_kit_record_app' '" + dir.Path() + "/run'";
    const std::string game = std::string(K2_BINARY_DIR) + "/korvane2";
    const std::string demo = std::string(K2_DEMO_DIR);
    if (std::filesystem::exists(game) && std::filesystem::is_directory(demo))
        command += " '" + game + "' '" + demo + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    if (!std::filesystem::exists(game))
        std::cout << "the game is not built: only the kit's test application was played\n";
}

} // namespace
