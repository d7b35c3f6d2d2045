// Path translation on a real directory tree: backslashes, repeated separators
// and components whose case differs from the entries on disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include "kit/path.h"
#include "support/temp_dir.h"

namespace {

class PathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.Write("SCENE/Demo_Scenes.epk", "s");
        dir.Write("Data/Graphics.EPK", "g");
        dir.Write("Mixed/Sub/File.TXT", "f");
        dir.MakeDir("save");
        ASSERT_FALSE(dir.Path().empty());
    }
    TempDir dir;
};

struct PathCase {
    const char* game;     // as the game writes it, relative to the application directory
    const char* host;     // expected, relative to the application directory
};

TEST_F(PathTest, RelativeNamesResolveAgainstTheTree)
{
    const PathCase cases[] = {
        {"SCENE\\Demo_Scenes.epk", "SCENE/Demo_Scenes.epk"},      // exact
        {"scene\\demo_scenes.EPK", "SCENE/Demo_Scenes.epk"},      // every component folded
        {"data//graphics.epk", "Data/Graphics.EPK"},              // repeated '/'
        {"Mixed\\\\\\sub\\/FILE.txt", "Mixed/Sub/File.TXT"},      // runs of mixed separators
        {"mixed/SUB/missing.txt", "Mixed/Sub/missing.txt"},       // unknown last part kept as written
        {"nothere\\Sub\\File.txt", "nothere/Sub/File.txt"},       // nothing below a missing part is folded
        {"SAVE\\", "save/"},                                      // trailing separator kept
        {"Mixed\\..\\DATA\\graphics.epk", "Mixed/../Data/Graphics.EPK"},
    };
    KitSetAppDirectory(dir.Path().c_str());
    for (const PathCase& c : cases)
        EXPECT_EQ(KitHostPath(c.game), dir.Path() + "/" + c.host) << c.game;
}

TEST_F(PathTest, AbsoluteGameNamesWithBackslashes)
{
    // The application directory written the game's way, as BasePath holds it.
    std::string base = dir.Path();
    for (char& ch : base)
        if (ch == '/')
            ch = '\\';
    base += '\\';
    EXPECT_EQ(KitHostPath((base + "\\DATA\\graphics.epk").c_str()), dir.Path() + "/Data/Graphics.EPK");
    EXPECT_EQ(KitHostPath((base + "Scene\\DEMO_scenes.epk").c_str()), dir.Path() + "/SCENE/Demo_Scenes.epk");
    // Wide names take the same way.
    std::wstring wide(base.begin(), base.end());
    wide += L"mixed\\sub\\file.txt";
    EXPECT_EQ(KitHostPath(wide.c_str()), dir.Path() + "/Mixed/Sub/File.TXT");
}

TEST_F(PathTest, ExactEntryWinsOverAFoldedOne)
{
    dir.Write("Mixed/sub/other.txt", "o"); // a second directory differing only in case
    KitSetAppDirectory(dir.Path().c_str());
    EXPECT_EQ(KitHostPath("Mixed\\sub\\other.txt"), dir.Path() + "/Mixed/sub/other.txt");
    EXPECT_EQ(KitHostPath("Mixed\\Sub\\File.TXT"), dir.Path() + "/Mixed/Sub/File.TXT");
}

TEST_F(PathTest, ApplicationDirectory)
{
    std::string game = dir.Path() + "\\mixed\\";
    KitSetAppDirectory(game.c_str());
    EXPECT_EQ(KitGetAppDirectory(), dir.Path() + "/Mixed/");
    EXPECT_EQ(KitHostPath("SUB\\file.txt"), dir.Path() + "/Mixed/Sub/File.TXT");
    KitSetAppDirectory("");
    EXPECT_EQ(KitGetAppDirectory(), "");
    EXPECT_EQ(KitHostPath(""), "");
    EXPECT_EQ(KitHostPath(static_cast<const char*>(nullptr)), "");
}

TEST_F(PathTest, WithoutApplicationDirectoryNamesStartAtTheWorkingDirectory)
{
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::string host = KitHostPath("scene\\DEMO_SCENES.epk");
    std::string kept = KitHostPath("Nowhere\\x");
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(host, "SCENE/Demo_Scenes.epk");
    EXPECT_EQ(kept, "Nowhere/x");
}

TEST(PathNarrow, KeepsTheLowByteOfEachCharacter)
{
    const wchar_t wide[] = {L'a', wchar_t(0xE9), wchar_t(0x141), 0};
    EXPECT_EQ(KitNarrow(wide), std::string("a\xE9\x41"));
    EXPECT_EQ(KitNarrow(nullptr), "");
}

} // namespace
