// Replacing a file whole: the new bytes only ever reach it by a rename, so a
// failure at any call leaves the old file (or no file) and nothing beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "kit/filereplace.h"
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

TEST(FileReplace, ReplacesTheWholeFileKeepingItsPermissionsAndLinks)
{
    TempDir dir;
    // The old text is longer than the new, so overwriting in place without truncating would leave
    // a visible tail.
    dir.Write("real.ini", "a much longer old text that a short one must not leave a tail of\r\n");
    // A rename puts a new file in place of the old one, so the mode has to be carried over. 0640
    // differs from the 0644 that new files commonly get, which makes a lost mode visible.
    ASSERT_EQ(chmod((dir / "real.ini").c_str(), 0640), 0);
    std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");

    // Goes through the link. Renaming onto the link itself would turn it into a plain file and
    // leave real.ini with the old text.
    ASSERT_EQ(FileReplaceWhole((dir / "link.ini").c_str(), "short\r\n", 7), 0);
    EXPECT_EQ(dir.Read("real.ini"), "short\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
    struct stat st;
    ASSERT_EQ(stat((dir / "real.ini").c_str(), &st), 0);
    // The mask drops the file type bits, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"link.ini", "real.ini"}));

    // Game names work as elsewhere in the kit (backslashes, any letter case).
    ASSERT_EQ(FileReplaceWhole((dir.Path() + "\\REAL.INI").c_str(), "x", 1), 0);
    EXPECT_EQ(dir.Read("real.ini"), "x");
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
