// Version 100 packages: reading them, and their upgrade when written into.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>

#include "epk/lzw.h"
#include "epk/package.h"
#include "epk_fixture.h"

namespace {

// A failed read and an empty entry both come back as empty bytes, so callers have to look at the
// status to tell them apart.
Bytes Read(KitFile* file, const char* name, int* status)
{
    void* data = nullptr;
    uint32_t size = 0;
    *status = PackageReadEntry(file, &data, &size, name);
    Bytes out;
    if (data)
        out.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    MemFree(data);
    return out;
}

Bytes Zlib(const Bytes& data)
{
    // Goes into compress2 as the capacity of the buffer and comes out as the length of the stream,
    // which the resize below then uses.
    uLongf length = compressBound(uLong(data.size()));
    Bytes out(length);
    compress2(out.data(), &length, data.data(), uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(length);
    return out;
}

Bytes Lzw(const Bytes& data)
{
    Bytes out(data.size() * 2 + 64);
    // The argument is evaluated before resize runs, so the encoder still writes into the full-size
    // buffer, which is then cut to the length it returned.
    out.resize(LzwEncode(data.data(), uint32_t(data.size()), out.data(), uint32_t(out.size() - 2)));
    return out;
}

// Each of the three entries uses a different method and a different form of name: zlib under a
// backslash path, raw under a slash path, and LZW under a name with leading spaces.
class Version100Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.Path("Old.epk");
        lang = GameText(3000, 1);
        font = GamePicture(64, 16, 2);
        scene = GameText(900, 3);
        // Header: "EPCK", tag, 8 unread bytes, count, 12 unread bytes; then one
        // 152-byte record per entry (name, absolute data offset, unpacked size,
        // stored size, method) and the data.
        package = ComposeV100({RawEntry{"DATA\\Text\\Lang.txt", Zlib(lang), uint32_t(lang.size()), 2},
                               Stored("gfx/font.bmp", font),
                               RawEntry{"   12.ini", Lzw(scene), uint32_t(scene.size()), 1}},
                              0xCAFE0100);
        // These checks look at the composed bytes themselves, so a mistake in the helper is not
        // taken for one in the reader.
        ASSERT_EQ(memcmp(package.data(), "EPCK", 4), 0);
        ASSERT_EQ(GetU32(package, 16), 3u);
        // The offset field lies 128 bytes into the first record, after the name. The first data
        // follows the header and three records: 32 + 456 = 488.
        ASSERT_EQ(GetU32(package, 32 + 128), 32u + 3 * 152);
        WriteBytes(path, package);
        ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    }
    void TearDown() override { FileClose(&file); }

    // Used on the package before and after its upgrade, so it must hold for both versions. The
    // names differ in case from the stored ones, and the leading spaces count as part of the name.
    void ExpectOldEntries()
    {
        int status;
        EXPECT_EQ(Read(&file, "lang.TXT", &status), lang);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Read(&file, "FONT.bmp", &status), font);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Read(&file, "   12.ini", &status), scene);
        EXPECT_EQ(status, 0);
    }

    TempDir dir;
    std::string path;
    Bytes lang, font, scene, package;
    KitFile file;
};

} // namespace

TEST_F(Version100Test, EntriesAreReadByTheirLastComponent)
{
    ASSERT_TRUE(file.package.usable);
    EXPECT_EQ(file.package.version, 100u);
    EXPECT_EQ(file.package.tag, 0xCAFE0100u);
    EXPECT_EQ(file.package.count, 3u);
    ExpectOldEntries();
    PackageEntryInfo info{};
    ASSERT_EQ(PackageGetEntry(&file, 0, &info), 0);
    // The directory part of the stored name is dropped when the entry is reported, not just when
    // it is looked up.
    EXPECT_STREQ(info.name, "Lang.txt");
    EXPECT_EQ(info.method, 2);
    // A version 100 record has no time fields, so the time is reported as 0.
    EXPECT_EQ(info.sourceTime, 0u);
    char* names = PackageLoadNames(&file);
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(names + 64, "font.bmp");
    // The same lookups again, now that a name table has been loaded.
    ExpectOldEntries();
    FileClose(&file);
    MemFree(names);
}

TEST_F(Version100Test, WritingUpgradesToVersion200)
{
    Bytes added = GameText(500, 9);
    // Writing into a version 100 package rebuilds it as version 200. The same handle then has to
    // describe the new file, which the checks below read from it.
    ASSERT_EQ(PackageWriteEntry(&file, "new.txt", added.data(), uint32_t(added.size()), true, PACKAGE_LZW, 77), 0);
    EXPECT_EQ(file.package.version, 200u);
    EXPECT_EQ(file.package.tag, 0xCAFE0100u);
    EXPECT_EQ(file.package.count, 4u);
    EXPECT_EQ(file.mode, KIT_FILE_READWRITE);
    ExpectOldEntries();
    int status;
    EXPECT_EQ(Read(&file, "new.txt", &status), added);
    PackageEntryInfo info{};
    ASSERT_EQ(PackageGetEntry(&file, 0, &info), 0);
    EXPECT_EQ(info.method, 2); // stored bytes copied unchanged
    // The old format had no write time to carry over, and the upgrade does not invent one.
    EXPECT_EQ(info.writeTime, 0u);
    // The added entry comes after the three old ones, which keep their order.
    ASSERT_EQ(PackageGetEntry(&file, 3, &info), 0);
    EXPECT_EQ(info.sourceTime, 77u);
    // The file the upgrade builds beside the package must be gone once it has taken the package's
    // place.
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Old.epk"});

    // Replacing in the upgraded package works as for any version 200 package.
    Bytes replacement = GameText(50, 10);
    ASSERT_EQ(PackageWriteEntry(&file, "font.bmp", replacement.data(), uint32_t(replacement.size()), true, 0, 0), 0);
    EXPECT_EQ(Read(&file, "font.bmp", &status), replacement);
    EXPECT_EQ(Read(&file, "lang.txt", &status), lang);
}

TEST_F(Version100Test, ReplacingDuringTheUpgrade)
{
    Bytes replacement = GameText(5000, 11);
    // The name matches the last component of the old entry in any case, so the upgrade puts the
    // new data in that entry's place and the count stays at 3.
    ASSERT_EQ(PackageWriteEntry(&file, "LANG.txt", replacement.data(), uint32_t(replacement.size()), true, PACKAGE_ZLIB, 0), 0);
    EXPECT_EQ(file.package.count, 3u);
    int status;
    EXPECT_EQ(Read(&file, "lang.txt", &status), replacement);
    EXPECT_EQ(Read(&file, "font.bmp", &status), font);
}

TEST_F(Version100Test, ExistingTmpFileBlocksTheUpgrade)
{
    Bytes unrelated = GameText(40, 12);
    // This is the name the upgrade builds its new file under. The file already there may belong to
    // someone else, so the write fails with 1 instead of overwriting it.
    WriteBytes(path + "_tmp", unrelated);
    Bytes added = GameText(500, 9);
    EXPECT_EQ(PackageWriteEntry(&file, "new.txt", added.data(), uint32_t(added.size()), true, 0, 0), 1);
    EXPECT_EQ(ReadBytes(path), package);
    EXPECT_EQ(ReadBytes(path + "_tmp"), unrelated);
    // After the failed upgrade the handle must still describe the old file and go on reading from
    // it.
    EXPECT_EQ(file.package.version, 100u);
    ExpectOldEntries();
}

TEST_F(Version100Test, RefusedWriteLeavesNoTrace)
{
    // The name clash is found before the upgrade leaves anything behind: the package stays at
    // version 100 and no second file appears.
    EXPECT_EQ(PackageWriteEntry(&file, "font.bmp", "x", 1, false, 0, 0), 9);
    EXPECT_EQ(ReadBytes(path), package);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Old.epk"});
}

TEST(Version100Upgrade, StoredEntriesKeepTheBytesAReadGives)
{
    // Raw entries whose stored size disagrees with the unpacked size, which is
    // the one a read goes by: the upgrade must not change what they read as.
    TempDir dir;
    const std::string path = dir.Path("Sizes.epk");
    Bytes text = GameText(60, 3);
    // In the second entry 30 bytes are stored but 50 are read, so the last 20 come from the start
    // of last.txt, whose data follows. Copying by stored size would change what comes after those
    // 30.
    std::vector<RawEntry> entries = {
        {"longer.txt", GameText(40, 1), 20, PACKAGE_STORE},                  // reads 20 of its 40
        {"shorter.txt", Bytes(text.begin(), text.begin() + 30), 50, PACKAGE_STORE}, // reads 20 more
        Stored("last.txt", text),
    };
    WriteBytes(path, ComposeV100(entries));
    KitFile file;
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    std::vector<Bytes> before;
    int status;
    for (const RawEntry& e : entries) {
        // What version 100 reads give is taken as the truth, and the upgraded package is compared
        // with it.
        before.push_back(Read(&file, e.name.c_str(), &status));
        ASSERT_EQ(status, 0) << e.name;
    }
    // Any write triggers the upgrade, so a three-byte entry is enough.
    ASSERT_EQ(PackageWriteEntry(&file, "new.txt", "new", 3, true, PACKAGE_STORE, 0), 0);
    ASSERT_EQ(file.package.version, 200u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(Read(&file, entries[i].name.c_str(), &status), before[i]) << entries[i].name;
        EXPECT_EQ(status, 0);
    }
    FileClose(&file);

    // An entry that a read refuses (its bytes run past the entry area) stops the
    // upgrade instead of being copied as something else.
    entries.back().unpacked = 61;
    Bytes damaged = ComposeV100(entries);
    WriteBytes(path, damaged);
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    Read(&file, "last.txt", &status);
    EXPECT_EQ(status, 8);
    // The write passes on the status 8 that the read gave.
    EXPECT_EQ(PackageWriteEntry(&file, "new.txt", "new", 3, true, PACKAGE_STORE, 0), 8);
    FileClose(&file);
    // The upgrade stopped part way, yet the original is unchanged and the unfinished copy has been
    // removed.
    EXPECT_EQ(ReadBytes(path), damaged);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Sizes.epk"});
}
