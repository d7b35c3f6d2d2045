// The window's own settings file (window.ini): where it lives, what a file of
// any shape gives, and writing it whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "kit/drivers/window_settings.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Builds an expected value in one expression; the tests pass 0 for a scale or size that the file
// does not validly give.
KitWindowSettings Settings(int32_t scale, int32_t width, int32_t height, bool fullscreen)
{
    KitWindowSettings settings;
    settings.scale = scale;
    settings.width = width;
    settings.height = height;
    settings.fullscreen = fullscreen;
    return settings;
}

// Walks the order of choice: an absolute XDG_CONFIG_HOME, with or without its final slash, then
// .config under HOME, and with neither an empty path.
TEST(KitWindowSettings, LivesInTheConfigurationDirectory)
{
    struct Case {
        const char* xdg;       // null: unset
        const char* home;
        const char* expected;
    } cases[] = {
        {"/cfg", "/home/p", "/cfg/korvane2/window.ini"},
        {"/cfg/", "/home/p", "/cfg/korvane2/window.ini"},
        {nullptr, "/home/p", "/home/p/.config/korvane2/window.ini"},
        {"relative/cfg", "/home/p", "/home/p/.config/korvane2/window.ini"},   // not absolute: ignored
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        ScopedEnv home("HOME", c.home);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg ? c.xdg : "");
        // ScopedEnv can only be given a string here, so the variable is removed after the guard
        // has set it; the other way round it would be set but empty, not unset.
        if (!c.xdg)
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(KitWindowSettingsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
    }
}

// Each key is judged alone, except that width and height stand or fall together: scale 17 becomes
// 0 while 700 x 500 stays, but width 319 also costs the good height 500. The twenty-digit width
// does not fit in 64 bits and must not wrap round to a plausible size.
TEST(KitWindowSettings, ABadValueCostsItsKeyAndNothingElse)
{
    struct Case {
        const char* text;
        KitWindowSettings expected;
    } cases[] = {
        {"Scale = 3\nWidth = 960\nHeight = 720\nFullscreen = 0\n", Settings(3, 960, 720, false)},
        {"fullscreen=1\r\nSCALE=2\r\n", Settings(2, 0, 0, true)},
        {"Scale = 17\nWidth = 700\nHeight = 500\n", Settings(0, 700, 500, false)},        // scale 1..16
        {"Scale = 0\nFullscreen = yes\n", Settings(0, 0, 0, false)},
        {"Width = 319\nHeight = 500\n", Settings(0, 0, 0, false)},         // smaller than the screen:
        {"Width = 700\nHeight = 16385\n", Settings(0, 0, 0, false)},       // a size is kept whole or not at all
        {"Width = -700\nHeight = 500\nScale = 2x\n", Settings(0, 0, 0, false)},
        {"Width = 99999999999999999999\nHeight = 500\n", Settings(0, 0, 0, false)},
        {"Scale = 2\nScale = 4\n", Settings(4, 0, 0, false)},              // the last one wins
        {"\x89PNG\r\n\x1a\n\0\0\0\rIHDR", Settings(0, 0, 0, false)},
        {"", Settings(0, 0, 0, false)},
    };
    // 320 x 240 is the screen, which sets the smallest size accepted.
    for (const Case& c : cases)
        EXPECT_EQ(KitParseWindowSettings(c.text, 320, 240), c.expected) << c.text;
}

TEST(KitWindowSettings, AFileThatIsNotAPlainSmallFileGivesTheDefaults)
{
    TempDir dir;
    const KitWindowSettings none;
    // The good file comes first to show that the reader works at all; without it, a reader that
    // returned the defaults every time would pass the rest.
    dir.Write("good.ini", "Scale = 2\n");
    EXPECT_EQ(KitReadWindowSettings(dir / "good.ini", 320, 240), Settings(2, 0, 0, false));
    EXPECT_EQ(KitReadWindowSettings(dir / "missing.ini", 320, 240), none);
    dir.MakeDir("directory.ini");
    EXPECT_EQ(KitReadWindowSettings(dir / "directory.ini", 320, 240), none);
    // A FIFO nobody writes to: read without waiting.
    ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    // An ordinary open of a FIFO for reading blocks until a writer comes, so a reader that waits
    // would hang the test here instead of failing it.
    EXPECT_EQ(KitReadWindowSettings(dir / "fifo.ini", 320, 240), none);
    // Ten bytes over the limit, with a valid setting in front: a reader that cut the file at the
    // limit and parsed the start would return scale 2 and fail.
    dir.Write("large.ini", "Scale = 2\n" + std::string(KIT_WINDOW_SETTINGS_MAX_BYTES, '#'));
    EXPECT_EQ(KitReadWindowSettings(dir / "large.ini", 320, 240), none);
    // The empty path is what KitWindowSettingsPath gives when there is no home, so reading it must
    // simply yield the defaults.
    EXPECT_EQ(KitReadWindowSettings("", 320, 240), none);
}

TEST(KitWindowSettings, IsWrittenWholeAndItsDirectoryMade)
{
    TempDir dir;
    const std::string path = dir / "config/korvane2/window.ini";   // neither directory exists yet
    std::string error;
    // No field has its default value, so one lost in writing or reading shows in the comparison
    // below.
    const KitWindowSettings written = Settings(3, 1000, 750, true);
    ASSERT_TRUE(KitWriteWindowSettings(path, written, &error)) << error;
    EXPECT_EQ(dir.Read("config/korvane2/window.ini"),
              "# The Korvane 2 window, as it was when the game last closed.\n"
              "Scale = 3\nWidth = 1000\nHeight = 750\nFullscreen = 1\n");
    // Reads the file back through the parser, so the writer's key names and number format must
    // stay ones that it accepts.
    EXPECT_EQ(KitReadWindowSettings(path, 320, 240), written);

    // A place that cannot be written (a file where the directory should be)
    // says so and leaves what is there.
    dir.Write("blocked", "a file\n");
    // "blocked" is a regular file, so no directory can be made beneath it.
    EXPECT_FALSE(KitWriteWindowSettings(dir / "blocked/korvane2/window.ini", written, &error));
    EXPECT_NE(error.find("cannot make the directory"), std::string::npos) << error;
    EXPECT_EQ(dir.Read("blocked"), "a file\n");
    // With no path there is nowhere to write, and the call must report failure just as it does for
    // a blocked directory.
    EXPECT_FALSE(KitWriteWindowSettings("", written, &error));
}

} // namespace
