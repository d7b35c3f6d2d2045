// F12's screenshots (KitSaveScreenshot): a new file of the screenshot
// directory every time, never in place of anything already there, and never
// through a link put where the directory should be.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "kit/screenshot.h"
#include "support/temp_dir.h"

namespace {

// The name F12 would take first in the given second.
std::string FirstNameAt(time_t second, int number)
{
    struct tm local = {};
    localtime_r(&second, &local);
    char name[64];
    snprintf(name, sizeof name, "korvane2-%04d%02d%02d-%02d%02d%02d-%03d.png", local.tm_year + 1900,
             local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, number);
    return name;
}

struct Picture {
    KitSurface surface;
    Picture() { SurfaceCreate(&surface, 320, 240); }
    ~Picture() { SurfaceFree(&surface); }
};

class KitF12Screenshot : public ::testing::Test {
protected:
    void TearDown() override { KitResetScreenshotDirectory(); }
    TempDir dir;
    Picture picture;
};

TEST_F(KitF12Screenshot, TakesTheFirstFreeNameAndReplacesNothing)
{
    const std::string shots = dir / "game/screenshots";
    KitSetScreenshotDirectory(dir / "game", "screenshots");
    dir.Write("outside.txt", "the player's file\n");
    // What a name may already be, for this second and the next two (the call
    // takes far less): a file of the player's, a link out of the directory.
    time_t now = time(nullptr);
    dir.MakeDir("game/screenshots");
    for (time_t second = now; second <= now + 2; ++second) {
        dir.Write("game/screenshots/" + FirstNameAt(second, 1), "an earlier shot\n");
        ASSERT_EQ(symlink((dir / "outside.txt").c_str(), (shots + "/" + FirstNameAt(second, 2)).c_str()), 0);
    }

    testing::internal::CaptureStderr();
    std::string path = KitSaveScreenshot(picture.surface);
    std::string message = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(path.empty()) << message;
    EXPECT_EQ(path.substr(path.size() - 8), "-003.png") << path;
    EXPECT_EQ(message, "korvane2: screenshot written to " + path + "\n");
    EXPECT_EQ(dir.Read("outside.txt"), "the player's file\n");
    for (time_t second = now; second <= now + 2; ++second)
        EXPECT_EQ(dir.Read("game/screenshots/" + FirstNameAt(second, 1)), "an earlier shot\n");
    std::string png = dir.Read(path.substr(dir.Path().size() + 1));
    EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
}

TEST_F(KitF12Screenshot, WritesNothingThroughALinkInPlaceOfTheDirectory)
{
    dir.MakeDir("elsewhere");
    dir.MakeDir("game");
    ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "game/screenshots").c_str()), 0);
    KitSetScreenshotDirectory(dir / "game", "screenshots");
    testing::internal::CaptureStderr();
    EXPECT_EQ(KitSaveScreenshot(picture.surface), "");
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("korvane2: cannot write the screenshot"), std::string::npos) << message;
    EXPECT_EQ(dir.Read("elsewhere/" + FirstNameAt(time(nullptr), 1)), "");
    struct stat info;
    EXPECT_EQ(stat((dir / "elsewhere").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 2u);   // still empty: no entry was made in it
}

} // namespace
