// Writing and reading version 200 packages through the kit's file object.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "epk/builder.h"
#include "epk/lzw.h"
#include "epk/package.h"
#include "epk_fixture.h"

namespace {

struct ReadResult {
    int status;
    Bytes data;
};

// The buffer that PackageReadEntry hands out belongs to the caller, so its bytes are copied into
// the result and it is then released with MemFree.
ReadResult Read(KitFile* file, const char* name)
{
    void* data = nullptr;
    // Starts at a non-zero value so that the check in the no-data branch proves the call itself
    // set the size to 0, for a failed read as well as for an empty entry.
    uint32_t size = 123;
    ReadResult result;
    result.status = PackageReadEntry(file, &data, &size, name);
    if (data)
        result.data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    else
        EXPECT_EQ(size, 0u);
    MemFree(data);
    return result;
}

PackageEntryInfo Entry(KitFile* file, uint32_t index)
{
    // Zeroed first, because a failed EXPECT does not stop the helper and the caller still compares
    // the fields that come back.
    PackageEntryInfo info{};
    EXPECT_EQ(PackageGetEntry(file, index, &info), 0);
    return info;
}

class PackageTest : public ::testing::Test {
protected:
    // Builds an empty package on disk, then opens it read-write. The handle stays open into the
    // test body, so a test that needs another mode or another file has to close it first.
    void SetUp() override
    {
        path = dir.Path("Test.epk");
        PackageBuilder builder;
        ASSERT_EQ(PackageBuildBegin(&builder, path.c_str(), 0x11223344), 0);
        ASSERT_EQ(PackageBuildFinish(&builder), 0);
        ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
        ASSERT_TRUE(file.package.usable);
    }
    // Some tests close the file themselves and do not reopen it, so FileClose has to accept a
    // handle that is already closed.
    void TearDown() override { FileClose(&file); }

    // Returns the writer's status code. Empty data goes in as a null pointer with size 0, and the
    // fixed source time 42 is what the read-back test expects to find in each record.
    int Write(const char* name, const Bytes& data, int method = PACKAGE_LZW, bool replace = true)
    {
        return PackageWriteEntry(&file, name, data.empty() ? nullptr : data.data(),
                                 uint32_t(data.size()), replace, method, 42);
    }

    TempDir dir;
    std::string path;
    KitFile file;
};

} // namespace

TEST_F(PackageTest, EmptyPackageHasNoEntries)
{
    EXPECT_EQ(file.package.version, 200u);
    EXPECT_EQ(file.package.tag, 0x11223344u);
    EXPECT_EQ(file.package.count, 0u);
    // With no entries there is no table to allocate, so null here is a normal answer. The caller
    // has to tell it apart from a failure by looking at the count.
    EXPECT_EQ(PackageLoadNames(&file), nullptr);
    // Status 7 is the answer for a name that is not in the package.
    EXPECT_EQ(Read(&file, "a.txt").status, 7);
    // An empty package is its 28-byte header alone, because the offset table takes four bytes per
    // entry and there are none.
    EXPECT_EQ(ReadBytes(path).size(), 28u);
}

TEST_F(PackageTest, EntriesReadBackWithTheMethodTheirSizeAllows)
{
    // These inputs sit on either side of the zlib limit: a stream that saves 5 bytes is kept, one
    // that saves 4 is dropped and the data is stored raw.
    Bytes zlibSaved5, zlibSaved4;
    // Noise followed by zeros: each zero more saves about one byte more.
    for (size_t zeros = 0; zeros < 200 && (zlibSaved5.empty() || zlibSaved4.empty()); ++zeros) {
        // The same seed gives the same noise on each pass, so the number of zeros is the one thing
        // that changes the saving.
        Bytes data = Noise(300, 9);
        data.insert(data.end(), zeros, 0);
        uLongf length = compressBound(uLong(data.size()));
        Bytes packed(length);
        ASSERT_EQ(compress2(packed.data(), &length, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION), Z_OK);
        // Both operands are unsigned. When the stream is longer than the data the difference wraps
        // to a huge number, which matches neither 5 nor 4.
        if (data.size() - length == 5)
            zlibSaved5 = data;
        if (data.size() - length == 4)
            zlibSaved4 = data;
    }
    // The saving could step over a wanted value, which would leave its input empty and make the
    // case below test nothing, so the search has to have found both.
    ASSERT_FALSE(zlibSaved5.empty());
    ASSERT_FALSE(zlibSaved4.empty());

    // The LZW stream is kept only when it is at most size - 7 bytes.
    Bytes lzwSaved7, lzwSaved6;
    // The same search for the LZW limit, with a longer range of padding.
    for (size_t zeros = 0; zeros < 400 && (lzwSaved7.empty() || lzwSaved6.empty()); ++zeros) {
        Bytes data = Noise(200, 5);
        data.insert(data.end(), zeros, 'z');
        Bytes out(data.size() * 2 + 64);
        uint32_t length = LzwEncode(data.data(), uint32_t(data.size()), out.data(), uint32_t(out.size() - 2));
        ASSERT_GT(length, 0u);
        if (data.size() - length == 7)
            lzwSaved7 = data;
        if (data.size() - length == 6)
            lzwSaved6 = data;
    }
    ASSERT_FALSE(lzwSaved7.empty());
    ASSERT_FALSE(lzwSaved6.empty());

    struct Case {
        const char* name;
        Bytes data;
        int method;
        // The method expected in the record. It differs from the requested one when packing saves
        // too little, as for noise and tiny inputs, or when the requested method is unknown, as
        // with 7.
        uint8_t stored;
    } cases[] = {
        {"text.txt", GameText(20000, 1), PACKAGE_LZW, PACKAGE_LZW},
        {"zlib.txt", GameText(20000, 2), PACKAGE_ZLIB, PACKAGE_ZLIB},
        {"raw.txt", GameText(3000, 3), PACKAGE_STORE, PACKAGE_STORE},
        {"noise.bin", Noise(1000, 4), PACKAGE_LZW, PACKAGE_STORE},
        {"tiny.bin", Bytes{1, 2, 3}, PACKAGE_ZLIB, PACKAGE_STORE},
        {"tiny2.bin", Bytes{7}, PACKAGE_LZW, PACKAGE_STORE},
        {"empty.txt", Bytes(), PACKAGE_LZW, PACKAGE_STORE},
        {"odd-method.bin", GameText(500, 4), 7, PACKAGE_STORE},
        {"zlib-saves-5.bin", zlibSaved5, PACKAGE_ZLIB, PACKAGE_ZLIB},
        {"zlib-saves-4.bin", zlibSaved4, PACKAGE_ZLIB, PACKAGE_STORE},
        {"lzw-saves-7.bin", lzwSaved7, PACKAGE_LZW, PACKAGE_LZW},
        {"lzw-saves-6.bin", lzwSaved6, PACKAGE_LZW, PACKAGE_STORE},
    };
    // Everything is written before anything is read back, so each read also shows that the later
    // writes left the earlier entries intact.
    for (const Case& c : cases)
        ASSERT_EQ(Write(c.name, c.data, c.method), 0) << c.name;
    ASSERT_EQ(file.package.count, uint32_t(sizeof cases / sizeof cases[0]));
    for (uint32_t i = 0; i < file.package.count; ++i) {
        // New names are appended in the order they are written, which is why the entry index and
        // the case index agree.
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ReadResult r = Read(&file, c.name);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.data, c.data);
        PackageEntryInfo info = Entry(&file, i);
        EXPECT_STREQ(info.name, c.name);
        EXPECT_EQ(info.method, c.stored);
        EXPECT_EQ(info.unpackedSize, c.data.size());
        EXPECT_EQ(info.sourceTime, 42u);
        // The writer stamps this time itself, so the test can give just a lower bound, while the
        // source time above is the caller's value handed back.
        EXPECT_GT(info.writeTime, 1700000000u);
        // Raw entries take exactly their own size. For packed ones the stored size depends on the
        // encoder and is not pinned here.
        if (c.stored == PACKAGE_STORE) {
            EXPECT_EQ(info.storedSize, c.data.size());
        }
    }
}

TEST_F(PackageTest, NamesAreStoredAsTheirLastComponentAndFoundInAnyCase)
{
    Bytes data = GameText(100, 1);
    // Both kinds of slash separate directories, even when mixed in one name.
    ASSERT_EQ(Write("gfx\\menu/Back_00001.PNG", data), 0);
    EXPECT_STREQ(Entry(&file, 0).name, "Back_00001.PNG");
    // The name asked for is cut to its last component too, so a lookup with a different directory
    // still finds the entry.
    for (const char* name : {"back_00001.png", "BACK_00001.PNG", "other\\dir\\Back_00001.png"}) {
        ReadResult r = Read(&file, name);
        EXPECT_EQ(r.status, 0) << name;
        EXPECT_EQ(r.data, data) << name;
    }
    // One letter short must miss: the whole name is compared, not a prefix.
    EXPECT_EQ(Read(&file, "Back_00001.pn").status, 7);
}

TEST(PackageName, LongNamesKeepTheirExtension)
{
    // 59 characters plus the four of ".png" make 63, the longest name that fits a 64-byte slot
    // with its terminator.
    const std::string a59(59, 'a');
    // In the long-extension case the extension is cut to 32 characters including its dot, which
    // leaves 31 for the stem: 31 + 32 = 63.
    struct Case {
        std::string name;
        std::string normalised;
    } cases[] = {
        {std::string(66, 'a') + ".png", a59 + ".png"},                       // 70 characters
        {std::string(70, 'b'), std::string(63, 'b')},                        // no dot
        {std::string(63, 'c'), std::string(63, 'c')},                        // short enough
        {std::string(60, 'd') + "." + std::string(40, 'e'),                  // extension over 32
         std::string(31, 'd') + "." + std::string(31, 'e')},
        {"dir/sub\\" + std::string(66, 'a') + ".png", a59 + ".png"},
        {"dir/", ""},
        {"a.b.c", "a.b.c"},
    };
    for (const Case& c : cases) {
        char out[64];
        PackageNormaliseName(c.name.c_str(), out);
        EXPECT_EQ(std::string(out), c.normalised) << c.name;
    }
}

TEST_F(PackageTest, ReplacingInTheMiddleKeepsEveryOtherEntry)
{
    // b.bin is the one that gets replaced. It has an entry before it that must stay put and two
    // after it that must move.
    Bytes a = GameText(5000, 1), b = Noise(40000, 2), c = GameText(70000, 3), d = Noise(100, 4);
    ASSERT_EQ(Write("a.txt", a), 0);
    ASSERT_EQ(Write("b.bin", b), 0);
    ASSERT_EQ(Write("c.txt", c), 0);
    ASSERT_EQ(Write("d.bin", d), 0);
    Bytes bigger = Noise(90000, 5), smaller = GameText(10, 6);
    // The first replacement grows the entry and the second shrinks it, so the entries behind it
    // are shifted towards the end of the file and then back.
    for (const Bytes* replacement : {&bigger, &smaller}) {
        ASSERT_EQ(Write("B.BIN", *replacement, PACKAGE_ZLIB), 0);
        ASSERT_EQ(file.package.count, 4u);
        EXPECT_EQ(Read(&file, "a.txt").data, a);
        EXPECT_EQ(Read(&file, "b.bin").data, *replacement);
        EXPECT_EQ(Read(&file, "c.txt").data, c);
        EXPECT_EQ(Read(&file, "d.bin").data, d);
        // The entry keeps its place in the order but takes the spelling of the latest write.
        EXPECT_STREQ(Entry(&file, 1).name, "B.BIN");
    }
    // The package holds exactly its header, records, data and table.
    uint64_t expected = 28 + 4 * 4;
    for (uint32_t i = 0; i < 4; ++i)
        expected += 92 + Entry(&file, i).storedSize;
    // The last write shrank the entry from 90000 bytes to 10 at most, so a file that was not cut
    // to its new length would fail here.
    EXPECT_EQ(ReadBytes(path).size(), expected);
}

TEST_F(PackageTest, ExistingNameWithoutReplaceIsRefusedAndChangesNothing)
{
    ASSERT_EQ(Write("a.txt", GameText(300, 1)), 0);
    Bytes before = ReadBytes(path);
    // The clash is found regardless of case and gives status 9. Comparing the whole file shows
    // that nothing was written before the refusal.
    EXPECT_EQ(Write("A.TXT", GameText(400, 2), PACKAGE_LZW, false), 9);
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(Read(&file, "a.txt").data, GameText(300, 1));
}

TEST_F(PackageTest, NameTablesServeLookupsAndCanBeShared)
{
    ASSERT_EQ(Write("one.txt", GameText(100, 1)), 0);
    ASSERT_EQ(Write("dir/two.txt", GameText(200, 2)), 0);
    FileClose(&file);
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READ), 0);
    // The table holds one 64-byte slot per entry, in entry order. The handle keeps a pointer to
    // it, but the memory belongs to the caller.
    char* table = PackageLoadNames(&file);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table, "one.txt");
    EXPECT_STREQ(table + 64, "two.txt");
    EXPECT_EQ(file.package.names, table);

    KitFile second;
    ASSERT_EQ(FileOpen(&second, path.c_str(), KIT_FILE_READ), 0);
    // Both handles now point at one table, so it has to outlive them both.
    EXPECT_EQ(PackageShareNames(&second, table), 0);
    EXPECT_EQ(Read(&second, "TWO.txt").data, GameText(200, 2));
    EXPECT_EQ(Read(&file, "one.TXT").data, GameText(100, 1));
    EXPECT_EQ(Read(&second, "three.txt").status, 7);

    // A table made for a package with another entry count is not taken.
    TempDir other;
    PackageBuilder builder;
    ASSERT_EQ(PackageBuildBegin(&builder, other.Path("p.epk").c_str(), 0), 0);
    ASSERT_EQ(PackageBuildAdd(&builder, "x", "x", 1, PACKAGE_STORE, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);
    KitFile third;
    ASSERT_EQ(FileOpen(&third, other.Path("p.epk").c_str(), KIT_FILE_READ), 0);
    // This package has one entry and the table describes two. Accepting it would let a lookup give
    // an index past the end, so the call answers 4 and leaves the handle without a table.
    EXPECT_EQ(PackageShareNames(&third, table), 4);
    EXPECT_EQ(third.package.names, nullptr);
    FileClose(&third);

    FileClose(&second);
    FileClose(&file);
    // Closing the handles did not free the table, so this is its single release, made once nothing
    // points at it any more.
    MemFree(table);
}

TEST_F(PackageTest, WritingDropsTheHandlesNameTable)
{
    ASSERT_EQ(Write("one.txt", GameText(100, 1)), 0);
    char* table = PackageLoadNames(&file);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(Write("two.txt", GameText(100, 2)), 0);
    // The old table has no slot for two.txt, so keeping it would hide the new entry from lookups.
    // The handle just lets go of the pointer, and freeing the memory remains the caller's job.
    EXPECT_EQ(file.package.names, nullptr);
    EXPECT_EQ(Read(&file, "two.txt").status, 0);
    MemFree(table);
}

TEST_F(PackageTest, DamagedChecksumLeavesAPlainFile)
{
    ASSERT_EQ(Write("a.txt", GameText(300, 1)), 0);
    FileClose(&file);
    Bytes bytes = ReadBytes(path);
    bytes[4] ^= 1; // the tag
    WriteBytes(path, bytes);
    // Opening still succeeds. The damage is reported through the package fields, and the package
    // calls then answer 5.
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    EXPECT_FALSE(file.package.usable);
    EXPECT_EQ(file.package.problem, PACKAGE_BAD_CHECKSUM);
    EXPECT_EQ(Read(&file, "a.txt").status, 5);
    EXPECT_EQ(PackageLoadNames(&file), nullptr);
    EXPECT_EQ(Write("b.txt", GameText(10, 1)), 5);
    char magic[4];
    // Reading as a plain file starts at offset 0, so the refused package calls must not have moved
    // the position.
    ASSERT_EQ(FileRead(&file, magic, 4), 4u);
    EXPECT_EQ(memcmp(magic, "EPK2", 4), 0);
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST_F(PackageTest, WritingThroughASymbolicLinkKeepsTheLink)
{
    FileClose(&file);
    const std::string link = dir.Path("Link.epk");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_EQ(FileOpen(&file, link.c_str(), KIT_FILE_READWRITE), 0);
    ASSERT_EQ(Write("a.txt", GameText(100, 1)), 0);
    struct stat st;
    // lstat looks at the link itself, where stat would follow it. A writer that renamed a new file
    // over the link's name would fail the check below.
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    FileClose(&file);
    // Opening the target by its own path shows that the entry landed there and not in a separate
    // file.
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READ), 0);
    EXPECT_EQ(Read(&file, "a.txt").status, 0);
}

TEST_F(PackageTest, ReadOnlyHandleCannotWrite)
{
    FileClose(&file);
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READ), 0);
    Bytes before = ReadBytes(path);
    // Status 1 rather than 5: the package is sound, but the handle was not opened for writing.
    EXPECT_EQ(Write("a.txt", GameText(10, 1)), 1);
    EXPECT_EQ(ReadBytes(path), before);
}

// A header size other than 28 is mended when the package is next written: the
// entry area moves to offset 28 and the table's offsets follow it.
TEST(PackageLayout, HeaderSizeIsFixedUpOnWrite)
{
    TempDir dir;
    std::string path = dir.Path("old.epk");
    Bytes one = GameText(700, 1), two = GameText(900, 2);
    WriteBytes(path, ComposeV200({Stored("one.txt", one), Stored("two.txt", two)}, 5, 40));
    KitFile file;
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    ASSERT_TRUE(file.package.usable);
    EXPECT_EQ(file.package.headerSize, 40u);
    // Entries are readable while the header is still 40 bytes long, so reading does not depend on
    // the repair.
    EXPECT_EQ(Read(&file, "two.txt").data, two);
    Bytes three = GameText(50, 3);
    ASSERT_EQ(PackageWriteEntry(&file, "three.txt", three.data(), uint32_t(three.size()), true, 0, 0), 0);
    EXPECT_EQ(file.package.headerSize, 28u);
    EXPECT_EQ(file.package.tag, 5u);
    EXPECT_EQ(file.package.offsets[0], 28u);
    EXPECT_EQ(Read(&file, "one.txt").data, one);
    EXPECT_EQ(Read(&file, "two.txt").data, two);
    EXPECT_EQ(Read(&file, "three.txt").data, three);
    FileClose(&file);
}

TEST(PackageLayout, RecordsLargerThan92BytesAreReplacedWhole)
{
    TempDir dir;
    std::string path = dir.Path("wide.epk");
    RawEntry wide = Stored("wide.txt", GameText(300, 1));
    // 28 bytes more than the usual 92, so the entry's data starts later than a fixed record size
    // would suggest.
    wide.recordSize = 120;
    Bytes after = GameText(200, 2);
    WriteBytes(path, ComposeV200({wide, Stored("after.txt", after)}));
    KitFile file;
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    EXPECT_EQ(Read(&file, "wide.txt").data, GameText(300, 1));
    Bytes replacement = GameText(10, 3);
    ASSERT_EQ(PackageWriteEntry(&file, "wide.txt", replacement.data(), uint32_t(replacement.size()), true, 0, 0), 0);
    EXPECT_EQ(Read(&file, "wide.txt").data, replacement);
    EXPECT_EQ(Read(&file, "after.txt").data, after);
    // Header, the new record with its 10 bytes, the second record with its 200, and two four-byte
    // offsets: 430 in all. The 28 extra record bytes are gone with the old entry.
    EXPECT_EQ(ReadBytes(path).size(), 28u + 92 + 10 + 92 + 200 + 8);
    FileClose(&file);
}
