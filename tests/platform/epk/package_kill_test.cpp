// A package writer killed in the middle of its write leaves the package as it
// was and no other file behind.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "epk/builder.h"
#include "epk/package.h"
#include "epk_fixture.h"

namespace {

// Runs write in a child process whose files may not grow past limit bytes: its
// first write beyond kills it (SIGXFSZ), as a kill during the write would. True
// when the child died that way.
bool KilledWhileWriting(const std::function<void()>& write, rlim_t limit)
{
    pid_t child = fork();
    if (child == 0) {
        rlimit none = {0, 0};
        rlimit size = {limit, limit};
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &size);
        write();
        _exit(0);
    }
    int raw = 0;
    if (child < 0 || waitpid(child, &raw, 0) != child)
        return false;
    return WIFSIGNALED(raw) && WTERMSIG(raw) == SIGXFSZ;
}

const rlim_t kLimit = 16384;

class KilledWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        big = Noise(4 * kLimit, 5);
        package = ComposeV200({Stored("font.bmp", GameText(300, 1)), Stored("lang.txt", GameText(200, 2))});
        WriteBytes(path, package);
    }
    void ExpectUntouched(const std::string& name, const Bytes& bytes)
    {
        EXPECT_EQ(ReadBytes(dir.Path(name)), bytes);
        EXPECT_EQ(dir.Files(), std::vector<std::string>{name});
    }

    TempDir dir;
    std::string path = dir.Path("Game.epk");
    Bytes package, big;
};

TEST_F(KilledWriteTest, BuildingAPackage)
{
    EXPECT_TRUE(KilledWhileWriting(
        [&] {
            PackageBuilder builder;
            if (PackageBuildBegin(&builder, path.c_str(), 0) == 0 &&
                PackageBuildAdd(&builder, "big.bin", big.data(), uint32_t(big.size()), PACKAGE_STORE, 0) == 0)
                PackageBuildFinish(&builder);
        },
        kLimit));
    ExpectUntouched("Game.epk", package);
}

TEST_F(KilledWriteTest, WritingAnEntry)
{
    EXPECT_TRUE(KilledWhileWriting(
        [&] {
            KitFile file;
            if (FileOpen(&file, path.c_str(), KIT_FILE_READWRITE) == 0)
                PackageWriteEntry(&file, "big.bin", big.data(), uint32_t(big.size()), true, PACKAGE_STORE, 0);
        },
        kLimit));
    ExpectUntouched("Game.epk", package);
}

TEST_F(KilledWriteTest, UpgradingAVersion100Package)
{
    const std::string old = dir.Path("Old.epk");
    Bytes v100 = ComposeV100({Stored("font.bmp", GameText(300, 1))});
    WriteBytes(old, v100);
    std::remove(path.c_str());
    auto write = [&] {
        KitFile file;
        ASSERT_EQ(FileOpen(&file, old.c_str(), KIT_FILE_READWRITE), 0);
        EXPECT_EQ(PackageWriteEntry(&file, "big.bin", big.data(), uint32_t(big.size()), true, PACKAGE_STORE, 0), 0);
        FileClose(&file);
    };
    EXPECT_TRUE(KilledWhileWriting(write, kLimit));
    ExpectUntouched("Old.epk", v100);
    // Nothing is left in the way of the next upgrade.
    write();
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"Old.epk"});
}

} // namespace
