// Playing the window with a game controller (SDL's virtual joystick, mapped by
// SDL's game-controller layer) and with the keyboard: the pointer moves on the
// kit's clock, taps and drags where it stands, the controller's buttons give
// Escape and Tab, controllers come and go during the run, and a window that
// loses its focus lets go of what they held. The windows record (--record at
// 20 ms a frame), so their clock is exact: 50 frames are a second.
#include <gtest/gtest.h>
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/keys.h"
#include "platform/kit/kit_apps.h"
#include "platform/kit/sdl_events.h"
#include "support/temp_dir.h"

namespace {

using sdl_events::PushKey;
using sdl_events::PushMouse;
using sdl_events::PushWindow;
using sdl_events::VirtualPad;

// A window whose steps may also act on the pad; it logs what the kit delivers
// and takes its focus back when it is suspended (no frames run meanwhile).
struct PadRun {
    TempDir dir;
    KitLaunchConfig launch;
    WindowApp app{launch};
    PadRun()
    {
        app.onSuspend = [] { PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED); };
        launch.title = "kit controller test";
        launch.options.scale = 2;      // window pixel = 2 x screen pixel
        launch.options.frameMs = 20;
        launch.options.record = dir / "play.txt";
    }
    std::string Recording() const { return dir.Read("play.txt"); }
};

using Log = std::vector<std::string>;

// n steps that do nothing.
void Idle(std::vector<std::function<void()>>* steps, size_t n)
{
    steps->insert(steps->end(), n, [] {});
}

TEST(KitWindowController, TheStickMovesThePointer160PixelsASecondAndATapsWhereItStands)
{
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    PadRun run;
    auto& steps = run.app.steps;
    steps.push_back([] { PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200); PushMouse(SDL_MOUSEBUTTONUP, 100, 200); });
    steps.push_back([&] { pad.Stick(32767, 0); });      // full tilt from frame 3 on
    Idle(&steps, 49);
    steps.push_back([&] { pad.Stick(0, 0); });          // frame 52, the 50th of the tilt
    steps.push_back([&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); });
    steps.push_back([&] { pad.Button(SDL_CONTROLLER_BUTTON_A, false); });
    steps.push_back([] {});
    ASSERT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"pen-down 50 100", "pen-up 50 100", "pen-down 210 100", "pen-up 210 100"}));
    // The recording holds the controller's input, not the taps it made.
    std::string recording = run.Recording();
    EXPECT_NE(recording.find("\nstick 32767 0\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nstick 0 0\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("\nbutton A down\n"), std::string::npos) << recording;
    EXPECT_EQ(recording.find("\ndown 210 100\n"), std::string::npos) << recording;
    // A stick line only when the stick moved, not one every frame it was held.
    size_t stickLines = 0;
    for (size_t at = recording.find("\nstick "); at != std::string::npos; at = recording.find("\nstick ", at + 1))
        ++stickLines;
    EXPECT_EQ(stickLines, 2u) << recording;
}

TEST(KitWindowController, APluggedInPadDragsAndItsButtonsAreEscapeAndTab)
{
    PadRun run;
    std::unique_ptr<VirtualPad> pad;
    auto& steps = run.app.steps;
    steps.push_back([] {});
    steps.push_back([&] { pad.reset(new VirtualPad()); });                        // plugged in while playing
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_A, true); });        // shows the pointer
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_A, false); });
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_A, true); });        // presses at the centre
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); });
    Idle(&steps, 4);
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); });   // five frames of it
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_B, true); });
    steps.push_back([&] {
        pad->Button(SDL_CONTROLLER_BUTTON_B, false);
        pad->Button(SDL_CONTROLLER_BUTTON_START, true);
    });
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_START, false); });
    steps.push_back([&] { pad->Button(SDL_CONTROLLER_BUTTON_Y, true); });
    steps.push_back([&] { pad->Unplug(); });    // pulled out with A and Y held
    steps.push_back([] {});
    ASSERT_EQ(run.app.AppRun(), 0);
    pad.reset();
    EXPECT_EQ(run.app.log, (Log{"pen-down 160 120", "pen-move 163 120", "pen-move 166 120", "pen-move 170 120",
                                "pen-move 173 120", "pen-move 176 120", "key-down ESCAPE", "key-up ESCAPE",
                                "key-down ESCAPE", "key-up ESCAPE", "key-down TAB", "pen-up 176 120",
                                "key-up TAB"}))
        << run.Recording();
}

TEST(KitWindowController, ALostFocusLetsGoOfThePad)
{
    VirtualPad pad;
    PadRun run;
    run.app.steps = {
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); },       // shows
        [&] { pad.Button(SDL_CONTROLLER_BUTTON_A, false); },
        [&] {
            pad.Button(SDL_CONTROLLER_BUTTON_A, true);
            pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
            pad.Stick(32767, 0);
        },
        [] { PushWindow(SDL_WINDOWEVENT_FOCUS_LOST); },
        [] {},
        [] {},
    };
    ASSERT_EQ(run.app.AppRun(), 0);
    // The stick was centred too: the pointer moved on the one frame it was tilted only.
    EXPECT_EQ(run.app.log, (Log{"pen-down 160 120", "key-down TAB", "pen-move 163 120", "pen-up 163 120",
                                "key-up TAB", "suspend", "resume"}))
        << run.Recording();
}

TEST(KitWindowController, TheArrowKeysMoveThePointerAndSpaceOrReturnTap)
{
    PadRun run;
    auto& steps = run.app.steps;
    steps.push_back([] { PushKey(SDL_KEYDOWN, SDLK_RIGHT); });
    Idle(&steps, 9);
    steps.push_back([] { PushKey(SDL_KEYUP, SDLK_RIGHT); });                   // ten frames: 32 pixels
    steps.push_back([] { PushKey(SDL_KEYDOWN, SDLK_RETURN); PushKey(SDL_KEYUP, SDLK_RETURN); });
    steps.push_back([] { sdl_events::PushAltEnter(); });                       // the full screen, no tap
    steps.push_back([] { PushKey(SDL_KEYDOWN, SDLK_SPACE); PushKey(SDL_KEYUP, SDLK_SPACE); });
    steps.push_back([] {});
    ASSERT_EQ(run.app.AppRun(), 0);
    EXPECT_EQ(run.app.log, (Log{"key-down RIGHT", "key-up RIGHT", "pen-down 192 120", "key-down RETURN",
                                "pen-up 192 120", "key-up RETURN", "pen-down 192 120", "key-down SPACE",
                                "pen-up 192 120", "key-up SPACE"}));
}

} // namespace
