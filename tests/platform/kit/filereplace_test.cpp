// Replacing a file whole: the new bytes only ever reach it by a rename, so a
// failure at any call leaves the old file (or no file) and nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "kit/filereplace.h"
#include "support/refusals.h"
#include "support/temp_dir.h"

namespace {

// Returns bare names, sorted because directory_iterator gives them in no fixed order. Comparing
// the full list also reveals temporary files left beside the target.
std::vector<std::string> Names(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileReplace, ReplacesTheWholeFileKeepingItsPermissions)
{
    TempDir dir;
    dir.Write("real.ini", "a much longer old text that a short one must not leave a tail of\r\n");
    ASSERT_EQ(chmod((dir / "real.ini").c_str(), 0640), 0);

    ASSERT_EQ(FileReplaceWhole((dir / "real.ini").c_str(), "short\r\n", 7), 0);
    EXPECT_EQ(dir.Read("real.ini"), "short\r\n");
    struct stat st;
    ASSERT_EQ(stat((dir / "real.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"real.ini"});

    // Game names work as elsewhere in the kit (backslashes, any letter case).
    ASSERT_EQ(FileReplaceWhole((dir.Path() + "\\REAL.INI").c_str(), "x", 1), 0);
    EXPECT_EQ(dir.Read("real.ini"), "x");
}

// Whatever the name holds is replaced, never written through: a symbolic link
// (to a file outside, to one beside it, or to nothing) becomes the new file,
// and what it pointed at keeps its bytes; a FIFO is replaced without blocking.
TEST(FileReplace, ALinkOrASpecialFileIsReplacedItselfNeverWrittenThrough)
{
    TempDir outside, dir;
    outside.Write("victim.txt", "the player's own file\n");
    dir.Write("beside.ini", "beside\n");
    const struct {
        const char* name;
        std::function<void(const std::string& path)> plant;
    } cases[] = {
        {"a link leading outside", [&](const std::string& path) {
             std::filesystem::create_symlink(outside / "victim.txt", path);
         }},
        {"a link to a file beside it", [&](const std::string& path) {
             std::filesystem::create_symlink("beside.ini", path);
         }},
        {"a dangling link", [&](const std::string& path) {
             std::filesystem::create_symlink(outside / "absent.txt", path);
         }},
        {"a hard link", [&](const std::string& path) {
             std::filesystem::create_hard_link(outside / "victim.txt", path);
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir / "Options.ini");
        c.plant(dir / "Options.ini");
        EXPECT_EQ(FileReplaceWhole((dir / "Options.ini").c_str(), "new\r\n", 5), 0);
        EXPECT_EQ(FileReplaceWholeIn(dir.Path().c_str(), "Options.ini", "newer\r\n", 7, 0), 0);
        EXPECT_FALSE(std::filesystem::is_symlink(dir / "Options.ini"));
        EXPECT_EQ(dir.Read("Options.ini"), "newer\r\n");
        EXPECT_EQ(outside.Read("victim.txt"), "the player's own file\n");
        EXPECT_EQ(dir.Read("beside.ini"), "beside\n");
        EXPECT_EQ(Names(outside.Path()), std::vector<std::string>{"victim.txt"});
    }
}

// Below the game-files directory nothing is followed: a directory on the way
// that is a link (inside or out) or not a directory refuses the write, and
// says so once; missing directories are made when asked; entries are found in
// any letter case; a name that is taken stays when the write must be new.
TEST(FileReplace, WritesBelowADirectoryFollowNothingInIt)
{
    TempDir outside, dir;
    outside.MakeDir("saves");
    dir.MakeDir("real");
    RefusalLines told;
    KitSetAppDirectory(dir.Path().c_str());
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* file;
        uint32_t flags;
        int status;
        const char* told;     // the line told, or ""
    } cases[] = {
        {"SAVE a link leading outside", [&] { std::filesystem::create_directory_symlink(outside / "saves", dir / "SAVE"); },
         "SAVE/000.sav", KIT_REPLACE_MAKE_DIRECTORIES, 1, "korvane2: SAVE: a symbolic link, which is not followed here"},
        {"SAVE a link to a directory beside it", [&] { std::filesystem::create_directory_symlink("real", dir / "SAVE"); },
         "SAVE/000.sav", 0, 1, "korvane2: SAVE: a symbolic link, which is not followed here"},
        {"SAVE a file", [&] { dir.Write("SAVE", "not a directory"); },
         "SAVE/000.sav", KIT_REPLACE_MAKE_DIRECTORIES, 1, "korvane2: SAVE: not a directory"},
        {"SAVE missing, not to be made", [] {}, "SAVE/000.sav", 0, 1, ""},
        {"SAVE missing, made", [] {}, "SAVE/000.sav", KIT_REPLACE_MAKE_DIRECTORIES, 0, ""},
        {"save in other letters", [&] { dir.MakeDir("save"); dir.Write("save/000.SAV", "old"); },
         "SAVE/000.sav", 0, 0, ""},
        {"a way out with ..", [] {}, "../000.sav", KIT_REPLACE_MAKE_DIRECTORIES, 1, ""},
        {"a directory of that name", [&] { dir.MakeDir("SAVE/000.sav"); }, "SAVE/000.sav", 0, 1, ""},
        {"new only, the name taken", [&] { dir.Write("SAVE/000.sav", "old"); }, "SAVE/000.sav",
         KIT_REPLACE_NEW_ONLY, 9, ""},
        {"new only, the name free", [&] { dir.MakeDir("SAVE"); }, "SAVE/000.sav", KIT_REPLACE_NEW_ONLY, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* entry : {"SAVE", "save"})
            std::filesystem::remove_all(dir / entry);
        c.plant();
        told.Clear();
        EXPECT_EQ(FileReplaceWholeIn(dir.Path().c_str(), c.file, "new", 3, c.flags), c.status);
        EXPECT_TRUE(told.Are(c.told)) << testing::PrintToString(told.lines);
        EXPECT_TRUE(Names(outside / "saves").empty());
        EXPECT_TRUE(Names(dir / "real").empty());
        if (c.status == 0) {
            const std::string written = std::filesystem::exists(dir / "save") ? "save/000.SAV" : "SAVE/000.sav";
            EXPECT_EQ(dir.Read(written), "new");
        }
    }
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"SAVE", "real"}));
}

// What a writer killed between its two steps leaves (NAME.new-XXXXXXXX) goes
// before the next write of that name, and at the start in a whole directory;
// names that only look alike stay.
TEST(FileReplace, LeftoverTemporariesOfTheKitsOwnPatternAreRemoved)
{
    TempDir dir;
    const std::vector<std::string> leftovers = {"000.sav.new-0123abcd", "000.bmp.new-ffffffff", "Options.ini.new-00000000"};
    const std::vector<std::string> alike = {"000.sav.new-0123ABCD", "000.sav.new-0123abc", "000.sav.new-0123abcde",
                                            "000.sav.new-0123abcg", "000.sav.old-0123abcd", ".new-0123abcd",
                                            "notes.txt"};
    auto plant = [&] {
        for (const auto& name : leftovers)
            dir.Write("SAVE/" + name, "left");
        for (const auto& name : alike)
            dir.Write("SAVE/" + name, "mine");
        dir.MakeDir("SAVE/dir.sav.new-12345678");
    };
    plant();
    ASSERT_EQ(FileReplaceWholeIn(dir.Path().c_str(), "SAVE/000.sav", "new", 3, 0), 0);
    std::vector<std::string> expected = alike;
    expected.insert(expected.end(), {"000.bmp.new-ffffffff", "000.sav", "Options.ini.new-00000000", "dir.sav.new-12345678"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir / "SAVE"), expected);

    plant();
    EXPECT_EQ(FileRemoveTemporariesIn(dir.Path().c_str(), "SAVE"), 3);
    expected = alike;
    expected.insert(expected.end(), {"000.sav", "dir.sav.new-12345678"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir / "SAVE"), expected);
}

TEST(FileReplace, AFailureAtAnyCallLeavesTheOldFileOrNone)
{
    TempDir dir;
    const std::string old = "the old file\r\n";
    dir.Write("old.bin", old);
    const std::string fresh(3000, 'n');

    // 0 lets every call succeed. This clean run finds out how many calls one replacement makes,
    // which sets the range of the loop below.
    FileFailReplaceCall(0);
    KitFileReplace replace;
    ASSERT_EQ(FileReplaceBegin(&replace, (dir / "counted.bin").c_str()), 0);
    ASSERT_TRUE(FileReplaceWrite(&replace, fresh.data(), 1000));
    ASSERT_TRUE(FileReplaceWrite(&replace, fresh.data() + 1000, 2000));
    ASSERT_EQ(FileReplaceCommit(&replace), 0);
    const uint32_t calls = FileReplaceCallCount();
    EXPECT_EQ(calls, 8u);   // create, two writes, flush, sync, permissions, close, rename
    // The checks in the loop expect old.bin to be alone in the directory.
    std::filesystem::remove(dir / "counted.bin");

    // One target exists and the other does not: the first must keep its old bytes, the second must
    // not appear.
    for (const char* target : {"old.bin", "new.bin"}) {
        for (uint32_t n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(target) + " call " + std::to_string(n));
            // Makes the nth call fail. With n = 1 it is the create in FileReplaceBegin, with 2 or
            // 3 one of the writes, and from 4 to 8 a step of the commit.
            FileFailReplaceCall(n);
            int status = 0;
            if (FileReplaceBegin(&replace, (dir / target).c_str()) != 0) {
                status = 1;
            } else {
                // The results of the writes are ignored on purpose: a failed write must be
                // remembered, so that the commit returns 1 and does not rename an incomplete file.
                FileReplaceWrite(&replace, fresh.data(), 1000);
                FileReplaceWrite(&replace, fresh.data() + 1000, 2000);
                status = FileReplaceCommit(&replace);
            }
            FileFailReplaceCall(0);
            EXPECT_EQ(status, 1);
            EXPECT_EQ(dir.Read("old.bin"), old);
            // Covers both the temporary file and new.bin. The same replace object is used again on
            // the next turn, so a failed attempt must also leave it ready for another begin.
            EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"old.bin"});
        }
    }
}

TEST(FileReplace, RefusesWhatCannotBeAFile)
{
    TempDir dir;
    dir.MakeDir("folder");
    // A directory or a missing parent gives 1, a null name 4. The directory stays as it was and
    // the missing parent is not created.
    EXPECT_EQ(FileReplaceWhole((dir / "folder").c_str(), "x", 1), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder"));
    EXPECT_EQ(FileReplaceWhole((dir / "missing/x.bin").c_str(), "x", 1), 1);
    EXPECT_EQ(FileReplaceWhole(static_cast<const char*>(nullptr), "x", 1), 4);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"folder"});
}
