// A write that fails at any point leaves the package exactly as it was.
#include <gtest/gtest.h>

#include "epk/builder.h"
#include "epk/package.h"
#include "epk/write_seam.h"
#include "epk_fixture.h"

namespace {

// Runs write once without a fault to count its write calls, then once more per
// call with that call failing, on a fresh copy of original each time. Every
// failed run must return 1, leave the package byte-identical and leave no other
// file beside it.
void FailEveryWriteCall(const Bytes& original, int (*write)(KitFile*))
{
    TempDir dir;
    const std::string path = dir.Path("p.epk");
    WriteBytes(path, original);
    KitFile file;
    ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
    PackageFailWriteCall(0);
    ASSERT_EQ(write(&file), 0);
    const uint32_t calls = PackageWriteCallCount();
    FileClose(&file);
    ASSERT_GT(calls, 3u);
    for (uint32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("write call " + std::to_string(n) + " of " + std::to_string(calls));
        WriteBytes(path, original);
        ASSERT_EQ(FileOpen(&file, path.c_str(), KIT_FILE_READWRITE), 0);
        PackageFailWriteCall(n);
        EXPECT_EQ(write(&file), 1);
        PackageFailWriteCall(0);
        EXPECT_EQ(ReadBytes(path), original);
        EXPECT_EQ(dir.Files(), std::vector<std::string>{"p.epk"});
        // The handle still reads the package it had.
        void* data = nullptr;
        uint32_t size = 0;
        EXPECT_EQ(PackageReadEntry(&file, &data, &size, "c.txt"), 0);
        MemFree(data);
        FileClose(&file);
    }
}

Bytes Entries()
{
    return ComposeV200({Stored("a.txt", GameText(70000, 1)), Stored("b.bin", Noise(50000, 2)),
                        Stored("c.txt", GameText(90000, 3))});
}

int ReplaceMiddle(KitFile* file)
{
    Bytes larger = Noise(80000, 4);
    return PackageWriteEntry(file, "b.bin", larger.data(), uint32_t(larger.size()), true, PACKAGE_LZW, 0);
}

int AddEntry(KitFile* file)
{
    Bytes text = GameText(40000, 5);
    return PackageWriteEntry(file, "d.txt", text.data(), uint32_t(text.size()), true, PACKAGE_ZLIB, 0);
}

} // namespace

TEST(PackageFault, FailedReplaceLeavesThePackageUnchanged)
{
    FailEveryWriteCall(Entries(), ReplaceMiddle);
}

TEST(PackageFault, FailedAddLeavesThePackageUnchanged)
{
    FailEveryWriteCall(Entries(), AddEntry);
}

TEST(PackageFault, FailedUpgradeLeavesTheOldPackageUnchanged)
{
    Bytes old = ComposeV100({Stored("a.txt", GameText(70000, 1)), Stored("c.txt", GameText(40000, 3))});
    FailEveryWriteCall(old, AddEntry);
}

TEST(PackageFault, FailedBuildLeavesNoPackage)
{
    TempDir dir;
    const std::string path = dir.Path("new.epk");
    auto build = [&]() {
        PackageBuilder builder;
        int status = PackageBuildBegin(&builder, path.c_str(), 0);
        for (int i = 0; i < 3 && status == 0; ++i) {
            Bytes text = GameText(3000, uint32_t(i));
            status = PackageBuildAdd(&builder, ("e" + std::to_string(i)).c_str(), text.data(),
                                     uint32_t(text.size()), PACKAGE_LZW, 0);
        }
        return status == 0 ? PackageBuildFinish(&builder) : status;
    };
    PackageFailWriteCall(0);
    ASSERT_EQ(build(), 0);
    uint32_t calls = PackageWriteCallCount();
    for (uint32_t n = 1; n <= calls; ++n) {
        std::remove(path.c_str());
        PackageFailWriteCall(n);
        EXPECT_EQ(build(), 1) << n;
        PackageFailWriteCall(0);
        EXPECT_TRUE(dir.Files().empty()) << n;
    }
}
