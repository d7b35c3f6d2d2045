// The SDL window driver under SDL's dummy video driver (set by ctest): it
// opens, presents (only pictures that changed), closes, turns SDL's mouse, key
// and window events into the kit's pen, key and suspend events, writes F12's
// screenshots and keeps its size and full screen between runs.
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
#include "kit/screenshot.h"
#include "platform/kit/kit_apps.h"
#include "platform/kit/sdl_events.h"
#include "support/scoped_env.h"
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

// The names in a directory, sorted.
std::vector<std::string> Names(const std::string& directory)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsScreenshotName(const std::string& name)
{
    // korvane2-YYYYMMDD-HHMMSS-NNN.png
    if (name.size() != 32 || name.compare(0, 9, "korvane2-") != 0 || name.compare(28, 4, ".png") != 0)
        return false;
    for (size_t i : {9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 18u, 19u, 20u, 21u, 22u, 23u, 25u, 26u, 27u})
        if (name[i] < '0' || name[i] > '9')
            return false;
    return name[17] == '-' && name[24] == '-';
}

TEST(KitWindow, KitKeysToggleFullscreenAndWriteScreenshotsThatNeverReplaceOneAnother)
{
    const std::string directory = Scratch() / "window_test_shots/screenshots/";
    std::error_code ignored;
    std::filesystem::remove_all(Scratch() / "window_test_shots", ignored);
    KitSetScreenshotDirectory(Scratch() / "window_test_shots", "screenshots");   // both made when missing

    WindowRun run;
    Uint32 flagsAfterF11 = 0, flagsAfterSecondF11 = 0;
    auto window = [&run] { return static_cast<SDL_Window*>(run.app.window); };
    run.app.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_a); PushKey(SDL_KEYUP, SDLK_a); },   // a first message brings the window handle
        [] { PushKey(SDL_KEYDOWN, SDLK_F11); PushKey(SDL_KEYUP, SDLK_F11); },
        [&] {
            flagsAfterF11 = SDL_GetWindowFlags(window());
            sdl_events::PushAltEnter();
        },
        [&] {
            flagsAfterSecondF11 = SDL_GetWindowFlags(window());
            PushKey(SDL_KEYDOWN, SDLK_F12);   // writes the frame presented just before
            PushKey(SDL_KEYUP, SDLK_F12);
        },
        [] { PushKey(SDL_KEYDOWN, SDLK_F12); },   // another shot, under a name of its own
        [] {},
    };
    testing::internal::CaptureStderr();
    int status = run.app.AppRun();
    std::string message = testing::internal::GetCapturedStderr();
    KitResetScreenshotDirectory();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run.app.log, (Log{"key-down A", "key-up A"}));   // the kit's own keys stay with the kit
    EXPECT_TRUE(flagsAfterF11 & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_FALSE(flagsAfterSecondF11 & SDL_WINDOW_FULLSCREEN_DESKTOP);

    std::vector<std::string> shots = Names(directory);
    ASSERT_EQ(shots.size(), 2u) << message;
    // F12 is seen before frames 5 and 6, so the shots are frames 4 and 5
    // (indices 3 and 4), which drew pixel i of row 0 as index * 997 + i.
    for (size_t shot = 0; shot < 2; ++shot) {
        EXPECT_TRUE(IsScreenshotName(shots[shot])) << shots[shot];
        EXPECT_NE(message.find("korvane2: screenshot written to " + directory + shots[shot]), std::string::npos)
            << message;
        std::vector<uint16_t> pixels = PngPixels(directory + shots[shot]);
        ASSERT_EQ(pixels.size(), 320u * 240u);
        EXPECT_EQ(pixels[0], uint16_t((3 + shot) * 997)) << shots[shot];
    }
}

// How many pictures the window has put on the screen: SDL's dummy video driver,
// asked to, saves each one it is given as a BMP in the working directory.
class ShownPictures {
public:
    ShownPictures() : m_save("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1")
    {
        m_previous = std::filesystem::current_path().string();
        std::filesystem::current_path(m_dir.Path());
    }
    ~ShownPictures() { std::filesystem::current_path(m_previous); }
    size_t Count() const { return Names(m_dir.Path()).size(); }
    // The RGB of a pixel of the last picture shown.
    uint32_t LastPixel(int x, int y) const
    {
        std::vector<std::string> names = Names(m_dir.Path());
        SDL_Surface* bmp = names.empty() ? nullptr : SDL_LoadBMP((m_dir / names.back()).c_str());
        if (!bmp)
            return 0xFFFFFFFFu;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(bmp);
        uint32_t pixel = static_cast<const uint32_t*>(rgb->pixels)[size_t(y) * size_t(rgb->pitch / 4) + size_t(x)];
        SDL_FreeSurface(rgb);
        return pixel & 0xFFFFFF;
    }

private:
    TempDir m_dir;
    ScopedEnv m_save;
    std::string m_previous;
};

TEST(KitWindow, ShowsAPictureOnlyWhenItChangedOrTheWindowNeedsIt)
{
    ShownPictures shown;
    WindowRun run;
    KitSetOverlayEnabled(false);
    // Frame 1 black, frames 2 to 6 one picture, another from frame 7 on. Step
    // n counts what frame n showed itself (the app presents during its frame)
    // and what the loop showed after frame n - 1.
    run.app.shades = {0, 0x1111, 0x1111, 0x1111, 0x1111, 0x1111, 0x2222};
    std::vector<size_t> counts;
    auto count = [&] { counts.push_back(shown.Count()); };
    run.app.steps = {
        count,
        count,
        count,
        count,
        count,
        count,
        [&] { count(); PushWindow(SDL_WINDOWEVENT_EXPOSED); },         // the window asks to be drawn
        [&] { count(); PushKey(SDL_KEYDOWN, SDLK_F2); PushKey(SDL_KEYUP, SDLK_F2); },
        count,
        count,
        [&] { count(); PushKey(SDL_KEYDOWN, SDLK_F2); PushKey(SDL_KEYUP, SDLK_F2); },
        count,
        count,
    };
    EXPECT_EQ(run.app.AppRun(), 0);
    KitSetOverlayEnabled(false);
    ASSERT_EQ(counts.size(), 13u);
    std::vector<size_t> added;
    for (size_t i = 1; i < counts.size(); ++i)
        added.push_back(counts[i] - counts[i - 1]);
    // Frame 2: the new picture; 3 to 6: nothing; 7: the next picture; 8: the
    // exposed window drawn again; 9 to 12: the author's view, whose graph
    // changes with every present (two a frame); 12 also shows the picture
    // without the graph once more; 13: nothing.
    EXPECT_EQ(added, (std::vector<size_t>{1, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0})) << "frames 2..13";
}

TEST(KitWindow, TheFrameTimeGraphIsTheWindowsAlone)
{
    const std::string directory = Scratch() / "window_test_graph/";
    std::error_code ignored;
    std::filesystem::remove_all(directory, ignored);
    KitSetScreenshotDirectory(directory, "");
    ShownPictures shown;
    WindowRun run;
    KitSetOverlayEnabled(true);
    uint32_t graphCorner = 0;
    run.app.shades = {0};   // row 0 black, the rest black as the back buffer starts
    run.app.steps = {
        [] {},
        [&] { graphCorner = shown.LastPixel(2 * 280, 2 * 3); PushKey(SDL_KEYDOWN, SDLK_F12); },
        [] {},
    };
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.app.AppRun(), 0);
    testing::internal::GetCapturedStderr();
    KitSetOverlayEnabled(false);
    KitResetScreenshotDirectory();
    // The window showed the graph over the black picture (its line of a 60th
    // of a second, a grey over black, along screen row 3)...
    EXPECT_NE(graphCorner, 0u);
    // ...and the screenshot is the picture the loop presented, without it.
    std::vector<std::string> shots = Names(directory);
    ASSERT_EQ(shots.size(), 1u);
    std::vector<uint16_t> pixels = PngPixels(directory + shots[0]);
    ASSERT_EQ(pixels.size(), 320u * 240u);
    for (uint16_t pixel : pixels)
        ASSERT_EQ(pixel, 0);
}

} // namespace

namespace {

// The window's size and full screen, kept in window.ini between runs. SDL's
// dummy desktop is 1024 x 768, where the largest whole scale is 3.
TEST(KitWindow, OpensAsTheLastWindowClosedAndKeepsWhatThePlayerChanged)
{
    struct Case {
        const char* what;
        const char* file;              // window.ini before the run; null: none
        int32_t scale;                 // --scale; 0: none
        bool fullscreen;               // --fullscreen
        bool resize;                   // the player makes the window 800 x 600
        bool toggle;                   // F11, once
        int openWidth, openHeight;     // the window's size when it opens
        bool openFullscreen;
        int ownWidth, ownHeight;       // its size after leaving the full screen
        const char* after;             // window.ini after the run
    } cases[] = {
        {"the first run fits the desktop", nullptr, 0, false, false, false, 960, 720, false, 960, 720,
         "Scale = 3\nWidth = 960\nHeight = 720\nFullscreen = 0\n"},
        {"the kept size; resized, then full screen", "Width = 700\nHeight = 500\n", 0, false, true, true, 700, 500,
         false, 800, 600, "Scale = 2\nWidth = 800\nHeight = 600\nFullscreen = 1\n"},
        {"kept full screen; F11 gives the window its own size", "Scale=2\nWidth=700\nHeight=500\nFullscreen=1\n", 0,
         false, false, true, 1024, 768, true, 700, 500, "Scale = 2\nWidth = 700\nHeight = 500\nFullscreen = 0\n"},
        {"--scale asks for a window of that size", "Width = 700\nHeight = 500\nFullscreen = 1\n", 1, false, false,
         false, 320, 240, false, 320, 240, "Scale = 1\nWidth = 320\nHeight = 240\nFullscreen = 0\n"},
        {"--fullscreen; the kept size comes back", "Width = 700\nHeight = 500\n", 0, true, false, true, 1024, 768,
         true, 700, 500, "Scale = 2\nWidth = 700\nHeight = 500\nFullscreen = 0\n"},
        {"a kept size larger than the desktop fits it", "Width = 4000\nHeight = 3000\n", 0, false, false, false,
         960, 720, false, 960, 720, "Scale = 3\nWidth = 960\nHeight = 720\nFullscreen = 0\n"},
        {"a broken file is the first run", "\x01\x02 = garbage\nWidth = wide\n", 0, false, false, false, 960, 720,
         false, 960, 720, "Scale = 3\nWidth = 960\nHeight = 720\nFullscreen = 0\n"},
    };
    const std::string heading = "# The Korvane 2 window, as it was when the game last closed.\n";
    for (const Case& c : cases) {
        TempDir config;
        ScopedEnv xdg("XDG_CONFIG_HOME", config.Path());
        if (c.file)
            config.Write("korvane2/window.ini", c.file);
        WindowRun run;
        run.launch.options.scale = c.scale;
        run.launch.options.fullscreen = c.fullscreen;
        int openWidth = 0, openHeight = 0, ownWidth = 0, ownHeight = 0;
        bool openFullscreen = false;
        auto window = [&run] { return static_cast<SDL_Window*>(run.app.window); };
        run.app.steps = {
            [] { PushKey(SDL_KEYDOWN, SDLK_a); PushKey(SDL_KEYUP, SDLK_a); },   // brings the window handle
            [&] {
                SDL_GetWindowSize(window(), &openWidth, &openHeight);
                openFullscreen = (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                if (c.resize)
                    SDL_SetWindowSize(window(), 800, 600);
            },
            [&] {
                if (c.toggle)
                    PushKey(SDL_KEYDOWN, SDLK_F11);
            },
            [&] {
                if (c.toggle && openFullscreen)
                    SDL_GetWindowSize(window(), &ownWidth, &ownHeight);
                else if (!c.toggle)
                    SDL_GetWindowSize(window(), &ownWidth, &ownHeight);
                if (c.toggle && !openFullscreen) {
                    // Into the full screen and out again shows the own size.
                    PushKey(SDL_KEYUP, SDLK_F11);
                    PushKey(SDL_KEYDOWN, SDLK_F11);
                    PushKey(SDL_KEYUP, SDLK_F11);
                }
            },
            [&] {
                if (c.toggle && !openFullscreen) {
                    SDL_GetWindowSize(window(), &ownWidth, &ownHeight);
                    PushKey(SDL_KEYDOWN, SDLK_F11);   // and into the full screen for good
                }
            },
            [] {},
        };
        EXPECT_EQ(run.app.AppRun(), 0) << c.what;
        EXPECT_EQ(openWidth, c.openWidth) << c.what;
        EXPECT_EQ(openHeight, c.openHeight) << c.what;
        EXPECT_EQ(openFullscreen, c.openFullscreen) << c.what;
        EXPECT_EQ(ownWidth, c.ownWidth) << c.what;
        EXPECT_EQ(ownHeight, c.ownHeight) << c.what;
        EXPECT_EQ(config.Read("korvane2/window.ini"), heading + c.after) << c.what;
    }
}

TEST(KitWindow, AnUnchangedWindowLeavesItsSettingsFileAlone)
{
    TempDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.Path());
    const std::string kept = "# as the player wrote it\nscale=2\nwidth=640\nheight=480\nfullscreen=0\n";
    config.Write("korvane2/window.ini", kept);
    WindowRun run;
    run.launch.options.scale = 0;
    run.app.steps = {[] {}, [] {}};
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(config.Read("korvane2/window.ini"), kept);
}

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

TEST(KitWindow, F3OpensTheConsoleWhichTakesWhatIsTyped)
{
    // While it is open SDL's text input runs and what is typed is the
    // console's; keys pressed meanwhile (V, Return, Escape) reach no one, and
    // Escape closes it. Frame n runs step n, whose events the next frame's poll
    // takes.
    WindowRun run;
    std::vector<bool> typing;
    auto text = sdl_events::PushText;
    run.app.steps = {
        [] { PushKey(SDL_KEYDOWN, SDLK_F3); PushKey(SDL_KEYUP, SDLK_F3); },
        [&] { typing.push_back(SDL_IsTextInputActive()); },
        [&] {
            typing.push_back(SDL_IsTextInputActive());
            text("scene ");
            PushKey(SDL_KEYDOWN, SDLK_v);
            PushKey(SDL_KEYUP, SDLK_v);
            text("10200");
            PushKey(SDL_KEYDOWN, SDLK_RETURN);
            PushKey(SDL_KEYUP, SDLK_RETURN);
        },
        [] { PushKey(SDL_KEYDOWN, SDLK_ESCAPE); PushKey(SDL_KEYUP, SDLK_ESCAPE); },
        [&] { PushKey(SDL_KEYDOWN, SDLK_b); PushKey(SDL_KEYUP, SDLK_b); },
        [&] { typing.push_back(SDL_IsTextInputActive()); },
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "done\n");
    EXPECT_EQ(run.app.log, (Log{"console scene 10200", "key-down B", "key-up B"}));
    EXPECT_EQ(typing, (std::vector<bool>{false, true, false}));
}

} // namespace
