// QeRendererKit under the kit's headless driver: what it configures, what it
// forwards to the game listener and when, and its image slots.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/image.h"
#include "kit/keys.h"
#include "kit/main.h"
#include "kit/path.h"
#include "support/temp_dir.h"
#include "qecore/qecore.h"
#include "qerendererkit/qegamelistener.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// Tests the renderer in two ways. In the first, RunRenderer writes a script into a temporary data
// directory and hands KitMain a factory, which publishes the renderer in g_renderer and runs it;
// the listener reads that pointer during its callbacks and keeps copies, since the pointer is null
// again by the time a test checks them. In the second, a fixture builds a renderer that never
// runs, gives it a back buffer of its own and calls the image and shape methods directly, then
// looks at return values and pixels.
QeRendererKit* g_renderer = nullptr;

// Writes down every call with the pen position the renderer reports at that moment.
class RecordingListener : public QeGameListener {
public:
    struct Call {
        std::string what;
        int32_t penX, penY;
        uint32_t elapsedMs;
    };

    // Copies what the tests need while the renderer and QeCore exist; both are out of reach once
    // RunRenderer returns.
    void GameStartup() override
    {
        Record("startup");
        KitDisplay* display = g_renderer->Display();
        rotation = display ? display->rotation : 0;
        backWidth = g_renderer->backWidth;
        backHeight = g_renderer->backHeight;
        basePath = KitNarrow(QeCore::Instance()->BasePath());
    }
    void GameFrame(uint32_t elapsedMs) override { Record("frame", elapsedMs); }
    void GameExit() override { Record("exit"); }
    void GamePenUp() override { Record("up"); }
    void GamePenDown() override { Record("down"); }
    void GamePenMove() override { Record("move"); }
    // Adds one entry to keys and one to tabHeld for each press, so equal indices in the two belong
    // to the same press.
    void GameKeyDown(uint32_t key) override
    {
        Record("key");
        keys.push_back(key);
        tabHeld.push_back(g_renderer->keyFlags[QE_KEY_TAB]);
    }
    int OnSuspend() override
    {
        Record("suspend");
        return 0;
    }
    int OnResume() override
    {
        Record("resume");
        return 0;
    }
    intptr_t OnWindowMessage(void*, uint32_t message, uintptr_t, intptr_t) override
    {
        if (message == KIT_MSG_PEN_DOWN)
            ++penDownMessages;
        return 0;
    }

    // The calls other than frames and window messages, in order.
    std::vector<std::string> Events() const
    {
        // Frames are left out so that the expected list doesn't depend on how many of them the
        // waits produce.
        std::vector<std::string> out;
        for (const Call& call : calls)
            if (call.what != "frame")
                out.push_back(call.what);
        return out;
    }

    std::vector<Call> calls;
    // Starts at 0, which is neither of the rotations the tests expect (1 and 3), so a startup that
    // never came or had no display fails the comparison.
    int32_t rotation = 0;
    int32_t backWidth = 0, backHeight = 0;
    std::string basePath;
    int penDownMessages = 0;   // window messages forwarded
    std::vector<uint32_t> keys;   // the key presses forwarded
    std::vector<uint8_t> tabHeld; // Tab's flag when each arrived

private:
    void Record(const char* what, uint32_t elapsedMs = 0)
    {
        // -1 is off the screen, so a position the renderer did not fill in stands out in the
        // record.
        int32_t x = -1, y = -1;
        g_renderer->GetPenPosition(&x, &y);
        calls.push_back(Call{what, x, y, elapsedMs});
    }
};

KitApplication* CreateRenderer(KitLaunchConfig& launch)
{
    // The pointer has to be set before Run, because the listener's callbacks go through
    // g_renderer.
    g_renderer = new QeRendererKit(launch);
    return g_renderer->Run();
}

// Runs the renderer headless on a data directory with the script; the status.
int RunRenderer(const TempDir& data, const std::string& script, RecordingListener* listener)
{
    data.MakeDir("SCENE");
    data.MakeDir("DATA");
    data.Write("script.txt", script);
    std::vector<std::string> args = {"korvane2", "--data", data.Path(), "--headless", "--script",
                                     data / "script.txt"};
    // argv points into the strings of args, so args must not change or go away until KitMain has
    // returned.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    // The closing null follows the convention of main's argv and is not counted: args.size() is 6
    // and argv[6] is null.
    argv.push_back(nullptr);
    // QeCore has to exist before KitMain, as GameStartup reads the base path from its instance.
    QeCore::Create();
    QeSetGameListener(listener);
    int status = KitMain(int(args.size()), argv.data(), CreateRenderer);
    // The listener is a local of the calling test, so it is unregistered before this function
    // returns.
    QeSetGameListener(nullptr);
    QeCore::Destroy();
    g_renderer = nullptr;
    KitSetAppDirectory("");
    return status;
}

TEST(QeRendererKitRun, ConfiguresTheScreenAndForwardsEveryEventInOrder)
{
    TempDir data;
    RecordingListener listener;
    ASSERT_EQ(RunRenderer(data,
                          "wait 1\n"
                          "down 100 50\n"
                          "move 120 60\n"
                          "up 130 70\n"
                          "wait 1\n"
                          "suspend\nwait 1\nresume\nwait 1\n",
                          &listener),
              0);
    // "down 100 50" arrives as two events, a move and then the down, which is why a move comes
    // before the press. "up 130 70" brings the up alone.
    const std::vector<std::string> expected = {"startup", "move", "down", "move",  "up",
                                               "suspend", "resume", "exit"};
    EXPECT_EQ(listener.Events(), expected);
    EXPECT_EQ(listener.backWidth, 320);
    EXPECT_EQ(listener.backHeight, 240);
    // The directory is passed without a closing slash and comes back with one.
    EXPECT_EQ(listener.basePath, data.Path() + "/");
    EXPECT_EQ(listener.penDownMessages, 1);

    // The press reaches the listener with its position already recorded.
    for (const RecordingListener::Call& call : listener.calls) {
        if (call.what == "down") {
            EXPECT_EQ(call.penX, 100);
            EXPECT_EQ(call.penY, 50);
        }
        if (call.what == "up") {
            EXPECT_EQ(call.penX, 120);   // a release moves nothing
            EXPECT_EQ(call.penY, 60);
        }
    }
}

TEST(QeRendererKitRun, VAndCAreTheClockKeys)
{
    TempDir data;
    RecordingListener listener;
    ASSERT_EQ(RunRenderer(data, "wait 1\nkey V down\nwait 2\nkey V up\nkey C down\nwait 2\nkey C up\nwait 1\n",
                          &listener),
              0);
    std::vector<uint32_t> elapsed;
    for (const RecordingListener::Call& call : listener.calls)
        if (call.what == "frame")
            elapsed.push_back(call.elapsedMs);
    // 16 ms frames; 2.5 times as fast while V is held, 0.4 times while C is (the
    // key acts from the frame after its press).
    ASSERT_GE(elapsed.size(), 6u);
    // The waits add up to 1 + 2 + 2 + 1 = 6 frames. Frame 1 is the first after V goes down and
    // still takes 16 ms; frame 2 takes 16 * 2.5 = 40. Frame 4 is the second after C goes down: 16
    // * 0.4 = 6.4, passed on as a whole 6.
    EXPECT_EQ(elapsed[1], 16u);
    EXPECT_EQ(elapsed[2], 40u);
    EXPECT_EQ(elapsed[4], 6u);
}

// Presses reach the listener with their key code, after the key flags have
// taken them; releases only clear the flags (Tab's among them).
TEST(QeRendererKitRun, KeyPressesReachTheListenerAndTabIsHeldInTheFlags)
{
    TempDir data;
    RecordingListener listener;
    ASSERT_EQ(RunRenderer(data,
                          "key TAB down\nwait 1\nkey ESCAPE down\nkey ESCAPE up\nwait 1\nkey TAB up\n"
                          "key A down\nwait 1\n",
                          &listener),
              0);
    EXPECT_EQ(listener.keys, (std::vector<uint32_t>{KIT_KEY_TAB, KIT_KEY_ESCAPE, 'A'}));
    // Tab's own press already sees the flag at 1, Escape arrives while Tab is held, and A comes
    // after Tab's release.
    EXPECT_EQ(listener.tabHeld, (std::vector<uint8_t>{1, 1, 0}));
}

TEST(QeRendererKitRun, RotationFollowsTheOptionsFile)
{
    struct Case {
        const char* options;   // null: no Options.ini
        int32_t rotation;
    };
    // Once LeftWriter is present, just the exact value 0 gives rotation 1; "00", "0x", "no" and an
    // empty value all give 3. The name matches in either case, spaces and a ; comment are dropped,
    // and the last of repeated lines wins.
    const Case cases[] = {
        {nullptr, 1},
        {"MusicVolume=3\r\n", 1},
        {"LeftWriter=0\r\n", 1},
        {"leftwriter = 0 ; right-handed\r\n", 1},
        {"LeftWriter=1\r\n", 3},
        {"LeftWriter=no\r\n", 3},
        {"LeftWriter=00\r\n", 3},
        {"LeftWriter=0x\r\n", 3},
        {"LeftWriter=\r\n", 3},
        {"LeftWriter=1\r\nLEFTWRITER=0\r\n", 1},
        {"LeftWriter=0\nLeftWriter=1\n", 3},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps one case's Options.ini from reaching the next.
        TempDir data;
        if (c.options)
            data.Write("Options.ini", c.options);
        RecordingListener listener;
        ASSERT_EQ(RunRenderer(data, "wait 1\n", &listener), 0);
        EXPECT_EQ(listener.rotation, c.rotation) << (c.options ? c.options : "(no file)");
    }
}

// A renderer outside the loop, on a directory holding a small picture.
class QeRendererKitImages : public ::testing::Test {
protected:
    void SetUp() override
    {
        KitSurface picture;
        ASSERT_EQ(SurfaceCreate(&picture, 4, 3), 0);
        ASSERT_EQ(SurfaceFillRect(&picture, nullptr, 0x0000FF), 0);
        ASSERT_EQ(SurfaceSaveBmp(&picture, (dir / "red.bmp").c_str()), 0);
        SurfaceFree(&picture);
        // The directory carries its closing slash, and is set before the renderer is built from
        // launch.
        launch.appDirectory = dir.Path() + "/";
        renderer = new QeRendererKit(launch);
        ASSERT_EQ(DisplayCreateSurface(nullptr, &screen.backBuffer, 320, 240), 0);
        renderer->display = &screen;
    }
    void TearDown() override
    {
        // The renderer goes first, while the display it points to still has its back buffer.
        delete renderer;
        SurfaceFree(&screen.backBuffer);
    }

    TempDir dir;
    KitLaunchConfig launch;
    KitDisplay screen;
    QeRendererKit* renderer = nullptr;
};

TEST_F(QeRendererKitImages, SlotsAreTakenLowestFirstAndRunOutAt512)
{
    for (int32_t i = 0; i < kQeImageSlots; ++i)
        ASSERT_EQ(renderer->LoadImage("red.bmp"), i);
    // All slots from 0 to 511 are taken here, so the load fails with -1. Freeing 7 leaves it as
    // the one free slot, and the next load must land there.
    EXPECT_EQ(renderer->LoadImage("red.bmp"), -1);
    renderer->FreeImage(7);
    EXPECT_EQ(renderer->LoadImage("red.bmp"), 7);
    // The renderer frees the images still in their slots when it goes.
}

#if defined(__SANITIZE_ADDRESS__)
#define K2_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// This check is nested because a compiler without __has_feature could not parse the call, even
// behind an && in the same condition.
#define K2_SANITIZED 1
#endif
#endif

TEST_F(QeRendererKitImages, TheRendererFreesTheImagesLeftInItsSlots)
{
#ifdef K2_SANITIZED
    GTEST_SKIP() << "the sanitizers' allocator keeps no malloc statistics; its leak check covers this";
#else
    // uordblks is the number of bytes malloc has handed out. The block below ends the renderer's
    // life before the second reading.
    const size_t before = mallinfo2().uordblks;
    {
        QeRendererKit other(launch);
        for (int32_t i = 0; i < 100; ++i)
            ASSERT_EQ(other.LoadImage("red.bmp"), i);
    }
    // The two readings are unsigned, so a drop is taken as 0 instead of wrapping to a huge number;
    // the 2048 bytes leave room for small allocations that outlive the renderer.
    const size_t after = mallinfo2().uordblks;
    // 100 surfaces with their pixels would hold well over 10 KB.
    EXPECT_LT(after > before ? after - before : 0, 2048u);
#endif
}

TEST_F(QeRendererKitImages, AnApplicationDirectoryOfAnyLengthWorks)
{
    std::string relative;
    for (int i = 0; i < 12; ++i)
        relative += "a_directory_name_of_some_length_" + std::to_string(i) + "/";
    // The relative part alone is 10 * 34 + 2 * 35 = 410 characters: 32 of text, one or two digits
    // and a slash for each folder.
    ASSERT_GT(dir.Path().size() + relative.size(), 400u);
    dir.Write(relative + "red.bmp", dir.Read("red.bmp"));
    KitLaunchConfig deep;
    deep.appDirectory = dir / relative;
    QeRendererKit other(deep);
    EXPECT_EQ(other.LoadImage("red.bmp"), 0);

    // The instance is new, so the base path read below can only come from OnDisplayReady, which
    // therefore needs QeCore created first.
    QeCore::Create();
    other.OnDisplayReady(0, &screen);
    EXPECT_EQ(KitNarrow(QeCore::Instance()->BasePath()), deep.appDirectory);
    QeCore::Destroy();
}

TEST_F(QeRendererKitImages, AMissingFileTakesNoSlot)
{
    EXPECT_EQ(renderer->LoadImage("missing.bmp"), -1);
    // Getting slot 0 shows that the failed load left it free.
    EXPECT_EQ(renderer->LoadImage("red.bmp"), 0);
}

TEST_F(QeRendererKitImages, DrawImageTakesPositionsAsUnsigned16BitValues)
{
    int32_t image = renderer->LoadImage("red.bmp");
    ASSERT_EQ(image, 0);
    const uint16_t red = KitColorTo565(0x0000FF);
    const uint16_t* pixels = screen.backBuffer.pixels;
    const int32_t pitch = screen.backBuffer.pitch;

    // The 4 x 3 picture covers x 10..13 and y 20..22, so (13, 22) is its last pixel and (13, 23)
    // lies just below it. The pitch counts pixels here, not bytes.
    renderer->DrawImage(image, 10, 20);
    EXPECT_EQ(pixels[20 * pitch + 10], red);
    EXPECT_EQ(pixels[22 * pitch + 13], red);
    EXPECT_EQ(pixels[23 * pitch + 13], 0);

    SurfaceFillRect(&screen.backBuffer, nullptr, 0);
    renderer->DrawImage(image, -10, 0);      // lands at x = 65526: nothing shows
    // Read unsigned, y is 65535, far below the screen; read as -1, the picture's lower two rows
    // would show at the top.
    renderer->DrawImage(image, 0, -1);
    renderer->DrawImage(600, 0, 0);          // no such slot
    renderer->DrawImage(1, 0, 0);            // a free slot
    renderer->FreeImage(-1);
    renderer->FreeImage(512);
    // Rows are stepped by pitch, which may be larger than the 320 pixels that are checked.
    for (int32_t i = 0; i < 320 * 240; ++i)
        ASSERT_EQ(pixels[(i / 320) * pitch + i % 320], 0) << "pixel " << i;
}

TEST_F(QeRendererKitImages, ShapesPackTheirColourRedFirst)
{
    const uint16_t* pixels = screen.backBuffer.pixels;
    const int32_t pitch = screen.backBuffer.pitch;
    renderer->DrawLine(0, 0, 9, 0, 255, 0, 0);
    EXPECT_EQ(pixels[5], KitColorTo565(0x0000FF));
    // The position is the corner of the circle's box, not its centre: with radius 3 the centre is
    // (103, 103), which would lie outside a circle centred on (100, 100).
    renderer->DrawCircle(100, 100, 3, 0, 0, 255);
    EXPECT_EQ(pixels[103 * pitch + 103], KitColorTo565(0xFF0000));
    // A route point at level (250, 100) is a circle of radius 2 whose box starts
    // at (99, 39).
    const float point[2] = {250.0f, 100.0f};
    // A box from (99, 39) with radius 2 has its centre at (101, 41) and ends before x = 104, so
    // the first pixel is drawn and the second stays clear.
    renderer->DrawPoints(point, 1);
    EXPECT_NE(pixels[41 * pitch + 101], 0);
    EXPECT_EQ(pixels[41 * pitch + 104], 0);
}

} // namespace
