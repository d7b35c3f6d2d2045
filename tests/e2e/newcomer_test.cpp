// The newcomer's path: build, play in the build's play directory, rebuild,
// install. The demo's data is built alone from a copy of demo/ with the build's
// own rules (tests/e2e/newcomer/CMakeLists.txt wraps demo/CMakeLists.txt), so
// that the test plays, changes the sources and installs without touching this
// build's own directories. A save and changed options in the play directory
// never reach the demo as built (which the end-to-end tests and the install
// start from) nor the install, and a rebuild after a change to the demo brings
// the play directory in step while keeping the player's save, options and
// screenshots.
#include <filesystem>
#include <fstream>

#include "e2e/e2e_fixture.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// The options screen from the menu: the left-handed box ticked, then back,
// which writes the options file.
const char kLeftHanded[] = "tap 48 39\nwait 5\ntap 229 168\ntap 288 210\nwait 1\n";

// The tree without the player's files (Options.ini, SAVE/, screenshots/).
std::map<std::string, std::string> DataFiles(std::map<std::string, std::string> tree)
{
    for (auto entry = tree.begin(); entry != tree.end();) {
        const std::string& name = entry->first;
        const bool player = name == "Options.ini" || name.rfind("SAVE/", 0) == 0 || name == "screenshots" ||
                            name.rfind("screenshots/", 0) == 0;
        entry = player ? tree.erase(entry) : std::next(entry);
    }
    return tree;
}

} // namespace

class NewcomerTest : public GameRunTest {
public:
    void SetUp() override
    {
        GameRunTest::SetUp();
        sources = root + "/src/demo";
        build = root + "/build";
        play = build + "/demo/";
        dist = build + "/demo-dist/";
        fs::create_directories(root + "/src");
        fs::copy(std::string(K2_SOURCE_DIR) + "/demo", sources, fs::copy_options::recursive);
    }

    // Configures (the first time) and builds the demo alone; false with its output.
    bool BuildDemo(std::string* output)
    {
        const std::string cmake = ShellQuote(K2_CMAKE_COMMAND);
        if (!fs::exists(build) &&
            !RunShell(cmake + " -S " + ShellQuote(std::string(K2_SOURCE_DIR) + "/tests/e2e/newcomer") + " -B " +
                          ShellQuote(build) + " -DK2_TOOL=" + ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool") +
                          " -DK2_DEMO_SOURCE=" + ShellQuote(sources),
                      output))
            return false;
        return RunShell(cmake + " --build " + ShellQuote(build), output);
    }

    std::string sources, build, play, dist;
};

TEST_F(NewcomerTest, PlayingNeverReachesTheBuiltDemoOrTheInstallAndARebuildKeepsThePlayersFiles)
{
    // The fixture's own copy, which every end-to-end test plays on, is the demo
    // as built with its shipped defaults, not the directory the game is played in.
    EXPECT_FALSE(fs::equivalent(K2_DEMO_DIR, K2_PLAY_DIR));
    const std::string shippedOptions = ReadWholeFile(sources + "/assets/root/Options.ini");
    ASSERT_NE(shippedOptions, "");
    EXPECT_EQ(ReadWholeFile(dataDir + "Options.ini"), shippedOptions);
    EXPECT_TRUE(fs::is_empty(dataDir + "SAVE"));

    // A file the first build ships and the second does not.
    std::ofstream(sources + "/assets/root/extra.txt") << "shipped once\n";
    std::string output;
    ASSERT_TRUE(BuildDemo(&output)) << output;
    const auto built = TreeDigests(dist);
    ASSERT_TRUE(built.count("SCENE/Demo_Scenes.epk"));
    EXPECT_EQ(TreeDigests(play), built);

    // Play there: a save in slot 0, left-handed play, a screenshot.
    dataDir = play;
    GameRunResult run = Run(ToTheJetty() + SaveIn(0) + kMenu + kLeftHanded + "quit\n");
    ASSERT_EQ(run.status, 0) << run.errorText;
    fs::create_directories(play + "screenshots");
    std::ofstream(play + "screenshots/korvane2-001.png") << "a screenshot";
    const auto played = TreeDigests(play);
    ASSERT_TRUE(played.count("SAVE/000.sav") && played.count("SAVE/000.bmp"));
    ASSERT_NE(ReadWholeFile(play + "Options.ini"), shippedOptions);
    EXPECT_EQ(TreeDigests(dist), built) << "the play reached the built demo";

    // The demo changes (a scene, the default options, a file gone) and is built
    // again: the play directory follows it, the player's files stay.
    std::ofstream(sources + "/src/scenes/10100.ini", std::ios::app) << "; changed\r\n";
    std::ofstream(sources + "/assets/root/Options.ini", std::ios::binary) << "SoundVolume = 32\r\n";
    fs::remove(sources + "/assets/root/extra.txt");
    output.clear();
    ASSERT_TRUE(BuildDemo(&output)) << output;
    const auto rebuilt = TreeDigests(dist);
    ASSERT_NE(rebuilt.at("SCENE/Demo_Scenes.epk"), built.at("SCENE/Demo_Scenes.epk"));
    EXPECT_EQ(rebuilt.count("extra.txt"), 0u);
    const auto after = TreeDigests(play);
    EXPECT_EQ(DataFiles(after), DataFiles(rebuilt));
    for (const char* kept : {"Options.ini", "SAVE/000.sav", "SAVE/000.bmp", "screenshots/korvane2-001.png"}) {
        ASSERT_TRUE(after.count(kept)) << kept;
        EXPECT_EQ(after.at(kept), played.at(kept)) << kept;
    }

    // The install holds the demo as built: its defaults and no saved game.
    const std::string prefix = root + "/prefix";
    output.clear();
    ASSERT_TRUE(RunShell(ShellQuote(K2_CMAKE_COMMAND) + " --install " + ShellQuote(build) + " --prefix " +
                             ShellQuote(prefix),
                         &output))
        << output;
    const auto installed = TreeDigests(prefix + "/share/korvane2");
    EXPECT_EQ(installed, rebuilt);
    EXPECT_EQ(ReadWholeFile(prefix + "/share/korvane2/Options.ini"), "SoundVolume = 32\r\n");
    EXPECT_EQ(installed.at("SAVE"), "/");
    EXPECT_EQ(installed.count("SAVE/000.sav"), 0u);
}
