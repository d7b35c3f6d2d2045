// The SDL window driver under SDL's dummy video driver (set by ctest): it
// opens, presents, closes, and turns SDL's mouse, key and window events into
// the kit's pen, key and suspend events.
#include <gtest/gtest.h>
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "platform/kit/sdl_events.h"
#include "support/temp_dir.h"

namespace {

// Scratch files of this program, removed with the directory when it ends.
const TempDir& Scratch()
{
    static const TempDir dir;
    return dir;
}

using sdl_events::PushKey;
using sdl_events::PushMouse;
using sdl_events::PushWindow;

// Runs a script of its own: at frame n it calls steps[n - 1] (which may push SDL
// events for the next frame) and quits after the last one. It records what the
// kit delivers.
class WindowApp : public KitApplication {
public:
    explicit WindowApp(KitLaunchConfig& launch) : KitApplication(launch) {}

    std::vector<std::function<void()>> steps;
    std::vector<std::string> log;
    std::function<void()> onSuspend;
    int presentStatus = -1;
    void* window = nullptr;

    int OnConfigure(KitConfig& config) override
    {
        config.fastClockKey = 'V';
        config.slowClockKey = 'C';
        config.rotation = rotation;
        return 0;
    }
    int OnFrame(KitDisplay* display, uint32_t) override
    {
        for (int32_t i = 0; i < display->backBuffer.width; ++i)
            display->backBuffer.pixels[i] = uint16_t(m_frame * 997 + i);
        presentStatus = DisplayPresent(display);
        if (m_frame < steps.size())
            steps[m_frame]();
        else
            AppQuit();
        ++m_frame;
        return 0;
    }
    int OnSuspend() override
    {
        log.push_back("suspend");
        if (onSuspend)
            onSuspend();
        return 0;
    }
    int OnResume() override { return Add("resume"); }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override { return Add("key-down " + std::string(KitKeyName(key))); }
    int OnKeyUp(uint32_t key, const KitKeyMap&) override { return Add("key-up " + std::string(KitKeyName(key))); }
    int OnPenDown(int32_t x, int32_t y) override { return Add("pen-down " + At(x, y)); }
    int OnPenMove(int32_t x, int32_t y) override { return Add("pen-move " + At(x, y)); }
    int OnPenUp(int32_t x, int32_t y) override { return Add("pen-up " + At(x, y)); }
    int OnPenDoubleClick(int32_t x, int32_t y) override { return Add("pen-double " + At(x, y)); }
    intptr_t OnWindowMessage(void* handle, uint32_t, uintptr_t, intptr_t) override
    {
        window = handle;
        return 0;
    }

    int32_t rotation = 1;

private:
    int Add(const std::string& line)
    {
        log.push_back(line);
        return 0;
    }
    static std::string At(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
    size_t m_frame = 0;
};

struct WindowRun {
    KitLaunchConfig launch;
    WindowApp app{launch};
    WindowRun()
    {
        launch.title = "kit window test";
        launch.options.scale = 2;   // a 640 x 480 window: window pixel = 2 x screen pixel
    }
};

using Log = std::vector<std::string>;

TEST(KitWindow, OpensPresentsAndCloses)
{
    WindowRun run;
    run.app.steps = {[] {}, [] {}, [] {}};
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.presentStatus, 0);
    EXPECT_EQ(KitClockGetSource(), KitClockSource::Real);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);   // the window driver leaves SDL as it found it
}

TEST(KitWindow, MapsTheMouseToThePenThroughTheScale)
{
    for (int32_t rotation : {1, 3}) {
        WindowRun run;
        run.app.rotation = rotation;
        run.app.steps = {
            [] {
                PushMouse(SDL_MOUSEBUTTONDOWN, 21, 41);
                PushMouse(SDL_MOUSEMOTION, 101, 61);
                PushMouse(SDL_MOUSEMOTION, 900, 61);   // off the picture: clamped to the edge
                PushMouse(SDL_MOUSEBUTTONUP, 900, 61);
            },
            [] {
                PushMouse(SDL_MOUSEBUTTONDOWN, 700, 300);   // outside the picture: dropped with its release
                PushMouse(SDL_MOUSEMOTION, 10, 10);
                PushMouse(SDL_MOUSEBUTTONUP, 10, 10);
            },
            [] {
                PushMouse(SDL_MOUSEBUTTONDOWN, 639, 479, 2);   // a double click: double, then down
                PushMouse(SDL_MOUSEBUTTONUP, 639, 479, 2);
            },
            [] {},
        };
        EXPECT_EQ(run.app.AppRun(), 0);
        Log expected = {"pen-down 10 20", "pen-move 50 30", "pen-move 319 30", "pen-up 319 30",
                        "pen-double 319 239", "pen-down 319 239", "pen-up 319 239"};
        EXPECT_EQ(run.app.log, expected) << "rotation " << rotation;
        EXPECT_NE(run.app.window, nullptr);
    }
}

TEST(KitWindow, ClockKeysSetTheRealClockRate)
{
    WindowRun run;
    std::vector<uint32_t> rates;
    auto rate = [&rates] { rates.push_back(KitClockGetRate()); };
    run.app.steps = {
        [&] { rate(); PushKey(SDL_KEYDOWN, SDLK_v); },
        [&] { rate(); PushKey(SDL_KEYUP, SDLK_v); },
        [&] { rate(); PushKey(SDL_KEYDOWN, SDLK_c); },
        [&] { rate(); PushKey(SDL_KEYUP, SDLK_c); PushKey(SDL_KEYUP, SDLK_x); },   // X was never pressed
        [&] { rate(); },
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(rates, (std::vector<uint32_t>{1000, 2500, 1000, 400, 1000}));
    EXPECT_EQ(run.app.log, (Log{"key-down V", "key-up V", "key-down C", "key-up C"}));
    EXPECT_EQ(KitClockGetRate(), 1000u);
}

TEST(KitWindow, TheRealClockKeepsCountingIntoTheRun)
{
    // A timer the program starts before the loop (the engine's) counts on: the
    // clock neither restarts nor goes back when the window opens.
    KitClockStart(KitClockSource::Real);
    while (KitClockCount() < 20000) {
    }
    const uint64_t before = KitClockCount();
    const auto start = std::chrono::steady_clock::now();
    uint64_t atFrame = 0, passed = 0;
    WindowRun run;
    run.app.steps = {[&] {
        // Real time measured inside the clock's readings: the clock moved at least this much.
        passed = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start).count());
        atFrame = KitClockCount();
    }};
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_GE(atFrame + 1000, before + passed);
}

TEST(KitWindow, FocusLossSuspendsUntilFocusReturns)
{
    WindowRun run;
    int framesWhileSuspended = 0;
    bool suspended = false;
    // Both ways back are pushed while suspended: only the one that undoes the
    // cause resumes (focus regained while minimised is still inactive).
    run.app.onSuspend = [&] {
        suspended = true;
        PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        PushWindow(SDL_WINDOWEVENT_RESTORED);
    };
    auto frame = [&] { framesWhileSuspended += suspended && run.app.log.back() != "resume"; };
    run.app.steps = {
        [&] { PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); },
        [&] { frame(); PushWindow(SDL_WINDOWEVENT_MINIMIZED); },
        [&] { frame(); },
        [] {},
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"suspend", "resume", "suspend", "resume"}));
    EXPECT_EQ(framesWhileSuspended, 0);
}

TEST(KitWindow, DeactivationLiftsAPenThatIsDown)
{
    WindowRun run;
    run.app.onSuspend = [] { PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); };
    run.app.steps = {
        [] { PushMouse(SDL_MOUSEBUTTONDOWN, 21, 41); PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); },
        [] { PushMouse(SDL_MOUSEMOTION, 101, 61); PushMouse(SDL_MOUSEBUTTONDOWN, 61, 81); },
        [] {},
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    // The motion after the release belongs to no press; the next press is a new one.
    EXPECT_EQ(run.app.log, (Log{"pen-down 10 20", "pen-up 10 20", "suspend", "resume", "pen-down 30 40"}));
}

TEST(KitWindow, InputClearEventsDropsWhatArrivedDuringALoad)
{
    WindowRun run;
    run.app.steps = {
        [] {
            PushKey(SDL_KEYDOWN, SDLK_a);   // delivered before the next frame
        },
        [] {
            // A long load: the player taps and presses keys, then the game clears them.
            PushMouse(SDL_MOUSEBUTTONDOWN, 20, 20);
            PushKey(SDL_KEYDOWN, SDLK_b);
            PushKey(SDL_KEYUP, SDLK_a);
            PushMouse(SDL_MOUSEBUTTONUP, 20, 20);
            InputClearEvents();
        },
        [] {},
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"key-down A", "key-up A"}));
}

TEST(KitWindow, FullscreenLetterboxesThePictureAndPenPositionsFollow)
{
    WindowRun run;
    run.launch.options.scale = 0;
    run.launch.options.fullscreen = true;
    int windowWidth = 0, windowHeight = 0;
    run.app.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_a); PushKey(SDL_KEYUP, SDLK_a); },   // a first message brings the window handle
        [&] {
            SDL_GetWindowSize(static_cast<SDL_Window*>(run.app.window), &windowWidth, &windowHeight);
        },
        [&] {
            // The picture at the largest integer scale, centred: window position
            // (offset + scale * 10, offset + scale * 20) is screen pixel (10, 20).
            int scale = std::min(windowWidth / 320, windowHeight / 240);
            int left = (windowWidth - 320 * scale) / 2, top = (windowHeight - 240 * scale) / 2;
            PushMouse(SDL_MOUSEBUTTONDOWN, left + scale * 10, top + scale * 20);
            PushMouse(SDL_MOUSEBUTTONUP, left + scale * 10, top + scale * 20);
            if (left > 0)
                PushMouse(SDL_MOUSEBUTTONDOWN, left - 1, top + 5);   // on the black bar: dropped
        },
        [] {},
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"key-down A", "key-up A", "pen-down 10 20", "pen-up 10 20"}));
    EXPECT_GE(windowWidth, 320);
}

TEST(KitWindow, KitKeysToggleFullscreenAndWriteScreenshots)
{
    std::string directory = Scratch() / "window_test_shots";
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    std::filesystem::create_directories(directory);
    std::string previous = std::filesystem::current_path().string();
    std::filesystem::current_path(directory);

    WindowRun run;
    Uint32 flagsAfterF11 = 0, flagsAfterSecondF11 = 0;
    auto window = [&run] { return static_cast<SDL_Window*>(run.app.window); };
    run.app.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_a); PushKey(SDL_KEYUP, SDLK_a); },   // a first message brings the window handle
        [] { PushKey(SDL_KEYDOWN, SDLK_F11); PushKey(SDL_KEYUP, SDLK_F11); },
        [&] {
            flagsAfterF11 = SDL_GetWindowFlags(window());
            SDL_Event altEnter = {};
            altEnter.type = SDL_KEYDOWN;
            altEnter.key.keysym.sym = SDLK_RETURN;
            altEnter.key.keysym.mod = KMOD_LALT;
            SDL_PushEvent(&altEnter);
            altEnter.type = SDL_KEYUP;
            SDL_PushEvent(&altEnter);
        },
        [&] {
            flagsAfterSecondF11 = SDL_GetWindowFlags(window());
            PushKey(SDL_KEYDOWN, SDLK_F12);   // writes the frame presented just before
        },
        [] {},
    };
    testing::internal::CaptureStderr();
    int status = run.app.AppRun();
    std::string message = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(previous);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.app.log, (Log{"key-down A", "key-up A"}));   // the kit's own keys stay with the kit
    EXPECT_TRUE(flagsAfterF11 & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_FALSE(flagsAfterSecondF11 & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_NE(message.find("korvane2-001.png"), std::string::npos) << message;

    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (directory + "/korvane2-001.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    png_image_free(&image);
    // F12 is seen before frame 5, so the shot is frame 4 (index 3), which drew
    // pixel i of row 0 as 3 * 997 + i.
    uint16_t pixel = 3 * 997;
    EXPECT_EQ(rgb[0], uint8_t(((pixel >> 11) << 3) | ((pixel >> 11) >> 2)));
    EXPECT_EQ(rgb[1], uint8_t((((pixel >> 5) & 63) << 2) | (((pixel >> 5) & 63) >> 4)));
    EXPECT_EQ(rgb[2], uint8_t(((pixel & 31) << 3) | ((pixel & 31) >> 2)));
}

} // namespace

namespace {

TEST(KitWindow, F2TogglesTheAuthorsViewAndIsNotDelivered)
{
    KitSetOverlayEnabled(false);
    WindowRun run;
    std::vector<bool> shown;
    run.app.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_F2); PushKey(SDL_KEYUP, SDLK_F2); },
        [&] { shown.push_back(KitOverlayEnabled()); PushKey(SDL_KEYDOWN, SDLK_F2); PushKey(SDL_KEYUP, SDLK_F2); },
        [&] { shown.push_back(KitOverlayEnabled()); },
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(run.app.log, Log{});
}

} // namespace
