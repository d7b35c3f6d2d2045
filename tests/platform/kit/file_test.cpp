// KitFile on plain files: the open modes, creation, sizes, mixed reading and
// writing, and directory listings.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "kit/file.h"
#include "support/refusals.h"
#include "support/temp_dir.h"

namespace {

// Each test gets a new temporary directory with a six-byte and an empty file, and the application
// directory is pointed at it, so relative names such as "Data\\Story.txt" lead there and not into
// the working directory.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty base path.
        ASSERT_FALSE(dir.Path().empty());
        dir.Write("Data/Story.txt", "abcdef");
        dir.Write("Data/Empty.txt", "");
        KitSetAppDirectory(dir.Path().c_str());
    }
    // Reads from the current position, without rewinding, in pieces of up to 64 bytes until a read
    // gives 0. A caller that has just written must seek back first.
    std::string ReadAll(KitFile* file)
    {
        std::string out;
        char buffer[64];
        while (uint32_t n = FileRead(file, buffer, sizeof buffer))
            out.append(buffer, n);
        return out;
    }
    TempDir dir;
};

TEST_F(FileTest, OpenModesOnAnExistingFile)
{
    struct Case {
        int mode;
        bool writes;
    };
    // Mode 0 behaves as reading: the open succeeds and a write gives 0.
    const Case cases[] = {{0, false}, {KIT_FILE_READ, false}, {KIT_FILE_WRITE, true}, {KIT_FILE_READWRITE, true}};
    for (const Case& c : cases) {
        // Written afresh in each round, because the writing modes leave "XYcdef" behind for the
        // next one.
        dir.Write("Data/Story.txt", "abcdef");
        KitFile file;
        ASSERT_EQ(FileOpen(&file, "data\\STORY.TXT", c.mode), 0) << c.mode;
        EXPECT_EQ(FileWrite(&file, "XY", 2), c.writes ? 2u : 0u) << c.mode;
        EXPECT_EQ(FileClose(&file), 0);
        // Writing starts at the beginning and never shortens the file.
        EXPECT_EQ(dir.Read("Data/Story.txt"), c.writes ? "XYcdef" : "abcdef") << c.mode;
    }
}

TEST_F(FileTest, OpenNeverCreates)
{
    for (int mode : {KIT_FILE_READ, KIT_FILE_WRITE, KIT_FILE_READWRITE}) {
        KitFile file;
        EXPECT_EQ(FileOpen(&file, "Data\\Missing.txt", mode), 1) << mode;
        EXPECT_EQ(file.handle, nullptr);
        // A mode that created the file while failing would show up here, and would also let the
        // next mode's open succeed.
        EXPECT_FALSE(FileExists("Data\\Missing.txt")) << mode;
    }
    KitFile file;
    EXPECT_EQ(FileOpen(&file, "Data", KIT_FILE_READ), 1); // a directory is not a file
    // The name exists, so status 4 can only come from the null file object; it differs from the 1
    // of a file that cannot be opened.
    EXPECT_EQ(FileOpen(static_cast<KitFile*>(nullptr), "Data\\Story.txt", KIT_FILE_READ), 4);
}

TEST_F(FileTest, CreateTruncatesOrCreates)
{
    KitFile file;
    ASSERT_EQ(FileCreate(&file, "DATA\\story.txt"), 0);
    // The six old bytes are gone as soon as the file is created, before the first write. Opening
    // for writing would have kept them and ended in "12cdef".
    EXPECT_EQ(FileSize(&file), 0u);
    EXPECT_EQ(FileWrite(&file, "12", 2), 2u);
    EXPECT_EQ(FileSize(&file), 2u); // buffered bytes count
    FileClose(&file);
    EXPECT_EQ(dir.Read("Data/Story.txt"), "12");

    ASSERT_EQ(FileCreate(&file, L"data\\New.bin"), 0);
    EXPECT_EQ(FileWrite(&file, "new", 3), 3u);
    // The write left the position at 3, the end of the file; without this seek ReadAll would
    // return an empty string.
    ASSERT_EQ(FileSeek(&file, 0, KIT_SEEK_SET), 0);
    EXPECT_EQ(ReadAll(&file), "new");
    FileClose(&file);
    EXPECT_EQ(dir.Read("Data/New.bin"), "new");
}

TEST_F(FileTest, Sizes)
{
    EXPECT_EQ(FileSize("Data\\Story.txt"), 6u);
    EXPECT_EQ(FileSize(L"data\\story.TXT"), 6u);
    EXPECT_EQ(FileSize("Data\\Empty.txt"), 0u);
    // Size 0 stands for an empty file, a missing one and a directory alike; FileExists is what
    // tells the first two apart.
    EXPECT_EQ(FileSize("Data\\Missing.txt"), 0u);
    EXPECT_EQ(FileSize("Data"), 0u);
    EXPECT_TRUE(FileExists("data\\empty.txt"));
    EXPECT_FALSE(FileExists("data\\missing.txt"));
    KitFile closed;
    EXPECT_EQ(FileSize(&closed), 0u);
}

TEST_F(FileTest, ReadWriteSeekAndTell)
{
    KitFile file;
    ASSERT_EQ(FileOpen(&file, "Data\\Story.txt", KIT_FILE_READWRITE), 0);
    char two[2];
    // Read, then write without positioning in between, then read again.
    EXPECT_EQ(FileRead(&file, two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ab");
    // The write lands where the read stopped: "ab" is consumed, "CD" replaces bytes 2 and 3, and
    // the next read continues at 4 with "ef".
    EXPECT_EQ(FileWrite(&file, "CD", 2), 2u);
    EXPECT_EQ(FileRead(&file, two, 2), 2u);
    EXPECT_EQ(std::string(two, 2), "ef");
    EXPECT_EQ(FileTell(&file), 6);
    // Past the end: fewer bytes, nothing invented.
    EXPECT_EQ(FileRead(&file, two, 2), 0u);
    // Three back from the end of six bytes is 3; one further is 4, which leaves "ef" to read.
    EXPECT_EQ(FileSeek(&file, -3, KIT_SEEK_END), 0);
    EXPECT_EQ(FileTell(&file), 3);
    EXPECT_EQ(FileSeek(&file, 1, KIT_SEEK_CUR), 0);
    EXPECT_EQ(ReadAll(&file), "ef");
    // A position before the start is refused with status 1.
    EXPECT_EQ(FileSeek(&file, -1, KIT_SEEK_SET), 1);
    EXPECT_EQ(FileSize(&file), 6u);
    EXPECT_EQ(FileClose(&file), 0);
    EXPECT_EQ(FileClose(&file), 0); // closing twice does nothing
    EXPECT_EQ(dir.Read("Data/Story.txt"), "abCDef");
    // On a closed file each call reports failure in its own way: a read gives 0, a seek 1 and a
    // tell -1.
    EXPECT_EQ(FileRead(&file, two, 2), 0u);
    EXPECT_EQ(FileSeek(&file, 0, KIT_SEEK_SET), 1);
    EXPECT_EQ(FileTell(&file), -1);
}

class FileFindTest : public FileTest {
protected:
    void SetUp() override
    {
        // The base must run first: it checks the directory that the files below are written into.
        FileTest::SetUp();
        dir.Write("SAVE/001.sav", "1");
        dir.Write("SAVE/002.SAV", "2");
        dir.Write("SAVE/001.bmp", "b");
        dir.Write("SAVE/noext", "n");
        dir.MakeDir("SAVE/Old");
    }
    // Every name a listing gives, or an empty set when FileFindFirst fails.
    std::set<std::string> List(const char* path)
    {
        // A set makes the comparison independent of the order in which the file system lists
        // names, but it also hides a name given twice.
        std::set<std::string> names;
        KitFileFind find;
        char name[64];
        if (FileFindFirst(&find, path, name, sizeof name)) {
            // FileFindFirst has already put the first name in the buffer, so it is stored before
            // asking for the next.
            do
                names.insert(name);
            while (FileFindNextA(&find, name, sizeof name));
        }
        // Closed on the failing path too, where it must also leave `dir` null.
        FileFindClose(&find);
        EXPECT_EQ(find.dir, nullptr);
        return names;
    }
};

TEST_F(FileFindTest, Patterns)
{
    using Names = std::set<std::string>;
    // The entries "." and ".." are not part of a listing, while the subdirectory is.
    const Names all = {"001.sav", "002.SAV", "001.bmp", "noext", "Old"};
    EXPECT_EQ(List("SAVE\\*.sav"), (Names{"001.sav", "002.SAV"})); // case-insensitive match
    // "?" takes one character, so "00?" fits 001 and 002 but neither "noext" nor "Old".
    EXPECT_EQ(List("save\\00?.*"), (Names{"001.sav", "002.SAV", "001.bmp"}));
    EXPECT_EQ(List("SAVE\\*.*"), all);                              // every name, with a dot or not
    EXPECT_EQ(List("Save\\"), all);
    EXPECT_EQ(List("SAVE"), all);
    EXPECT_EQ(List("SAVE\\*.wav"), Names{});
    EXPECT_EQ(List("Nowhere\\*.*"), Names{});
    EXPECT_EQ(List("SAVE\\Old\\*"), Names{});
    EXPECT_EQ(List("s*"), Names{"SAVE"}); // a bare pattern lists the application directory
}

TEST_F(FileFindTest, NamesAreCutToTheBuffer)
{
    KitFileFind find;
    // Room for three characters and the terminator: "001.bmp" arrives as "001".
    char name[4];
    ASSERT_TRUE(FileFindFirst(&find, L"SAVE\\*.bmp", name, sizeof name));
    EXPECT_STREQ(name, "001");
    // Only one name matches, so the listing ends here; after the close below, asking again still
    // gives false.
    EXPECT_FALSE(FileFindNextA(&find, name, sizeof name));
    FileFindClose(&find);
    FileFindClose(&find);
    EXPECT_FALSE(FileFindNextA(&find, name, sizeof name));
}

// The game's own files are read as their directory holds them: a file that is
// a link (wherever it leads) or a directory on the way that is one is not
// read, and is told once; what is there is found in any letter case.
TEST(FileOpenIn, ReadsOnlyWhatTheDirectoryItselfHolds)
{
    TempDir outside, dir;
    // The outside files hold other bytes than the inside ones, so a link that was followed would
    // show in what is read.
    outside.Write("victim.sav", "outside");
    outside.Write("000.bmp", "outside");
    dir.Write("SAVE/000.sav", "inside");
    dir.Write("real/000.bmp", "inside too");
    std::filesystem::create_symlink(outside / "victim.sav", dir / "SAVE/001.sav");
    // A relative target counts from the link's own directory, so this leads to SAVE/000.sav beside
    // it.
    std::filesystem::create_symlink("000.sav", dir / "SAVE/002.sav");
    std::filesystem::create_directory_symlink(outside.Path(), dir / "LINKED");
    std::filesystem::create_directory_symlink("real", dir / "BESIDE");
    RefusalLines told;
    KitSetAppDirectory(dir.Path().c_str());
    // A refusal over a link tells the name up to that link, so LINKED/000.bmp is told as LINKED. A
    // name with ".." and a missing file are refused without a line.
    const struct {
        const char* name;
        const char* bytes;   // null: refused
        const char* told;    // the line told, or ""
    } cases[] = {
        {"SAVE/000.sav", "inside", ""},
        {"save\\000.SAV", "inside", ""},
        {"SAVE/001.sav", nullptr, "korvane2: SAVE/001.sav: a symbolic link, which is not followed here"},
        {"SAVE/002.sav", nullptr, "korvane2: SAVE/002.sav: a symbolic link, which is not followed here"},
        {"LINKED/000.bmp", nullptr, "korvane2: LINKED: a symbolic link, which is not followed here"},
        {"BESIDE/000.bmp", nullptr, "korvane2: BESIDE: a symbolic link, which is not followed here"},
        {"SAVE/../real/000.bmp", nullptr, ""},
        {"SAVE/missing.sav", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lines from the case before would otherwise count against this one.
        told.Clear();
        KitFile file;
        const int status = FileOpenIn(&file, dir.Path().c_str(), c.name, KIT_FILE_READ);
        EXPECT_EQ(status, c.bytes ? 0 : 1);
        if (status == 0) {
            char buffer[32] = {};
            // The read is an argument of the constructor, so it has filled the buffer before the
            // string copies from it.
            EXPECT_EQ(std::string(buffer, FileRead(&file, buffer, sizeof buffer)), c.bytes);
        }
        FileClose(&file);
        EXPECT_TRUE(told.Are(c.told)) << testing::PrintToString(told.lines);
    }
    // A listing of a directory that is a link lists nothing.
    KitFileFind find;
    char name[64];
    // The real directory is listed first to show that the same call works below this base, so the
    // failure for LINKED comes from the link.
    EXPECT_TRUE(FileFindFirstIn(&find, dir.Path().c_str(), "SAVE", name, sizeof name));
    FileFindClose(&find);
    EXPECT_FALSE(FileFindFirstIn(&find, dir.Path().c_str(), "LINKED", name, sizeof name));
}

TEST(MemBlocks, AllocateAndFree)
{
    // A block of zero bytes still has an address, so null is not the answer to an empty request.
    // Freeing null is allowed.
    void* block = MemAlloc(0);
    EXPECT_NE(block, nullptr);
    MemFree(block);
    MemFree(nullptr);
}

} // namespace
