// Where the game keeps the files it writes: its data directory when it may
// write there, else a place of that game's own under $XDG_DATA_HOME/korvane2/
// or ~/.local/share/korvane2/ (the installed demo's being korvane2/ itself),
// and nowhere at all when there is no home directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/gamefiles.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

class GameFilesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/korvane2-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        const char* xdg = getenv("XDG_DATA_HOME");
        const char* home = getenv("HOME");
        savedXdg = xdg ? xdg : "";
        savedHome = home ? home : "";
        hadXdg = xdg != nullptr;
        hadHome = home != nullptr;
    }
    void TearDown() override
    {
        if (hadXdg)
            setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        if (hadHome)
            setenv("HOME", savedHome.c_str(), 1);
        else
            unsetenv("HOME");
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory() && !entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    // A data directory below root with no write bits (read-only even for the superuser).
    std::string ReadOnlyData(const std::string& relative)
    {
        const std::string path = root + "/" + relative;
        fs::create_directories(path);
        fs::permissions(path, fs::perms(0555));
        return path;
    }
    std::string root, savedXdg, savedHome;
    bool hadXdg = false, hadHome = false;
};

struct DirectoryCase {
    const char* name;
    bool dataExists;          // an existing data directory
    bool readOnly;            // ... with no write permission bits (chmod a-w)
    const char* xdg;          // XDG_DATA_HOME below root ("" unset, "rel" relative)
    const char* home;         // HOME below root ("/" the root directory itself)
    const char* expected;     // below root; "+" ends it with the game's own name
};

const DirectoryCase kDirectoryCases[] = {
    {"a writable data directory holds them", true, false, "/xdg", "/home", "/data/"},
    {"a read-only one does not, even for the superuser", true, true, "/xdg", "/home", "/xdg/korvane2/+"},
    {"else XDG_DATA_HOME", false, false, "/xdg", "/home", "/xdg/korvane2/+"},
    {"a relative XDG_DATA_HOME is ignored", false, false, "rel", "/home", "/home/.local/share/korvane2/+"},
    {"unset, the home directory's", false, false, "", "/home", "/home/.local/share/korvane2/+"},
};

// What the user database says the home directory is.
std::string DatabaseHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
}

} // namespace

TEST_F(GameFilesTest, TheDirectoryFollowsTheDataDirectoryThenXdg)
{
    const std::string own = KitGameFilesName(root + "/data") + "/";
    for (const DirectoryCase& c : kDirectoryCases) {
        SCOPED_TRACE(c.name);
        if (c.dataExists) {
            fs::create_directories(root + "/data");
            fs::permissions(root + "/data", c.readOnly ? fs::perms(0555) : fs::perms(0755));
        } else {
            fs::remove_all(root + "/data");
        }
        setenv("HOME", (root + c.home).c_str(), 1);
        if (std::string(c.xdg).empty())
            unsetenv("XDG_DATA_HOME");
        else if (std::string(c.xdg) == "rel")
            setenv("XDG_DATA_HOME", "relative/share", 1);
        else
            setenv("XDG_DATA_HOME", (root + c.xdg).c_str(), 1);
        std::string expected = root + c.expected;
        if (expected.back() == '+')
            expected = expected.substr(0, expected.size() - 1) + own;
        EXPECT_EQ(KitGameFilesDirectoryFor(root + "/data", "/nowhere/bin/"), expected);
        EXPECT_EQ(KitGameFilesDirectoryFor(root + "/data/", "/nowhere/bin/"), expected);
    }
}

// Each read-only game has a place of its own, named after its directory and the
// hash of its canonical path, the same on every run and whichever way the
// directory is named; the installed demo keeps korvane2/ itself.
TEST_F(GameFilesTest, EachReadOnlyGameHasItsOwnPlaceAndTheInstalledDemoKeepsItsOld)
{
    const struct {
        const char* path;
        const char* name;
    } names[] = {
        {"/games/My Game!", "My_Game_-0fae91c9"},
        {"/games/.hidden", "_hidden-c0842a74"},
        {"/", "game-2a0c975e"},
        {"/opt/k2/share/Ein-Spiel_2.0", "Ein-Spiel_2.0-ac25f8cb"},
        {"/mnt/usb/Spiel", "Spiel-305313fa"},
        {"/mnt/usb/Spiel/", "Spiel-305313fa"},
        {"/a/abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz012345-"},
    };
    for (const auto& c : names)
        EXPECT_EQ(KitGameFilesName(c.path).substr(0, std::string(c.name).size()), c.name) << c.path;

    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    const std::string first = KitGameFilesDirectoryFor(ReadOnlyData("games/one/Spiel"), "/nowhere/bin/");
    const std::string second = KitGameFilesDirectoryFor(ReadOnlyData("games/two/Spiel"), "/nowhere/bin/");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find(root + "/xdg/korvane2/Spiel-"), 0u) << first;
    EXPECT_EQ(second.find(root + "/xdg/korvane2/Spiel-"), 0u) << second;
    fs::create_directory_symlink(root + "/games/one", root + "/link");
    EXPECT_EQ(KitGameFilesDirectoryFor(root + "/link/Spiel", "/nowhere/bin/"), first);
    EXPECT_EQ(KitGameFilesDirectoryFor(root + "/games/one/Spiel", "/nowhere/bin/"), first);

    const std::string installed = ReadOnlyData("prefix/share/korvane2");
    fs::create_directories(root + "/prefix/bin");
    EXPECT_EQ(KitGameFilesDirectoryFor(installed, root + "/prefix/bin/"), root + "/xdg/korvane2/");
    // Another build's share directory is just another game.
    EXPECT_EQ(KitGameFilesDirectoryFor(installed, root + "/games/one/").find(root + "/xdg/korvane2/korvane2-"), 0u);
}

// Without XDG_DATA_HOME, a HOME that is unset, relative or the root directory
// gives way to the user database; never the file-system root's /.local/share.
TEST_F(GameFilesTest, WithoutAHomeTheUserDatabaseIsAsked)
{
    const std::string database = DatabaseHome();
    if (database.empty() || database == "/")
        GTEST_SKIP() << "the user database gives this user no home directory";
    const std::string data = ReadOnlyData("Spiel");
    const std::string expected = database + "/.local/share/korvane2/" + KitGameFilesName(data) + "/";
    unsetenv("XDG_DATA_HOME");
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home", "/", "//"}) {
        SCOPED_TRACE(home ? home : "unset");
        if (home)
            setenv("HOME", home, 1);
        else
            unsetenv("HOME");
        EXPECT_EQ(KitGameFilesDirectoryFor(data, "/nowhere/bin/"), expected);
    }
}

// A user the database does not know, with neither variable, has nowhere to
// write: no directory at all, said once.
TEST_F(GameFilesTest, WithNoHomeAnywhereThereIsNowhereAndItIsSaidOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can become a user the database does not know";
    const uid_t stranger = 54321;
    if (getpwuid(stranger))
        GTEST_SKIP() << "uid " << stranger << " is in the user database here";
    fs::permissions(root, fs::perms(0755));
    const std::string data = ReadOnlyData("Spiel");
    const std::string errors = root + "/stderr.txt";
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, 2) < 0 || setgid(stranger) != 0 || setuid(stranger) != 0)
            _exit(2);
        unsetenv("XDG_DATA_HOME");
        unsetenv("HOME");
        const bool nowhere = KitGameFilesDirectoryFor(data, "/nowhere/bin/").empty() &&
                             KitGameFilesDirectoryFor(data, "/nowhere/bin/").empty() &&
                             KitGameFileToRead(data, "Options.ini") == data + "/Options.ini";
        _exit(nowhere ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWholeFile(errors), "korvane2: nowhere to keep saved games and options (no XDG_DATA_HOME, no HOME "
                                     "and no home directory for this user): playing without saving\n");
}

TEST_F(GameFilesTest, ReadingPrefersTheGamesOwnCopy)
{
    // The data directory is missing (so not writable): the game's own
    // directory is below the XDG one.
    setenv("XDG_DATA_HOME", (root + "/xdg").c_str(), 1);
    const std::string data = root + "/data/";
    const std::string own = KitGameFilesDirectoryFor(data, "/nowhere/bin/");
    EXPECT_EQ(KitGameFileToRead(data, "Options.ini"), data + "Options.ini");
    fs::create_directories(own);
    // A link there is not the game's own copy.
    std::ofstream(root + "/elsewhere.ini") << "LeftWriter = 1\n";
    fs::create_symlink(root + "/elsewhere.ini", own + "Options.ini");
    EXPECT_EQ(KitGameFileToRead(data, "Options.ini"), data + "Options.ini");
    fs::remove(own + "Options.ini");
    std::ofstream(own + "Options.ini") << "LeftWriter = 1\n";
    EXPECT_EQ(KitGameFileToRead(data, "Options.ini"), own + "Options.ini");
}
