// korvane2-tool save show: a saved game printed for players and authors, and
// files the game would refuse.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/savedgame.h"
#include "tools/tool_run.h"

namespace {

// Builds a saved game in memory, encodes it with EncodeSavedGame, writes the bytes to a temporary
// directory and has the tool print them. Bad files are made by changing or cutting the encoded
// bytes. RunTool joins the tool's two streams, so error messages are looked for in the same string
// as normal output.
class SaveTool : public ::testing::Test {
public:
    void SetUp() override
    {
        // An array, not a pointer to the literal, because mkdtemp overwrites the X's in place.
        char pattern[] = "/tmp/k2-savetool-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the full path so that a call can stand inside the command line; the caller adds the
    // quotes. The stream is a temporary that closes at the end of its statement, so the bytes are
    // written out before the tool starts.
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::ofstream(dir + name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          std::streamsize(bytes.size()));
        return dir + name;
    }

    std::string dir;
};

SavedGame Sample()
{
    SavedGame save;
    save.sceneNumber = 10200;
    save.skin = 1;
    save.objects = {1, 7, 12};
    save.stateFlags[1] = save.stateFlags[13] = save.stateFlags[999] = 1;
    // Some values have no exact float. The nearest to -734889.9 is -734889.875, and 1997868.4
    // becomes 1997868.375, which nine significant digits show as 1997868.38; the expected text
    // holds these forms.
    const float heroine[8] = {400.5f, 300.25f, -734889.9f, 274055.8f, 1997868.4f, 2267.0f, 0.0f, -12.5f};
    std::copy(heroine, heroine + 8, save.heroine);
    return save;
}

} // namespace

TEST_F(SaveTool, ShowsTheSceneSkinObjectsFlagsAndPlacement)
{
    std::vector<uint8_t> bytes = EncodeSavedGame(Sample());
    ASSERT_EQ(bytes.size(), 1056u);
    std::string out;
    ASSERT_EQ(RunTool("save show '" + Write("000.sav", bytes) + "'", &out), 0) << out;
    const std::string shown = "scene 10200\nskin 1\nobjects 3: 1 7 12\nflags set: 1 13 999\n"
                              "position 400.5 300.25\nmesh position -734889.875 274055.812 1997868.38\n"
                              "angles 2267 0 -12.5\n";
    EXPECT_EQ(out, shown);

    // A longer file's tail is ignored by the game, and said so.
    bytes.resize(bytes.size() + 20, 0xEE);
    ASSERT_EQ(RunTool("save show '" + Write("001.sav", bytes) + "'", &out), 0) << out;
    EXPECT_EQ(out, shown + "ignored 20 bytes after the saved game\n");
}

TEST_F(SaveTool, RefusesFilesTheGameWouldNotLoad)
{
    std::vector<uint8_t> bytes = EncodeSavedGame(Sample());
    // Skips 12 bytes and then 12 more for the three objects, to land among the flag bytes.
    bytes[12 + 12 + 40] = 2;
    std::string out;
    EXPECT_EQ(RunTool("save show '" + Write("bad.sav", bytes) + "'", &out), 2);
    EXPECT_NE(out.find("a flag byte other than 0 or 1"), std::string::npos) << out;
    // The bad flag is still in the bytes, but at 1000 of 1056 bytes the message must be about the
    // length.
    bytes.resize(1000);
    EXPECT_EQ(RunTool("save show '" + Write("short.sav", bytes) + "'", &out), 2);
    EXPECT_NE(out.find("shorter than"), std::string::npos) << out;
    // A file that cannot be opened gives status 1, unlike the status 2 for contents that are
    // refused.
    EXPECT_EQ(RunTool("save show '" + dir + "missing.sav'", &out), 1);
    EXPECT_NE(out.find("cannot open"), std::string::npos) << out;
}
