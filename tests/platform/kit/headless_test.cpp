// Headless runs: the script format, its errors, and runs that are the same
// to the pixel every time.
#include <gtest/gtest.h>
#include <png.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/drivers/headless/script.h"
#include "kit/keys.h"
#include "kit/main.h"
#include "kit/path.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

// Scratch files of this program, removed with the directory when it ends.
const TempDir& Scratch()
{
    // Built on the first call and destroyed at normal program exit, so the tests share one
    // directory and files of different tests need different names.
    static const TempDir dir;
    return dir;
}

std::string TempPath(const std::string& name)
{
    return Scratch() / ("headless_test_" + name);
}

void WriteFile(const std::string& path, const std::string& text)
{
    // Opening with "wb" empties an existing file, so a name can be written again for the next
    // case.
    FILE* file = fopen(path.c_str(), "wb");
    // A fatal assertion in a helper returns from the helper alone; the calling test goes on.
    ASSERT_NE(file, nullptr) << path;
    fwrite(text.data(), 1, text.size(), file);
    fclose(file);
}

// An empty data directory that passes the kit's check.
std::string MakeDataDirectory()
{
    std::string root = TempPath("data");
    // The results of mkdir are ignored on purpose: from the second call on the directories already
    // exist, and the same root is returned.
    mkdir(root.c_str(), 0755);
    mkdir((root + "/SCENE").c_str(), 0755);
    mkdir((root + "/DATA").c_str(), 0755);
    return root;
}

TEST(KitScript, ParsesEveryCommand)
{
    const std::string text =
        "# a comment line\r\n"
        "wait 3   # frames\r\n"
        "DOWN 0 0\n"
        "move 319 239\n"
        "up 5 6\n"
        "\n"
        "tap 7 8\n"
        "key v down\n"
        "key F12 UP\n"
        "shot  out dir/frame 1.png  \n"
        "suspend\n"
        "resume\n"
        "button pad_left DOWN\n"
        "stick -32768 32767\n"
        "quit";
    std::vector<KitScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(KitScriptParse(text, "s.txt", &commands, &error)) << error;
    ASSERT_EQ(commands.size(), 13u);
    EXPECT_EQ(commands[0].op, KitScriptOp::Wait);
    EXPECT_EQ(commands[0].count, 3);
    EXPECT_EQ(commands[0].line, 2);
    EXPECT_EQ(commands[1].op, KitScriptOp::Down);
    EXPECT_EQ(commands[2].op, KitScriptOp::Move);
    EXPECT_EQ(commands[2].x, 319);
    EXPECT_EQ(commands[2].y, 239);
    EXPECT_EQ(commands[3].op, KitScriptOp::Up);
    EXPECT_EQ(commands[4].op, KitScriptOp::Tap);
    EXPECT_EQ(commands[4].line, 7);
    EXPECT_EQ(commands[5].op, KitScriptOp::Key);
    // A letter key is stored as its upper-case code, however the script spells it.
    EXPECT_EQ(commands[5].key, uint32_t('V'));
    EXPECT_TRUE(commands[5].keyDown);
    EXPECT_EQ(commands[6].key, uint32_t(KIT_KEY_F12));
    EXPECT_FALSE(commands[6].keyDown);
    EXPECT_EQ(commands[7].op, KitScriptOp::Shot);
    // The file name is the rest of the line: blanks inside it stay, those at both ends go.
    EXPECT_EQ(commands[7].file, "out dir/frame 1.png");
    EXPECT_EQ(commands[8].op, KitScriptOp::Suspend);
    EXPECT_EQ(commands[9].op, KitScriptOp::Resume);
    EXPECT_EQ(commands[10].op, KitScriptOp::Button);
    // Buttons share the key and keyDown fields with keys, so op must be looked at to tell which
    // set of codes applies.
    EXPECT_EQ(commands[10].key, uint32_t(KIT_BUTTON_PAD_LEFT));
    EXPECT_TRUE(commands[10].keyDown);
    EXPECT_EQ(commands[11].op, KitScriptOp::Stick);
    // Both ends of the signed 16-bit range are accepted; one step further on either side is an
    // error in the next test.
    EXPECT_EQ(commands[11].x, -32768);
    EXPECT_EQ(commands[11].y, 32767);
    EXPECT_EQ(commands[12].op, KitScriptOp::Quit);
    EXPECT_EQ(commands[12].line, 15);
}

TEST(KitScript, ErrorsNameTheLine)
{
    struct Case {
        // A std::string and not a C string, because one case holds a NUL byte. That case passes
        // its length, 15, or the text would be cut after "wa".
        std::string text;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3\n", "s.txt:2: unknown command 'jump'"},
        {"wait\n", "s.txt:1: wait takes one frame count"},
        {"wait -1\n", "s.txt:1: wait takes a whole number of frames up to 1000000000, not '-1'"},
        {"wait 1000000001\n", "s.txt:1: wait takes a whole number of frames up to 1000000000, not '1000000001'"},
        {"wait 2x\n", "s.txt:1: wait takes a whole number of frames up to 1000000000, not '2x'"},
        {"# c\n\ndown 10\n", "s.txt:3: down takes a position X Y"},
        {"tap 1 2 3\n", "s.txt:1: tap takes a position X Y"},
        {"move 320 0\n", "s.txt:1: position 320 0 is not a pixel of the 320 x 240 screen"},
        {"up 0 240\n", "s.txt:1: position 0 240 is not a pixel of the 320 x 240 screen"},
        {"down -1 5\n", "s.txt:1: position -1 5 is not a pixel of the 320 x 240 screen"},
        {"key V\n", "s.txt:1: key takes a key name and down or up"},
        {"key SHIFT down\n", "s.txt:1: unknown key 'SHIFT'"},
        {"key V pressed\n", "s.txt:1: key state must be down or up, not 'pressed'"},
        {"button A\n", "s.txt:1: button takes a button name and down or up"},
        {"button Z down\n", "s.txt:1: unknown button 'Z'"},
        {"button a held\n", "s.txt:1: button state must be down or up, not 'held'"},
        {"stick 5\n", "s.txt:1: stick takes a position X Y"},
        {"stick 32768 0\n", "s.txt:1: stick position 32768 0 is outside -32768..32767"},
        {"stick 0 -32769\n", "s.txt:1: stick position 0 -32769 is outside -32768..32767"},
        {"stick - 0\n", "s.txt:1: stick position - 0 is outside -32768..32767"},
        {"shot\n", "s.txt:1: shot takes a file name"},
        {"shot   # only a comment\n", "s.txt:1: shot takes a file name"},
        {"suspend now\n", "s.txt:1: suspend takes no arguments"},
        {"quit 1\n", "s.txt:1: quit takes no arguments"},
        {std::string("wait 1\nwa\0it 2\n", 15), "s.txt:2: the line holds a NUL byte"},
        {"expect\n", "s.txt:1: expect takes scene, flag, carried, not-carried, dialog, at, picture or sound"},
        {"expect music\n",
         "s.txt:1: expect takes scene, flag, carried, not-carried, dialog, at, picture or sound, not 'music'"},
        {"expect scene\n", "s.txt:1: expect scene takes a scene number"},
        {"expect scene -3\n", "s.txt:1: expect scene takes a scene number"},
        {"expect scene 4294967296\n", "s.txt:1: expect scene takes a scene number"},
        {"expect flag 1000 1\n", "s.txt:1: expect flag takes a flag number 0..999 and its value 0 or 1"},
        {"expect flag 5 2\n", "s.txt:1: expect flag takes a flag number 0..999 and its value 0 or 1"},
        {"expect flag 5\n", "s.txt:1: expect flag takes a flag number 0..999 and its value 0 or 1"},
        {"expect carried\n", "s.txt:1: expect carried takes an object number"},
        {"expect not-carried 3 4\n", "s.txt:1: expect not-carried takes an object number"},
        {"expect dialog 2001\n", "s.txt:1: expect dialog takes nothing more"},
        {"expect sound loud\n", "s.txt:1: expect sound takes nothing more"},
        {"expect at 320 0 5\n",
         "s.txt:1: expect at takes a pixel X Y of the 320 x 240 screen and a distance R up to 400"},
        {"expect at 10 10 401\n",
         "s.txt:1: expect at takes a pixel X Y of the 320 x 240 screen and a distance R up to 400"},
        {"expect at 10 10\n",
         "s.txt:1: expect at takes a pixel X Y of the 320 x 240 screen and a distance R up to 400"},
        {"expect picture   # none\n", "s.txt:1: expect picture takes a file name"},
        {"console\n", "s.txt:1: console takes a command"},
        {"text scene\n", "s.txt:1: text takes the typed text in double quotes"},
        {"text \"\n", "s.txt:1: text takes the typed text in double quotes"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so an error left by the case before cannot satisfy the comparison.
        std::vector<KitScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(KitScriptParse(c.text, "s.txt", &commands, &error)) << c.text;
        // The whole message is compared, so a change of wording in the parser has to be made in
        // the table too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(KitScript, ParsesExpectationsAndConsoleLines)
{
    // Holds the largest values still accepted, such as flag 999 and distance 400, whose next
    // values up are refused in the error table. There are no blank or comment lines, so command i
    // stands on line i + 1.
    const std::string text =
        "EXPECT Scene 10200\n"
        "expect flag 999 0\n"
        "expect carried 3\n"
        "expect not-carried 4294967295\n"
        "expect dialog\n"
        "expect at 319 239 400\n"
        "expect picture  golden/yard 2.png  # the yard\n"
        "expect sound\n"
        "console  scene 10200 \n"
        "text \" sc\"e \"  # typed: blanks and a quote kept\n";
    std::vector<KitScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(KitScriptParse(text, "s.txt", &commands, &error)) << error;
    ASSERT_EQ(commands.size(), 10u);
    struct Want {
        KitExpectKind kind;
        // 64 bits wide, since 4294967295 is a valid object number and does not fit a signed 32-bit
        // field.
        int64_t a, b, c;
        const char* file;
    } wants[] = {
        {KitExpectKind::Scene, 10200, 0, 0, ""},     {KitExpectKind::Flag, 999, 0, 0, ""},
        {KitExpectKind::Carried, 3, 0, 0, ""},       {KitExpectKind::NotCarried, 4294967295, 0, 0, ""},
        {KitExpectKind::Dialog, 0, 0, 0, ""},        {KitExpectKind::At, 319, 239, 400, ""},
        {KitExpectKind::Picture, 0, 0, 0, "golden/yard 2.png"}, {KitExpectKind::Sound, 0, 0, 0, ""},
    };
    // Only the first eight commands are expectations; the console and text lines after them fill
    // the text field and are checked separately.
    for (size_t i = 0; i < 8; ++i) {
        const KitScriptCommand& command = commands[i];
        EXPECT_EQ(command.op, KitScriptOp::Expect) << i;
        EXPECT_EQ(command.line, int32_t(i + 1));
        EXPECT_EQ(command.expectation.kind, wants[i].kind) << i;
        EXPECT_EQ(command.expectation.a, wants[i].a) << i;
        EXPECT_EQ(command.expectation.b, wants[i].b) << i;
        EXPECT_EQ(command.expectation.c, wants[i].c) << i;
        EXPECT_EQ(command.expectation.file, wants[i].file) << i;
    }
    EXPECT_EQ(commands[8].op, KitScriptOp::Console);
    EXPECT_EQ(commands[8].text, "scene 10200");
    EXPECT_EQ(commands[9].op, KitScriptOp::Text);
    // The quote inside the text does not end it: the last quote before the comment does, and the
    // blanks between the outer quotes are kept.
    EXPECT_EQ(commands[9].text, " sc\"e ");
}

TEST(KitScript, AnUnreadableScriptIsAnError)
{
    std::vector<KitScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(KitScriptLoad(TempPath("missing.txt"), &commands, &error));
    EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
    // On POSIX a directory can be opened for reading and only the read fails, so this covers
    // another way to fail than the missing file.
    EXPECT_FALSE(KitScriptLoad(Scratch().Path(), &commands, &error));   // a directory
    EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
}

// Draws something that depends on time, pen and keys: a moving bar, a cross
// where the pen last was, and a colour that changes with each key press.
class Painter : public KitApplication {
public:
    explicit Painter(KitLaunchConfig& launch) : KitApplication(launch) {}

    int OnConfigure(KitConfig& config) override
    {
        // While this key is held the virtual clock moves 40 ms a frame instead of 16, which the
        // screenshot test counts on for the place of the bar.
        config.fastClockKey = 'V';
        config.slowClockKey = 'C';
        return 0;
    }
    int OnFrame(KitDisplay* display, uint32_t elapsedMs) override
    {
        // The picture is a function of the summed time and the input so far. Nothing comes from
        // the real clock, which is what lets two runs match to the pixel.
        m_time += elapsedMs;
        // The background uses only the five blue bits of RGB565, so it can never be taken for the
        // pure green bar.
        KitSurface& screen = display->backBuffer;
        for (int32_t y = 0; y < screen.height; ++y)
            for (int32_t x = 0; x < screen.width; ++x)
                screen.pixels[y * screen.pitch + x] = uint16_t((x * 7 + y * 3 + m_time) & 0x1F);
        // One column for each 16 ms, wrapping at the right edge: 424 ms / 16 is 26 after rounding
        // down, so column 26.
        int32_t bar = int32_t((m_time / 16) % uint32_t(screen.width));
        for (int32_t y = 0; y < screen.height; ++y)
            screen.pixels[y * screen.pitch + bar] = 0x07E0;
        // The cross reaches three pixels each way from the pen and is drawn last, so it covers the
        // bar where they meet.
        for (int32_t d = -3; d <= 3; ++d) {
            Plot(screen, m_penX + d, m_penY);
            Plot(screen, m_penX, m_penY + d);
        }
        return 0;
    }
    // Pressing moves the cross just as dragging does. Lifting the pen is not handled here, so the
    // cross stays where the pen last was.
    int OnPenDown(int32_t x, int32_t y) override { return OnPenMove(x, y); }
    int OnPenMove(int32_t x, int32_t y) override
    {
        m_penX = x;
        m_penY = y;
        return 0;
    }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override
    {
        // Multiplying before adding makes the colour depend on the order of the keys as well as on
        // which were pressed; the cast keeps the low 16 bits.
        m_color = uint16_t(m_color * 31 + key);
        return 0;
    }

private:
    void Plot(KitSurface& screen, int32_t x, int32_t y)
    {
        // Clips each pixel by itself, so a cross at the edge is drawn in part and one off the
        // screen not at all.
        if (x >= 0 && y >= 0 && x < screen.width && y < screen.height)
            screen.pixels[y * screen.pitch + x] = m_color;
    }

    uint32_t m_time = 0;
    // Far enough out that no arm of the cross reaches the screen before the first pen event: from
    // -10 it spans -13 to -7.
    int32_t m_penX = -10;
    int32_t m_penY = -10;
    // Pure red in RGB565. The screenshot test starts its own sum from this value, so the two must
    // change together.
    uint16_t m_color = 0xF800;
};

KitApplication* CreatePainter(KitLaunchConfig& launch)
{
    KitApplication* app = new Painter(launch);
    app->AppRun();
    return app;
}

// Runs the kit's main function inside the test process and returns its exit status. The arguments
// are taken by value, because argv needs writable strings that live until KitMain returns.
int RunMain(std::vector<std::string> args, KitFactory factory = CreatePainter)
{
    // Inserted before the pointers are taken, since an insert can move the strings. Messages on
    // stderr begin with this name.
    args.insert(args.begin(), "korvane2");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    // By the C convention argv ends with a null pointer, which argc does not count.
    argv.push_back(nullptr);
    int status = KitMain(int(args.size()), argv.data(), factory);
    // The directory outlives the run, and the tests share one process, so it is set anew after
    // each run.
    KitSetAppDirectory("");
    return status;
}

// The RGB of one pixel of a PNG written by the kit, read back through libpng.
bool PngPixel(const std::string& path, int x, int y, uint8_t rgb[3])
{
    png_image image = {};
    // libpng's simplified API wants a zeroed structure with its version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    // Set after the header is read and before the buffer is sized: PNG_IMAGE_SIZE works from this
    // format, three bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    // The index below assumes rows of 320 pixels, so a picture of another size counts as a
    // failure.
    if (ok && (image.width != 320 || image.height != 240))
        ok = false;
    if (ok)
        for (int i = 0; i < 3; ++i)
            rgb[i] = pixels[(size_t(y) * 320 + size_t(x)) * 3 + size_t(i)];
    png_image_free(&image);
    return ok;
}

TEST(KitHeadless, TheSameScriptGivesTheSameScreenshots)
{
    std::string data = MakeDataDirectory();
    const std::string script = K2_TEST_DATA_DIR "/headless/paint.txt";
    // The working directory belongs to the whole process, so it is remembered here and restored
    // after each run.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    std::vector<std::string> shots[2];
    for (int run = 0; run < 2; ++run) {
        // Each run in a directory of its own: the script's shots are relative names.
        std::string directory = TempPath("run" + std::to_string(run));
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);   // left by an earlier run
        mkdir(directory.c_str(), 0755);
        ASSERT_EQ(chdir(directory.c_str()), 0);
        int status = RunMain({"--data", data, "--headless", "--script", script, "--screenshot", "end.png"});
        // Goes back before the status is checked, so that a failed run does not leave later tests
        // in the scratch directory.
        ASSERT_EQ(chdir(previous), 0);
        ASSERT_EQ(status, 0);
        // The script itself takes mid.png during the run; end.png comes from --screenshot.
        shots[run].push_back(ReadWholeFile(directory + "/mid.png"));
        shots[run].push_back(ReadWholeFile(directory + "/end.png"));
        // Two empty results would compare equal below, so they are ruled out first.
        ASSERT_FALSE(shots[run][0].empty());
        ASSERT_FALSE(shots[run][1].empty());
    }
    EXPECT_EQ(shots[0][0], shots[1][0]);
    EXPECT_EQ(shots[0][1], shots[1][1]);
    // Without this a picture that never changed would pass the two comparisons above.
    EXPECT_NE(shots[0][0], shots[0][1]);

    // The mid-run shot shows the pen's cross at (200, 120), in the colour of
    // the first key press (V), widened from RGB565.
    uint8_t rgb[3];
    ASSERT_TRUE(PngPixel(TempPath("run0/mid.png"), 200, 120, rgb));
    // Works out to 0x0856 after the cut to 16 bits: red 1, green 2, blue 22.
    uint16_t color = uint16_t(0xF800 * 31 + 'V');
    // Widening repeats the top bits at the bottom, so that full scale becomes 255. Here red 1
    // gives 8, green 2 gives 8 and blue 22 gives 176 + 5 = 181.
    EXPECT_EQ(rgb[0], uint8_t(((color >> 11) << 3) | ((color >> 11) >> 2)));
    EXPECT_EQ(rgb[1], uint8_t((((color >> 5) & 63) << 2) | (((color >> 5) & 63) >> 4)));
    EXPECT_EQ(rgb[2], uint8_t(((color & 31) << 3) | ((color & 31) >> 2)));
    // The bar stands at the 16 ms step the virtual clock had reached: 8 frames of
    // 16 ms, then V held for 7 frames of 40 ms (a key acts from the next frame on),
    // then 16 ms again: 424 ms, column 26. It is the only green column.
    for (int x = 0; x < 320; ++x) {
        // Row 10 is well clear of the cross, which covers rows 117 to 123.
        ASSERT_TRUE(PngPixel(TempPath("run0/mid.png"), x, 10, rgb));
        bool green = rgb[0] == 0 && rgb[1] == 255 && rgb[2] == 0;
        EXPECT_EQ(green, x == 26) << "column " << x;
    }
}

// The one green column of a painter's shot (its bar, at column n after n
// frames of 16 ms), or -1 when it has none.
int BarColumn(const std::string& path)
{
    int found = -1;
    uint8_t rgb[3];
    for (int x = 0; x < 320; ++x) {
        // Kept apart from -1, which is a valid answer for a shot taken before any frame.
        if (!PngPixel(path, x, 10, rgb))
            return -2;
        if (rgb[0] == 0 && rgb[1] == 255 && rgb[2] == 0)
            found = x;
    }
    return found;
}

// Without --screenshot the driver copies a frame only when the script may read
// it before the next one: each shot still shows the frame last presented.
TEST(KitHeadless, AShotShowsTheLastFramePresentedWhateverCameBeforeIt)
{
    struct Case {
        const char* script;
        int frames;   // frames presented before the shot
    };
    // A frame count follows from the script: a tap takes two frames, wait 0 takes none, and frames
    // waited out while suspended do not move the bar. The last case shoots before any frame, so
    // there is no bar and -1 is expected.
    const Case cases[] = {
        {"wait 3\nshot s.png\nwait 2\n", 3},
        {"wait 3\nsuspend\nwait 2\nshot s.png\nresume\nwait 1\n", 3},
        {"wait 2\ndown 5 5\nmove 6 6\nup 6 6\nshot s.png\nwait 1\n", 2},
        {"tap 5 5\nshot s.png\nwait 1\n", 2},
        {"wait 2\nkey V down\nshot s.png\nkey V up\nwait 1\n", 2},
        {"wait 0\nwait 4\nwait 0\nshot s.png\n", 4},
        {"shot s.png\nwait 1\n", -1},
    };
    std::string data = MakeDataDirectory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = TempPath("shot_script.txt");
        const std::string shot = TempPath("shot_dir");
        std::error_code ignored;
        // The cases share one shot name, so the old picture must go, or a run that wrote none
        // would be judged by it.
        std::filesystem::remove_all(shot, ignored);
        mkdir(shot.c_str(), 0755);
        std::string text = c.script;
        // Each script names the shot once; its five characters are replaced by a path in the
        // scratch directory.
        const size_t at = text.find("s.png");
        text.replace(at, 5, shot + "/s.png");
        WriteFile(script, text);
        ASSERT_EQ(RunMain({"--data", data, "--headless", "--script", script}), 0);
        EXPECT_EQ(BarColumn(shot + "/s.png"), c.frames);
    }
}

// What the clock read when the factory ran, and at the first frame.
struct ClockReadings {
    // Starts as Real, the value the test does not want, so a factory that never ran is noticed.
    KitClockSource factorySource = KitClockSource::Real;
    uint64_t factoryCount = 0;
    uint64_t firstFrameCount = 0;
};
// Global because the factory is given only the launch configuration and has no other way to report
// to the test.
ClockReadings g_readings;

class ClockReader : public KitApplication {
public:
    explicit ClockReader(KitLaunchConfig& launch) : KitApplication(launch) {}
    int OnFrame(KitDisplay*, uint32_t) override
    {
        // Later frames leave the reading alone.
        if (m_frames++ == 0)
            g_readings.firstFrameCount = KitClockCount();
        return 0;
    }

private:
    int m_frames = 0;
};

KitApplication* CreateClockReader(KitLaunchConfig& launch)
{
    // The engine starts its timers here, before the loop.
    g_readings.factorySource = KitClockGetSource();
    // Read before the application is even constructed, so a clock started any later would show
    // here.
    g_readings.factoryCount = KitClockCount();
    KitApplication* app = new ClockReader(launch);
    app->AppRun();
    return app;
}

TEST(KitHeadless, TheVirtualClockRunsBeforeTheFactory)
{
    // The real clock has been counting for a while (as in any process).
    KitClockStart(KitClockSource::Real);
    // Lets the real count move well away from zero; otherwise the check for a factory count of 0
    // could pass without the clock having been restarted.
    while (KitClockCount() < 2000) {
    }
    std::string data = MakeDataDirectory();
    g_readings = ClockReadings();
    ASSERT_EQ(RunMain({"--data", data, "--headless", "--frames", "2", "--frame-ms", "20"}, CreateClockReader), 0);
    EXPECT_EQ(g_readings.factorySource, KitClockSource::Virtual);
    EXPECT_EQ(g_readings.factoryCount, 0u);
    // One frame of 20 ms at 1000 counts a millisecond: the clock is moved on before OnFrame is
    // called.
    EXPECT_EQ(g_readings.firstFrameCount, 20000u);   // a timer started in the factory reads one frame
}

TEST(KitHeadless, ABadScriptStopsBeforeTheRunWithStatusTwo)
{
    std::string data = MakeDataDirectory();
    std::string script = TempPath("bad.txt");
    WriteFile(script, "wait 1\ntap 400 10\n");
    // Only one capture of stderr may be open at a time, so each is read back before the next
    // begins.
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain({"--data", data, "--headless", "--script", script}), 2);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(script + ":2: position 400 10"), std::string::npos) << message;

    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain({"--data", data, "--headless", "--script", TempPath("absent.txt")}), 2);
    message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("cannot read script"), std::string::npos) << message;
}

// Counts the frames it runs.
class FrameCounter : public KitApplication {
public:
    explicit FrameCounter(KitLaunchConfig& launch) : KitApplication(launch) {}
    int OnFrame(KitDisplay*, uint32_t) override
    {
        ++frames;
        return 0;
    }
    // Static, so the test can read it after KitMain has returned only a status. It adds up over
    // runs and must be set to 0 before each.
    static int64_t frames;
};
int64_t FrameCounter::frames = 0;

KitApplication* CreateFrameCounter(KitLaunchConfig& launch)
{
    KitApplication* app = new FrameCounter(launch);
    app->AppRun();
    return app;
}

// The script is read once, so whatever it comes from runs the text that was
// checked: a pipe (as /dev/stdin or <(...) hand it over) and a FIFO, which
// cannot be read twice, run their script in full. A second open of the FIFO
// would wait for a writer for ever; the writer here then gives it an empty
// script after a while, so that such a run ends having done nothing.
TEST(KitHeadless, TheScriptIsReadOnceFromAPipeOrAFifo)
{
    const std::string data = MakeDataDirectory();
    // The tap counts for two frames: 5 + 2 + 3.
    const std::string script = "wait 5\ntap 10 10\nwait 3\n";   // 10 frames
    for (bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a pipe");
        std::string path;
        int fds[2] = {-1, -1};
        const std::string fifoPath = TempPath("script.fifo");
        if (fifo) {
            // mkfifo fails when the name already exists.
            unlink(fifoPath.c_str());
            ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
            path = fifoPath;
        } else {
            ASSERT_EQ(pipe(fds), 0);
            // Names the read end of the pipe by its descriptor number, so the kit opens it like
            // any other path.
            path = "/dev/fd/" + std::to_string(fds[0]);
        }
        std::atomic<bool> done{false};
        // A thread of its own, because opening a FIFO blocks until the other end is opened as
        // well; in a single thread neither side would get further.
        std::thread writer([&] {
            const int out = fifo ? open(fifoPath.c_str(), O_WRONLY) : fds[1];
            if (out >= 0) {
                EXPECT_EQ(write(out, script.data(), script.size()), ssize_t(script.size()));
                // Closing the write end gives the reader its end of file. The pipe's write end is
                // closed here and nowhere else.
                close(out);
            }
            for (int i = 0; fifo && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                // Starts after about two seconds (200 rounds of 10 ms). With O_NONBLOCK the open
                // fails at once when nobody is reading, so the loop keeps looking at done instead
                // of hanging.
                const int again = i > 200 ? open(fifoPath.c_str(), O_WRONLY | O_NONBLOCK) : -1;
                if (again >= 0)
                    close(again);
            }
        });
        FrameCounter::frames = 0;
        EXPECT_EQ(RunMain({"--data", data, "--headless", "--script", path}, CreateFrameCounter), 0);
        // Must come before the join: for a FIFO the writer loops until it sees this.
        done = true;
        writer.join();
        // Only the pipe leaves a descriptor to close; for the FIFO both entries are still -1.
        if (fds[0] >= 0)
            close(fds[0]);
        EXPECT_EQ(FrameCounter::frames, 10);
    }
}

// A script longer than the limit is refused before the run, as a bad one is;
// one exactly that long runs.
TEST(KitHeadless, AScriptLongerThanTheLimitIsRefused)
{
    const std::string data = MakeDataDirectory();
    for (size_t size : {KIT_SCRIPT_MAX_BYTES, KIT_SCRIPT_MAX_BYTES + 1}) {
        SCOPED_TRACE(size);
        const std::string path = TempPath("long.txt");
        // The padding continues a comment, so the script is valid at both sizes and only its
        // length can decide.
        std::string text = "wait 2\n#";
        text.resize(size, 'x');
        WriteFile(path, text);
        FrameCounter::frames = 0;
        testing::internal::CaptureStderr();
        const int status = RunMain({"--data", data, "--headless", "--script", path}, CreateFrameCounter);
        const std::string message = testing::internal::GetCapturedStderr();
        // Removed right away, as it takes up 16 MiB.
        unlink(path.c_str());
        if (size == KIT_SCRIPT_MAX_BYTES) {
            EXPECT_EQ(status, 0) << message;
            EXPECT_EQ(FrameCounter::frames, 2);
        } else {
            EXPECT_EQ(status, 2);
            EXPECT_EQ(message, "korvane2: script '" + path + "' is longer than 16 MiB\n");
            // No frame ran, so the refusal came before the loop.
            EXPECT_EQ(FrameCounter::frames, 0);
        }
    }
}

TEST(KitHeadless, AShotThatCannotBeWrittenEndsTheRunWithStatusOne)
{
    std::string data = MakeDataDirectory();
    std::string script = TempPath("badshot.txt");
    // The directory does not exist, so the write fails in the middle of the run. That gives status
    // 1, where a script refused beforehand gives 2.
    WriteFile(script, "wait 1\nshot " + TempPath("no-such-dir/x.png") + "\nwait 100\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain({"--data", data, "--headless", "--script", script}), 1);
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find(":2: cannot write"), std::string::npos) << message;

    testing::internal::CaptureStderr();
    // The same failure for the final screenshot, which belongs to no script line and so has a
    // message of its own.
    EXPECT_EQ(RunMain({"--data", data, "--headless", "--frames", "2", "--screenshot", TempPath("no-such-dir/y.png")}), 1);
    message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("cannot write the screenshot"), std::string::npos) << message;
}

} // namespace
