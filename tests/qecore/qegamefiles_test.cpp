// Where the game keeps the files it writes: its data directory when it may
// write there, else $XDG_DATA_HOME/korvane2/ or ~/.local/share/korvane2/.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "qecore/qegamefiles.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh directory under /tmp, below which it puts the data, home and XDG
// directories. The environment belongs to the whole process, so SetUp saves the two variables that
// tests overwrite and TearDown puts them back.
class GameFilesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/korvane2-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const char* xdg = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        // Copied at once, because a later setenv may invalidate the pointers from getenv. hadXdg
        // tells an unset variable from an empty one, which savedXdg alone cannot.
        savedXdg = xdg ? xdg : "";
        savedHome = home ? home : "";
        hadXdg = xdg != nullptr;
    }
    void TearDown() override
    {
        if (hadXdg)
            setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(root);
    }
    std::string root, savedXdg, savedHome;
    bool hadXdg = false;
};

struct DirectoryCase {
    const char* name;
    bool dataExists;          // an existing data directory
    bool readOnly;            // ... with no write permission bits (chmod a-w)
    const char* xdg;          // XDG_DATA_HOME below root ("" unset, "rel" relative)
    const char* expected;     // below root
};

const DirectoryCase kDirectoryCases[] = {
    {"a writable data directory holds them", true, false, "/xdg", "/data/"},
    {"a read-only one does not, even for the superuser", true, true, "/xdg", "/xdg/korvane2/"},
    {"else XDG_DATA_HOME", false, false, "/xdg", "/xdg/korvane2/"},
    {"a relative XDG_DATA_HOME is ignored", false, false, "rel", "/home/.local/share/korvane2/"},
    {"unset, the home directory's", false, false, "", "/home/.local/share/korvane2/"},
};

} // namespace

TEST_F(GameFilesTest, TheDirectoryFollowsTheDataDirectoryThenXdg)
{
    for (const DirectoryCase& c : kDirectoryCases) {
        SCOPED_TRACE(c.name);
        if (c.dataExists) {
            fs::create_directories(root + "/data");
            // The superuser may write in spite of 0555, so the read-only row holds for every user
            // only if the permission bits themselves are looked at.
            fs::permissions(root + "/data", c.readOnly ? fs::perms(0555) : fs::perms(0755));
        } else
            fs::remove_all(root + "/data");
        setenv("HOME", (root + "/home").c_str(), 1);
        if (std::string(c.xdg).empty())
            unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "rel")
            setenv("XDG_DATA_HOME", "relative/share", 1);
        else
            setenv("XDG_DATA_HOME", (root + c.xdg).c_str(), 1);
        // With or without a slash at the end of the argument, the result ends with exactly one.
        EXPECT_EQ(QeGameFilesDirectory(root + "/data"), root + c.expected);
        EXPECT_EQ(QeGameFilesDirectory(root + "/data/"), root + c.expected);
    }
}

TEST_F(GameFilesTest, ReadingPrefersTheGamesOwnCopy)
{
    // The data directory is missing (so not writable): the game's own
    // directory is the XDG one.
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    const std::string data = root + "/data/";
    // Neither copy exists yet, and the answer is still the path in the data directory.
    EXPECT_EQ(QeGameFileToRead(data, "Options.ini"), data + "Options.ini");
    fs::create_directories(root + "/xdg/korvane2");
    std::ofstream(root + "/xdg/korvane2/Options.ini") << "LeftWriter = 1\n";
    EXPECT_EQ(QeGameFileToRead(data, "Options.ini"), root + "/xdg/korvane2/Options.ini");
}
