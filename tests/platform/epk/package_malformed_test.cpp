// Damaged packages give a status: never a huge allocation, an overrun or a hang.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "epk/package.h"
#include "epk_fixture.h"

namespace {

// One damaged package and the two verdicts expected of it. Damage to the header or offset table
// shows when the file is opened, and reading then returns 5; damage inside an entry leaves the
// package usable and shows only when that entry is read.
struct Case {
    const char* what;
    std::function<Bytes()> make;
    int problem;        // after FileOpen
    int readStatus;     // of PackageReadEntry("a.txt")
};

// The file has 520 bytes: the header, a.txt's record at 28 and its data at 120, b.txt's record at
// 320 and its data at 412, then the offset table at 512. The offset of a.txt is therefore at size
// - 8.
Bytes Good()
{
    return ComposeV200({Stored("a.txt", GameText(200, 1)), Stored("b.txt", GameText(100, 2))});
}

// Changes the first record (at offset 28) and keeps the header valid.
Bytes WithRecord(size_t field, uint32_t value)
{
    // Records lie outside the 28 bytes that the checksum covers, so it needs no repair after this
    // change.
    Bytes p = Good();
    PutU32(&p, 28 + field, value);
    return p;
}

// Puts the stored bytes, method and unpacked size into the record as given, so that they can
// contradict each other.
Bytes WithMethod(uint8_t method, const Bytes& stored, uint32_t unpacked)
{
    return ComposeV200({RawEntry{"a.txt", stored, unpacked, method}});
}

} // namespace

TEST(PackageMalformed, EveryDamageGivesAStatus)
{
    // Cases that alter a header field of Good() repair the checksum afterwards, or the checksum
    // would be reported in place of the damage under test. Offset table changes need no repair.
    const Case cases[] = {
        {"empty file", [] { return Bytes(); }, PACKAGE_NOT_RECOGNISED, 5},
        {"not a package", [] { return GameText(500, 3); }, PACKAGE_NOT_RECOGNISED, 5},
        {"magic only", [] { return Bytes{'E', 'P', 'K', '2', 0, 0}; }, PACKAGE_TRUNCATED, 5},
        {"old magic, short header", [] { return Bytes{'E', 'P', 'C', 'K', 1, 2, 3}; }, PACKAGE_TRUNCATED, 5},
        {"version below 200", [] { Bytes p = Good(); PutU32(&p, 12, 0x100 + 150); FixChecksum(&p); return p; },
         PACKAGE_BAD_VERSION, 5},
        {"checksum", [] { Bytes p = Good(); p[21] ^= 0x40; return p; }, PACKAGE_BAD_CHECKSUM, 5},
        {"count beyond the file", [] { Bytes p = Good(); PutU32(&p, 16, 0x40000000); FixChecksum(&p); return p; },
         PACKAGE_TRUNCATED, 5},
        {"count a little too large", [] { Bytes p = Good(); PutU32(&p, 16, 5); FixChecksum(&p); return p; },
         PACKAGE_TRUNCATED, 5},
        {"header size below 28", [] { Bytes p = Good(); PutU32(&p, 8, 4); FixChecksum(&p); return p; },
         PACKAGE_TRUNCATED, 5},
        {"header size beyond the table", [] { Bytes p = Good(); PutU32(&p, 8, 0x7FFFFFF0); FixChecksum(&p); return p; },
         PACKAGE_TRUNCATED, 5},
        {"offset beyond the table", [] { Bytes p = Good(); PutU32(&p, p.size() - 8, uint32_t(p.size())); return p; },
         PACKAGE_TRUNCATED, 5},
        {"offset inside the header", [] { Bytes p = Good(); PutU32(&p, p.size() - 8, 3); return p; },
         PACKAGE_TRUNCATED, 5},
        {"offset that wraps", [] { Bytes p = Good(); PutU32(&p, p.size() - 8, 0xFFFFFFF0); return p; },
         PACKAGE_TRUNCATED, 5},
        {"record size beyond the file", [] { return WithRecord(0, 0xFFFFFF00); }, PACKAGE_OK, 8},
        {"stored data beyond the area", [] { return WithRecord(72, 5000); }, PACKAGE_OK, 8},
        {"unpacked size over 512 MiB", [] { return WithRecord(72, 0x30000000); }, PACKAGE_OK, 2},
        {"largest unpacked size", [] { return WithRecord(72, 0xFFFFFFFF); }, PACKAGE_OK, 2},
        {"unknown method", [] { return WithMethod(3, GameText(50, 1), 50); }, PACKAGE_OK, 8},
        {"zlib garbage", [] { return WithMethod(2, Noise(80, 4), 300); }, PACKAGE_OK, 8},
        {"lzw garbage", [] { Bytes s = Noise(80, 5); memset(s.data(), 0, 8); PutU32(&s, 8, 80); PutU32(&s, 12, 300);
                             // The stream header agrees with the record, 80 bytes stored and 300
                             // unpacked, so the noise is confined to the codes.
                             return WithMethod(1, s, 300); }, PACKAGE_OK, 8},
        {"lzw stream longer than stored", [] { Bytes s(40, 0); PutU32(&s, 8, 4000); PutU32(&s, 12, 10);
                                               // The stream header claims 4000 bytes where the
                                               // record stores 40.
                                               return WithMethod(1, s, 10); }, PACKAGE_OK, 8},
        {"lzw size no stream of its length reaches", [] { Bytes s(40, 0); PutU32(&s, 8, 40); PutU32(&s, 12, 100000);
                                                          // Behind the 16-byte header are 192 bits, at most 21
                                                          // codes of nine bits. With strings of up to 192
                                                          // bytes they give no more than 4032 bytes, far below
                                                          // 100000.
                                                          return WithMethod(1, s, 100000); }, PACKAGE_OK, 8},
        {"zlib size no stream of its length reaches", [] { return WithMethod(2, Noise(10, 7), 500u << 20); },
         PACKAGE_OK, 8},
        {"lzw stored size zero", [] { return WithMethod(1, Bytes(), 10); }, PACKAGE_OK, 8},
        {"zlib stream shorter than unpacked", [] {  // the zlib stream of "a", for 2 bytes
             return WithMethod(2, Bytes{0x78, 0x9c, 0x4b, 0x04, 0x00, 0x00, 0x62, 0x00, 0x62}, 2); },
         PACKAGE_OK, 8},
        {"version 100 count beyond the file", [] { Bytes p = ComposeV100({Stored("a.txt", GameText(10, 1))});
                                                   // The file has 32 + 152 + 10 = 194 bytes, while two
                                                   // records would already need 336.
                                                   PutU32(&p, 16, 2); return p; }, PACKAGE_TRUNCATED, 5},
        {"version 100 data beyond the file", [] { Bytes p = ComposeV100({Stored("a.txt", GameText(10, 1))});
                                                  // This is the data offset in the first record.
                                                  // Opening still succeeds and the bad offset is
                                                  // reported when the entry is read.
                                                  PutU32(&p, 32 + 128, 0xFFFFFFF0); return p; }, PACKAGE_OK, 8},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.Path("bad.epk");
        Bytes bytes = c.make();
        WriteBytes(path, bytes);
        KitFile file;
        // Opening succeeds even for a damaged package, since the verdict is kept in
        // package.problem. A failure here would mean that the file itself could not be opened.
        ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
        EXPECT_EQ(file.package.problem, c.problem);
        EXPECT_EQ(file.package.usable, c.problem == PACKAGE_OK);
        void* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(PackageReadEntry(&file, &data, &size, "a.txt"), c.readStatus);
        // A failed read must not leave a buffer behind, as the test frees none.
        EXPECT_EQ(data, nullptr);
        // Names depend only on the verdict at opening, so a package with a damaged entry can still
        // be listed.
        char* names = PackageLoadNames(&file);
        EXPECT_EQ(names != nullptr, c.problem == PACKAGE_OK);
        if (c.problem != PACKAGE_OK) {
            // An unusable package also refuses writes, and the refusal must leave every byte on
            // disk as it was.
            EXPECT_EQ(PackageWriteEntry(&file, "c.txt", "c", 1, true, 0, 0), 5);
            EXPECT_EQ(ReadBytes(path), bytes);
        }
        FileClose(&file);
        // The name list is the caller's to free, and it outlives the closed file. For an unusable
        // package it is null here.
        MemFree(names);
    }
}
