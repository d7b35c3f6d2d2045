// The pointer the controller and the arrow keys move (kit/pointer.h), in the
// kit's loop, driven by headless scripts: it moves on the kit's clock, taps and
// drags where it stands, gives Escape and Tab for the controller's buttons and
// makes way for the mouse; and it is drawn on what is presented, never into the
// application's back buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/keys.h"
#include "kit/screenshot.h"
#include "platform/kit/kit_apps.h"
#include "support/temp_dir.h"

namespace {

// Logs the events it receives; paints its back buffer once, on the first
// frame, so that anything drawn into it would stay there.
class PointerApp : public LogApp {
public:
    explicit PointerApp(KitLaunchConfig& launch) : LogApp(launch) {}

    int clearInputAtFrame = 0;       // calls InputClearEvents during that frame (0: never)
    std::vector<uint16_t> lastBackBuffer;

    int OnFrame(KitDisplay* display, uint32_t) override
    {
        ++m_frame;
        KitSurface& back = display->backBuffer;
        if (m_frame == 1)
            for (int32_t i = 0; i < back.pitch * back.height; ++i)
                back.pixels[i] = 0x4208;   // dark grey
        lastBackBuffer.assign(back.pixels, back.pixels + size_t(back.pitch) * size_t(back.height));
        if (m_frame == clearInputAtFrame)
            InputClearEvents();
        return 0;
    }

private:
    int m_frame = 0;
};

using Log = std::vector<std::string>;

struct PointerRun {
    TempDir dir;
    KitLaunchConfig launch;
    PointerApp app{launch};

    // Runs the script headless at 20 ms a frame: 50 frames are a second.
    int Run(const std::string& script, const std::string& screenshot = "")
    {
        dir.Write("play.txt", script);
        launch.options.headless = true;
        launch.options.frameMs = 20;
        launch.options.script = dir / "play.txt";
        if (!screenshot.empty())
            launch.options.screenshot = dir / screenshot;
        return app.AppRun();
    }
};

TEST(KitPointer, MovesTapsAndDragsAsTheControllerAndTheKeysSay)
{
    struct Case {
        const char* what;
        const char* script;
        Log expected;
    } cases[] = {
        {"a second of the stick at full tilt moves it 160 pixels, from where the pen was",
         "tap 50 100\n"
         "stick 32767 0\nwait 50\nstick 0 0\n"
         "button A down\nwait 1\nbutton A up\nwait 1\n",
         {"pen-down 50 100", "pen-up 50 100", "pen-down 210 100", "pen-up 210 100"}},
        {"the stick at half tilt beyond its dead zone goes half as fast",
         "tap 50 100\n"
         "stick 0 -19000\nwait 50\nstick 0 0\n"   // (19000 - 8000) / (30000 - 8000) = 1/2
         "button A down\nbutton A up\nwait 1\n",
         {"pen-down 50 100", "pen-up 50 100", "pen-down 50 20", "pen-up 50 20"}},
        {"inside the dead zone it neither moves nor shows; the first tap only shows it",
         "stick 7999 0\nwait 50\n"
         "button A down\nbutton A up\nwait 1\n"
         "button A down\nbutton A up\nwait 1\n",
         {"pen-down 160 120", "pen-up 160 120"}},
        {"two arrow keys go diagonally as fast as one; Space taps",
         "key RIGHT down\nkey DOWN down\nwait 50\nkey RIGHT up\nkey DOWN up\n"
         "key SPACE down\nwait 1\nkey SPACE up\nwait 1\n",
         // 160 / sqrt(2) = 113.1 pixels each way from the centre (160.5, 120.5).
         {"key-down RIGHT", "key-down DOWN", "key-up RIGHT", "key-up DOWN", "pen-down 273 233", "key-down SPACE",
          "pen-up 273 233", "key-up SPACE"}},
        {"the pad moves it; A held drags, one pen move a frame, and Return does nothing meanwhile",
         "button PAD_LEFT down\nwait 1\nbutton PAD_LEFT up\n"      // shown, 3.2 pixels left
         "button A down\nwait 1\n"
         "button PAD_RIGHT down\nkey RETURN down\nwait 3\nbutton PAD_RIGHT up\nkey RETURN up\n"
         "button A up\nwait 1\n",
         {"pen-down 157 120", "key-down RETURN", "pen-move 160 120", "pen-move 163 120", "pen-move 166 120",
          "key-up RETURN", "pen-up 166 120"}},
        {"it stops at the screen's edges",
         "stick -32768 -32768\nwait 200\nbutton A down\nbutton A up\nwait 1\n"
         "stick 32767 32767\nwait 200\nbutton A down\nbutton A up\nwait 1\n",
         {"pen-down 0 0", "pen-up 0 0", "pen-down 319 239", "pen-up 319 239"}},
        {"a mouse press ends its press and hides it; while the mouse holds the pen, A does nothing",
         "key LEFT down\nwait 1\nkey LEFT up\n"
         "button A down\nwait 1\n"
         "down 10 10\nwait 1\n"
         "button A up\nbutton A down\nbutton A up\nwait 1\n"     // hidden: this press shows it
         "button A down\nbutton A up\nwait 1\n"                  // the mouse still holds the pen
         "up 12 12\nwait 1\n"
         "button A down\nbutton A up\nwait 1\n",                 // where the pen was released
         {"key-down LEFT", "key-up LEFT", "pen-down 157 120", "pen-up 157 120", "pen-down 10 10",
          "pen-up 12 12", "pen-down 12 12", "pen-up 12 12"}},
        {"B and Start are Escape and Y is Tab, held with the keyboard's own",
         "button B down\nkey ESCAPE down\nbutton B up\nwait 1\nkey ESCAPE up\n"
         "button START down\nwait 1\nbutton START up\n"
         "key TAB down\nbutton Y down\nkey TAB up\nwait 1\nbutton Y up\n"
         "button X down\nbutton BACK down\nwait 1\n",
         {"key-down ESCAPE", "key-up ESCAPE", "key-down ESCAPE", "key-up ESCAPE", "key-down TAB", "key-up TAB"}},
    };
    for (const Case& c : cases) {
        PointerRun run;
        ASSERT_EQ(run.Run(c.script), 0) << c.what;
        EXPECT_EQ(run.app.log, c.expected) << c.what;
    }
}

TEST(KitPointer, APressInProgressIsForgottenWhenInputIsCleared)
{
    PointerRun run;
    run.app.clearInputAtFrame = 3;
    // Shown on frame 1, pressed before frame 2; frame 3 clears input (a long
    // load): the release makes nothing, and the next press is a new one.
    ASSERT_EQ(run.Run("button A down\nbutton A up\nwait 1\nbutton A down\nwait 3\nbutton A up\nwait 1\n"
                      "button A down\nbutton A up\nwait 1\n"),
              0);
    EXPECT_EQ(run.app.log, (Log{"pen-down 160 120", "pen-down 160 120", "pen-up 160 120"}));
}

TEST(KitPointer, IsDrawnOverThePresentedPictureOnly)
{
    PointerRun run;
    // Shown at the centre, then 32 pixels to the right and pressed there.
    ASSERT_EQ(run.Run("button A down\nbutton A up\nwait 1\nshot " + run.dir / "first.png" + "\n"
                      "stick 32767 0\nwait 10\nstick 0 0\nbutton A down\nwait 1\n",
                      "last.png"),
              0);
    const uint16_t grey = 0x4208, black = KitColorTo565(0x000000), white = KitColorTo565(0xFFFFFF),
                   yellow = KitColorTo565(0x00FFFF);
    struct Pixel {
        const char* shot;
        int32_t x, y;
        uint16_t expected;
    } pixels[] = {
        {"first.png", 160, 120, black},     // the tip
        {"first.png", 161, 122, white},     // the fill
        {"first.png", 163, 120, grey},      // beside the arrow
        {"last.png", 160, 120, grey},       // where it was: nothing left behind
        {"last.png", 192, 120, black},
        {"last.png", 193, 123, yellow},     // pressing
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(PngPixels(run.dir / p.shot).at(size_t(p.y) * 320 + size_t(p.x)), p.expected)
            << p.shot << " " << p.x << " " << p.y;
    // The application's own picture holds no pointer.
    for (uint16_t pixel : run.app.lastBackBuffer)
        ASSERT_EQ(pixel, grey);
}

} // namespace
