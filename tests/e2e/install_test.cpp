// The game as a player installs it: cmake --install into a prefix, the prefix
// made read-only, and the installed korvane2 started from an unrelated working
// directory with no --data. It finds <prefix>/share/korvane2 beside its bin/,
// plays the walkthrough to the same pictures, and keeps what it writes (the
// options file) under XDG_DATA_HOME, leaving the prefix exactly as installed.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "e2e/e2e_fixture.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Every entry below dir, relative, with its kind, size and modification time:
// the superuser writes into read-only directories, so "nothing changed" is
// checked on this listing rather than left to the permissions.
std::map<std::string, std::string> Listing(const std::string& dir)
{
    std::map<std::string, std::string> entries;
    std::error_code error;
    if (!fs::exists(dir, error))
        return entries;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        struct stat info;
        if (lstat(entry.path().c_str(), &info) != 0)
            continue;
        std::ostringstream line;
        line << (S_ISDIR(info.st_mode) ? "dir " : "file ") << info.st_size << " " << info.st_mtim.tv_sec << "."
             << info.st_mtim.tv_nsec;
        entries[fs::relative(entry.path(), dir).string()] = line.str();
    }
    return entries;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& listing)
{
    std::vector<std::string> names;
    for (const auto& entry : listing)
        names.push_back(entry.first);
    return names;
}

// Adds or removes the write bits of everything below dir and dir itself.
void SetWritable(const std::string& dir, bool writable)
{
    const fs::perm_options how = writable ? fs::perm_options::add : fs::perm_options::remove;
    const fs::perms bits =
        writable ? fs::perms::owner_write : fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        fs::permissions(entry.path(), bits, how | fs::perm_options::nofollow);
    fs::permissions(dir, bits, how);
}

// The walkthrough, then the options screen from the main menu it ends on: the
// left-handed box ticked and the back button, which writes the options file.
std::string WalkthroughThenOptions()
{
    std::string script = DemoWalkthrough();
    const size_t quit = script.rfind("quit");
    if (quit != std::string::npos)
        script.erase(quit);
    return script + "tap 48 39\nwait 5\ntap 229 168\ntap 288 210\nwait 1\nquit\n";
}

class InstallTest : public GameRunTest {
public:
    void TearDown() override
    {
        // Read-only folders could not be removed by a player.
        if (!prefix.empty() && fs::exists(prefix))
            SetWritable(prefix, true);
        GameRunTest::TearDown();
    }

    // cmake --install of this build into prefix; false with its output on failure.
    bool Install(std::string* output)
    {
        return RunShell(ShellQuote(K2_CMAKE_COMMAND) + " --install " + ShellQuote(K2_BINARY_DIR) + " --prefix " +
                            ShellQuote(prefix),
                        output);
    }

    std::string prefix;
};

} // namespace

TEST_F(InstallTest, TheInstalledGamePlaysFromAReadOnlyPrefixAndWritesUnderXdgOnly)
{
    prefix = root + "/prefix";
    std::string output;
    ASSERT_TRUE(Install(&output)) << output;

    // The programs, the desktop entry, the icons, and the demo exactly as built.
    for (const char* file : {"bin/korvane2", "bin/korvane2-tool", "share/applications/korvane2.desktop",
                             "share/icons/hicolor/48x48/apps/korvane2.png",
                             "share/icons/hicolor/64x64/apps/korvane2.png",
                             "share/icons/hicolor/128x128/apps/korvane2.png"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    // The entry names the program as its window does; the demo it plays is in the comment.
    const std::string entry = ReadWholeFile(prefix + "/share/applications/korvane2.desktop");
    for (const char* line : {"\nExec=korvane2\n", "\nName=Korvane 2\n", "\nComment="})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const size_t comment = entry.find("\nComment=");
    EXPECT_NE(entry.find("The Lamp on Gull Rock", comment), std::string::npos);
    EXPECT_LT(entry.find("The Lamp on Gull Rock", comment), entry.find('\n', comment + 1));
    // The data tree is the packages' folders, SAVE/ and the demo's loose files,
    // nothing else (no build system's files).
    const std::string demo = std::string(K2_DEMO_DIR);
    const std::string data = prefix + "/share/korvane2";
    std::vector<std::string> top = {"DATA", "SAVE", "SCENE"};
    for (const auto& entry : fs::directory_iterator(std::string(K2_SOURCE_DIR) + "/demo/assets/root"))
        top.push_back(entry.path().filename().string());
    std::sort(top.begin(), top.end());
    top.erase(std::unique(top.begin(), top.end()), top.end());
    std::vector<std::string> expected;
    for (const std::string& name : top) {
        expected.push_back(name);
        if (fs::is_directory(demo + "/" + name))
            for (const auto& entry : Listing(demo + "/" + name))
                expected.push_back(name + "/" + entry.first);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(Listing(data)), expected);
    for (const std::string& name : expected) {
        if (fs::is_regular_file(demo + "/" + name)) {
            EXPECT_EQ(ReadWholeFile(data + "/" + name), ReadWholeFile(demo + "/" + name)) << name;
        }
    }

    // The shipped defaults: the demo's own options and no saved game, whatever
    // was played in the build's play directory.
    EXPECT_EQ(ReadWholeFile(data + "/Options.ini"),
              ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/assets/root/Options.ini"));
    EXPECT_TRUE(fs::is_empty(data + "/SAVE"));

    SetWritable(prefix, false);
    const auto installed = Listing(prefix);
    program = prefix + "/bin/korvane2";
    const std::string script = WalkthroughThenOptions();
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;

    const auto shots = ShotFrames(script);
    ASSERT_EQ(shots.size(), 5u);
    std::vector<std::string> shotNames;
    for (const auto& shot : shots) {
        ExpectShotGolden(shot.first, "walkthrough_" + shot.first.substr(0, shot.first.size() - 4));
        shotNames.push_back(shot.first);
    }
    std::sort(shotNames.begin(), shotNames.end());

    // Nothing under the prefix changed; the options went to XDG_DATA_HOME, and
    // nothing else was written anywhere but the shots in the working directory.
    EXPECT_EQ(Listing(prefix), installed);
    EXPECT_EQ(Names(Listing(xdgDir)), (std::vector<std::string>{"korvane2", "korvane2/Options.ini"}));
    EXPECT_EQ(ReadWholeFile(xdgDir + "/korvane2/Options.ini"), "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 1\r\n");
    EXPECT_EQ(Names(Listing(shotDir)), shotNames);
    EXPECT_TRUE(Listing(homeDir).empty());
}
