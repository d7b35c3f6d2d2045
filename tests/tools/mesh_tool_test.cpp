// korvane2-tool mesh: info and render on the demo's heroine, and unusable files
// and command lines.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Runs the built tool through the fixture's Tool, one temporary directory per test, and judges it
// by exit status, printed text and the bytes of the pictures it writes. The tool starts inside
// that directory, so bare names such as out.png land there, while the demo's models are reached
// through this prefix. Drawn pictures are compared with stored reference pictures or with each
// other.
const std::string kDemo = std::string(K2_SOURCE_DIR) + "/demo/assets/root/";

class MeshToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the directory's real name over the X's, so it needs a writable string of
        // its own. dir is set only once that has worked.
        std::string pattern = (fs::temp_directory_path() / "k2-mesh-tool-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Uses RunToolIn's default limit of 60 seconds, so a tool that hangs comes back as status 124
    // and fails the test.
    ToolRun Tool(const std::vector<std::string>& args) { return RunToolIn(dir, args); }

    fs::path dir;
};

TEST_F(MeshToolTest, InfoGivesCountsTexturesAndExtent)
{
    ToolRun walk = Tool({"mesh", "info", kDemo + "Maren_anim.Qem"});
    EXPECT_EQ(walk.status, 0) << walk.err;
    // The whole output is compared, so a change in order, spacing or a count fails here; the
    // checks on the copied model below look for single lines only.
    EXPECT_EQ(walk.out, "sub-meshes: 1\n"
                        "frames: 16\n"
                        "sub-mesh 0: 986 triangles, 693 vertices, 16 frames\n"
                        "  texture: ma_Skin_Travel.png (found)\n"
                        "  model units: x -493 .. 493, y 0 .. 3345, z -915 .. 843\n"
                        "second skin: ma_Skin_Normal.png (found)\n");
    // Alone in another directory, both textures are missing.
    fs::copy_file(kDemo + "Maren_3.Qem", dir / "Maren_3.Qem");
    ToolRun stand = Tool({"mesh", "info", "Maren_3.Qem"});
    EXPECT_EQ(stand.status, 0) << stand.err;
    EXPECT_NE(stand.out.find("frames: 1\n"), std::string::npos) << stand.out;
    EXPECT_NE(stand.out.find("ma_Skin_Travel.png (missing)"), std::string::npos) << stand.out;
    EXPECT_NE(stand.out.find("ma_Skin_Normal.png (missing)"), std::string::npos) << stand.out;
}

TEST_F(MeshToolTest, RenderDrawsTheStartUpPlacement)
{
    const std::string goldens = std::string(K2_TEST_DATA_DIR) + "/mesh/";
    // Out-of-range numbers must draw a picture, not fail. Skin -7 gives the same picture as skin
    // 1. Frame 4000000000 does not fit a signed 32-bit integer, yet must draw what no options at
    // all draw, since this model has one frame.
    struct Case {
        std::vector<std::string> options;
        std::string reference;
    } cases[] = {
        {{}, "heroine_stand_startup.png"},
        {{"--skin", "1"}, "heroine_stand_second_skin.png"},
        {{"--skin", "-7"}, "heroine_stand_second_skin.png"},
        {{"--frame", "4000000000", "--skin", "0"}, "heroine_stand_startup.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"mesh", "render", kDemo + "Maren_3.Qem", "out.png"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ToolRun r = Tool(args);
        // Each case writes the same out.png, so the loop stops at a failed run; going on would
        // compare the picture left by the case before.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(ReadWholeFile(dir / "out.png"), ReadWholeFile(goldens + c.reference)) << c.reference;
    }
    // Frames past the walk's last draw the last.
    ASSERT_EQ(Tool({"mesh", "render", kDemo + "Maren_anim.Qem", "last.png", "--frame", "15"}).status, 0);
    // The walk has 16 frames, numbered 0 to 15, so 99 must give the same bytes as 15.
    ASSERT_EQ(Tool({"mesh", "render", kDemo + "Maren_anim.Qem", "past.png", "--frame", "99"}).status, 0);
    ASSERT_EQ(Tool({"mesh", "render", kDemo + "Maren_anim.Qem", "first.png"}).status, 0);
    EXPECT_EQ(ReadWholeFile(dir / "last.png"), ReadWholeFile(dir / "past.png"));
    // Without this check the test would also pass if --frame had no effect and all three pictures
    // were alike.
    EXPECT_NE(ReadWholeFile(dir / "last.png"), ReadWholeFile(dir / "first.png"));
}

TEST_F(MeshToolTest, UnusableFilesAndCommandLinesGiveStatus2)
{
    std::ofstream(dir / "short.Qem", std::ios::binary) << "QEM\0\0\0\0";
    const std::string stand = kDemo + "Maren_3.Qem";
    // The first three cases name unusable files, the rest are bad command lines. A negative frame
    // is refused here, although a negative skin is accepted above; 99999999999 is refused as a
    // skin because of its size.
    const std::vector<std::vector<std::string>> cases = {
        {"mesh", "info", "short.Qem"},
        {"mesh", "info", "missing.Qem"},
        {"mesh", "render", "short.Qem", "out.png"},
        {"mesh", "info"},
        {"mesh", "draw", stand},
        {"mesh", "info", stand, "extra"},
        {"mesh", "render", stand},
        {"mesh", "render", stand, "out.png", "--frame", "-1"},
        {"mesh", "render", stand, "out.png", "--frame", "x"},
        {"mesh", "render", stand, "out.png", "--skin", "99999999999"},
        {"mesh", "render", stand, "out.png", "--scale", "2"},
    };
    for (const std::vector<std::string>& args : cases) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        // The cases share one directory and none may leave a picture, so a file written by one
        // case would also fail those after it.
        EXPECT_FALSE(fs::exists(dir / "out.png")) << args.back();
    }
    ToolRun help = Tool({"mesh", "--help"});
    EXPECT_EQ(help.status, 0);
    // A search with rfind from position 0 can match only at the very start, so this tests that the
    // help begins with the usage line.
    EXPECT_EQ(help.out.rfind("usage: korvane2-tool mesh ", 0), 0u) << help.out;
    EXPECT_NE(Tool({"--help"}).out.find("  mesh info FILE"), std::string::npos);
}

} // namespace
