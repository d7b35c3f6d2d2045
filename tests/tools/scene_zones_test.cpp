// korvane2-tool scene zones on the demo's data: what the game builds, printed.
#include <gtest/gtest.h>

#include <string>

#include "tools/tool_run.h"

namespace {

// The single quotes belong to the string: RunTool passes its arguments to a shell as they stand,
// and the quotes keep a path with spaces one word.
const std::string kDemo = std::string("'") + K2_DEMO_DIR + "'";

TEST(SceneZones, PrintsTheZonesOfADemoSceneInOrder)
{
    std::string out;
    ASSERT_EQ(RunTool("scene zones " + kDemo + " 10410", &out), 0) << out;
    // RunTool puts both streams in out, so comparing the whole text fails on any extra message as
    // well as on a changed zone or order.
    EXPECT_EQ(out,
              "Dialog 4101 rect 245 95 301 158 if 1 do 0 topic -1 sprite 0 0 loops 0\n"
              "Object 3 rect 36 78 121 158 if -30 do 30 topic -1 sprite 36 78 loops 0\n"
              "Object 5 rect 174 120 240 161 if -50 do 50 topic -1 sprite 176 122 loops 0\n"
              "Exit 10400 rect 0 208 319 239 if 1 do 0 topic -1 sprite 0 0 loops 0\n");

    ASSERT_EQ(RunTool("scene zones " + kDemo + " 10300", &out), 0) << out;
    // This match stops after the topic, so the sprite and loops of the Drop zone are left open.
    EXPECT_NE(out.find("Drop 2 rect 158 88 205 183 if -20 do 20 topic -1"), std::string::npos) << out;
    EXPECT_NE(out.find("Sound 2 rect 158 88 205 183 if 20,-21 do 0 topic -1 sprite 0 0 loops 0\n"), std::string::npos)
        << out;
    EXPECT_NE(out.find("Exit 10450 rect -1 -1 -1 -1 if 21,-22 do 22 topic -1 sprite 0 0 loops 0 automatic\n"),
              std::string::npos)
        << out;
}

TEST(SceneZones, EveryDemoGameSceneLists)
{
    for (const char* scene : {"10100", "10200", "10300", "10400", "10410", "10500", "10600", "10900", "90500",
                              "90600"}) {
        std::string out;
        EXPECT_EQ(RunTool("scene zones " + kDemo + " " + scene, &out), 0) << scene << ": " << out;
        // The status is 0 here, so only the text can show that something was ignored.
        EXPECT_EQ(out.find("ignored"), std::string::npos) << scene << ": " << out;
    }
}

TEST(SceneZones, RefusesWhatIsNoGameScene)
{
    // Each args starts with a space because it is appended directly to kDemo. Status 1 goes with a
    // number that names no usable scene, 2 with a word that is no number.
    struct Case {
        const char* args;
        int status;
        const char* message;
    } cases[] = {
        {" 90000", 1, "is not a game scene"},
        {" 12345", 1, "has no description"},
        {" ten", 2, "is not a scene number"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunTool("scene zones " + kDemo + c.args, &out), c.status) << c.args;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    std::string out;
    // An unknown word after scene is a usage error, status 2; a data directory that does not exist
    // gives 1.
    EXPECT_EQ(RunTool("scene list " + kDemo + " 10410", &out), 2);
    EXPECT_EQ(RunTool("scene zones /nonexistent 10410", &out), 1);
}

} // namespace
