// korvane2-tool run as a program on temporary files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"
#include "support/files.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool's package commands as separate processes in a fresh directory and checks the exit
// status, the two output streams and what is left on disk. Inputs are files made with WriteText,
// which creates parent directories and replaces old content, or packages made directly with
// PackageBuilder when their names or number do not suit files on disk. Throughout, status 0 means
// the whole command succeeded, 1 that it failed or skipped something, and 2 that the command line
// was wrong.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Every test owns its directory, made before it and removed after it, so tests can use the same
// relative names such as p.epk without meeting each other's files.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "k2-tool-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so it needs a writable buffer, and dir
        // can be set only after it succeeds.
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool with args in the temporary directory.
    ToolRun Tool(const std::vector<std::string>& args, int seconds = 60) { return RunToolIn(dir, args, seconds); }

    // Exactly n bytes of repeating text, which gives a compressor something to do; the seed makes
    // contents of different files differ. One sentence is 39 bytes, so Text(100, 'n') builds three
    // (117 bytes) and cuts them to 100.
    std::string Text(size_t n, char seed)
    {
        std::string s;
        while (s.size() < n)
            s += std::string("Maren opens the door to the harbour ") + seed + ". ";
        s.resize(n);
        return s;
    }

    fs::path dir;
};

} // namespace

TEST_F(ToolTest, HelpOnTheToolAndOnEveryCommand)
{
    ToolRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"list", "cat", "add", "extract", "pack", "info"}) {
        // The two spaces before and one after match the command's own line in the list, not the
        // word inside some other text.
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        ToolRun r = Tool({command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        // rfind from position 0 can match only at the start, so the usage line must be the first
        // thing printed.
        EXPECT_EQ(r.out.rfind(std::string("usage: korvane2-tool ") + command + " ", 0), 0u) << r.out;
    }
}

TEST_F(ToolTest, WrongCommandLinesGiveStatus2)
{
    // In order: no command, an unknown one, too few arguments, too many, an unknown option, and an
    // option without its value.
    for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"list"}, {"list", "a", "b"}, {"add", "p.epk", "f", "--bogus"},
             {"add", "p.epk", "f", "--name"}}) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << (args.empty() ? "" : args[0]);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(ToolTest, PackListCatAndInfo)
{
    const std::string text = Text(5000, 'a');
    WriteText(dir / "data/a.txt", "hello");
    WriteText(dir / "data/sub/Scene.ini", text);
    ToolRun pack = Tool({"pack", "data", "out.epk", "--method", "store"});
    ASSERT_EQ(pack.status, 0) << pack.err;
    ToolRun list = Tool({"list", "out.epk"});
    EXPECT_EQ(list.status, 0);
    // The columns are name, size, stored size and method number. With "store" both sizes are equal
    // and the method is 0; the directory "sub" is not part of the entry's name.
    EXPECT_EQ(list.out, "a.txt\t5\t5\t0\nScene.ini\t5000\t5000\t0\n");
    ToolRun cat = Tool({"cat", "out.epk", "SUB\\scene.INI"});
    EXPECT_EQ(cat.status, 0);
    EXPECT_EQ(cat.out, text);
    ToolRun info = Tool({"info", "out.epk"});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out, "version: 200\ntag: 0x00000000\nentries: 2\nheader checksum: ok\n");

    ASSERT_EQ(Tool({"pack", "data", "lzw.epk"}).status, 0);
    list = Tool({"list", "lzw.epk"});
    EXPECT_NE(list.out.find("Scene.ini\t5000\t"), std::string::npos);
    // Without --method, at least one entry must be listed with method 1; the search does not tell
    // which. Reading the text back in the next step shows that it unpacks to the same bytes.
    EXPECT_NE(list.out.find("\t1\n"), std::string::npos);
    EXPECT_EQ(Tool({"cat", "lzw.epk", "scene.ini"}).out, text);

    ToolRun missing = Tool({"cat", "out.epk", "nothing.png"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nothing.png"), std::string::npos);
}

// Entry names drop the directory and compare without case, so one/Back.png and two/back.PNG would
// be the same entry. The message must give both paths, as the bare names would not show where the
// files are, and no package may be left.
TEST_F(ToolTest, PackRefusesTwoFilesOfOneEntryName)
{
    WriteText(dir / "data/one/Back.png", "1");
    WriteText(dir / "data/two/back.PNG", "2");
    ToolRun r = Tool({"pack", "data", "out.epk"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("one/Back.png"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("two/back.PNG"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.epk"));
}

TEST_F(ToolTest, AddCreatesReplacesAndRefuses)
{
    WriteText(dir / "one.txt", Text(3000, '1'));
    WriteText(dir / "two.txt", Text(4000, '2'));
    ASSERT_EQ(Tool({"add", "new.epk", "one.txt"}).status, 0);
    ASSERT_EQ(Tool({"add", "new.epk", "two.txt", "--name", "gfx/Second.txt", "--method", "zlib"}).status, 0);
    ToolRun list = Tool({"list", "new.epk"});
    EXPECT_NE(list.out.find("one.txt\t3000\t"), std::string::npos);
    EXPECT_NE(list.out.find("Second.txt\t4000\t"), std::string::npos);
    // zlib is listed as method 2.
    EXPECT_NE(list.out.find("\t2\n"), std::string::npos) << list.out;

    // The source time is the file's modification time.
    KitFile file;
    ASSERT_EQ(FileOpen(&file, (dir / "new.epk").c_str(), KIT_FILE_READ), 0);
    PackageEntryInfo info;
    // Entry 0 is one.txt, the file whose time is compared below; sourceTime holds seconds cut to
    // 32 bits.
    ASSERT_EQ(PackageGetEntry(&file, 0, &info), 0);
    struct stat st;
    ASSERT_EQ(stat((dir / "one.txt").c_str(), &st), 0);
    EXPECT_EQ(info.sourceTime, uint32_t(st.st_mtime));
    EXPECT_EQ(file.package.tag, 0u);
    FileClose(&file);

    // The whole file is kept to show that a refused add leaves the package unchanged byte for
    // byte. ONE.TXT clashes with one.txt because case does not count.
    std::string before = ReadWholeFile(dir / "new.epk");
    ToolRun refused = Tool({"add", "new.epk", "two.txt", "--name", "ONE.TXT", "--no-replace"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("exists"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(dir / "new.epk"), before);

    // The same clash without --no-replace replaces the entry: one.txt now holds the 4000 bytes of
    // two.txt.
    ASSERT_EQ(Tool({"add", "new.epk", "two.txt", "--name", "one.txt"}).status, 0);
    EXPECT_EQ(Tool({"cat", "new.epk", "one.txt"}).out, Text(4000, '2'));

    // An unknown method gives status 1, unlike an unknown option, which gives 2.
    EXPECT_EQ(Tool({"add", "new.epk", "two.txt", "--method", "rar"}).status, 1);
    EXPECT_EQ(Tool({"add", "new.epk", "missing.txt"}).status, 1);
    EXPECT_EQ(Tool({"add", "other.epk", "missing.txt"}).status, 1);
    // A source that cannot be read must not leave a new package behind.
    EXPECT_FALSE(fs::exists(dir / "other.epk"));
}

// What a write of the package killed half-way left beside it (its kit
// temporary, PKG.new-XXXXXXXX) goes before the next write; look-alikes stay.
TEST_F(ToolTest, AddRemovesWhatAKilledWriteOfThePackageLeft)
{
    WriteText(dir / "one.txt", "1");
    ASSERT_EQ(Tool({"add", "p.epk", "one.txt"}).status, 0);
    // Only the first name is a leftover of p.epk: the second has capital hex digits, the third
    // belongs to another package. A cleanup matching more loosely would delete a user's files.
    for (const char* name : {"p.epk.new-0123abcd", "p.epk.new-0123ABCD", "q.epk.new-0123abcd"})
        WriteText(dir / name, "left");
    ASSERT_EQ(Tool({"add", "p.epk", "one.txt", "--name", "two.txt"}).status, 0);
    EXPECT_FALSE(fs::exists(dir / "p.epk.new-0123abcd"));
    EXPECT_TRUE(fs::exists(dir / "p.epk.new-0123ABCD"));
    EXPECT_TRUE(fs::exists(dir / "q.epk.new-0123abcd"));
}

TEST_F(ToolTest, AddUpgradesAVersion100Package)
{
    // "EPCK", tag 7, count 1 at offset 16; one record: name, data offset, sizes, method 0.
    std::string data = "old entry";
    // A 32-byte header and one 152-byte record, zeroed so that only the low byte of each
    // little-endian number has to be set. The data starts at 32 + 152 = 184 and is 9 bytes long,
    // so both values fit in one byte.
    std::string package(32 + 152, '\0');
    memcpy(&package[0], "EPCK", 4);
    package[4] = 7;
    package[16] = 1;
    // Copies the 11 characters without a terminator; the zeros already there end the name.
    memcpy(&package[32], "dir\\old.txt", 11);
    package[32 + 128] = char(32 + 152);
    package[32 + 132] = package[32 + 136] = char(data.size());
    package += data;
    WriteText(dir / "old.epk", package);
    WriteText(dir / "new.txt", Text(100, 'n'));

    // A file that already has this name must stop the upgrade. The message names it, and both it
    // and the old package keep their bytes.
    WriteText(dir / "old.epk_tmp", "in the way");
    ToolRun blocked = Tool({"add", "old.epk", "new.txt"});
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("old.epk_tmp"), std::string::npos) << blocked.err;
    EXPECT_EQ(ReadWholeFile(dir / "old.epk"), package);
    EXPECT_EQ(ReadWholeFile(dir / "old.epk_tmp"), "in the way");

    fs::remove(dir / "old.epk_tmp");
    ASSERT_EQ(Tool({"add", "old.epk", "new.txt"}).status, 0);
    // The upgrade changes the version but carries the tag 7 over, and the old entry counts beside
    // the new one.
    EXPECT_EQ(Tool({"info", "old.epk"}).out, "version: 200\ntag: 0x00000007\nentries: 2\nheader checksum: ok\n");
    EXPECT_EQ(Tool({"cat", "old.epk", "old.txt"}).out, data);
}

TEST_F(ToolTest, ExtractWritesOnlyInsideTheDirectory)
{
    // The builder is used because names such as ".." cannot come from packing real files. Each
    // entry's content is its own name, so a file written under a wrong name would show.
    PackageBuilder builder;
    ASSERT_EQ(PackageBuildBegin(&builder, (dir / "p.epk").c_str(), 0), 0);
    for (const char* name : {"ok.txt", "..", ".", "dir/", "other.txt", "OK.TXT"})
        ASSERT_EQ(PackageBuildAdd(&builder, name, name, uint32_t(strlen(name)), 0, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);
    WriteText(dir / "outside.txt", "keep me");
    fs::create_directories(dir / "out");
    // A link inside the target directory that points out of it: writing through it would change
    // outside.txt, which is checked below.
    fs::create_symlink(dir / "outside.txt", dir / "out/other.txt");

    ToolRun r = Tool({"extract", "p.epk", "out"});
    // Skipped entries give status 1 but do not stop the rest, as ok.txt is still written. "dir/"
    // has nothing after its slash, hence the "empty" message, and OK.TXT repeats ok.txt.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"..\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("empty"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("OK.TXT"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(dir / "out/ok.txt"), "ok.txt");
    EXPECT_EQ(ReadWholeFile(dir / "outside.txt"), "keep me");
    std::vector<std::string> top;
    // The full listing catches a stray file written beside the target directory. Directory order
    // is unspecified, so the names are sorted before the comparison.
    for (const auto& e : fs::directory_iterator(dir))
        top.push_back(e.path().filename().string());
    std::sort(top.begin(), top.end());
    EXPECT_EQ(top, (std::vector<std::string>{"out", "outside.txt", "p.epk"}));

    // A package without such entries extracts cleanly into a new directory.
    WriteText(dir / "data/a.bin", std::string("\0\1\2", 3));
    ASSERT_EQ(Tool({"pack", "data", "good.epk"}).status, 0);
    EXPECT_EQ(Tool({"extract", "good.epk", "fresh/dir"}).status, 0);
    // The length is given because the content starts with a zero byte; without it the literal
    // would make an empty string.
    EXPECT_EQ(ReadWholeFile(dir / "fresh/dir/a.bin"), std::string("\0\1\2", 3));
}

TEST_F(ToolTest, ExtractReplacesWhatDirHoldsWithoutOpeningIt)
{
    PackageBuilder builder;
    ASSERT_EQ(PackageBuildBegin(&builder, (dir / "p.epk").c_str(), 0), 0);
    for (const char* name : {"linked.txt", "fifo.txt", "old.txt"})
        ASSERT_EQ(PackageBuildAdd(&builder, name, name, uint32_t(strlen(name)), 0, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);
    WriteText(dir / "elsewhere.txt", "keep me");
    fs::create_directories(dir / "out");
    // The hard link shares its content with elsewhere.txt, so truncating and rewriting it in place
    // would change both names. The extracted file has to be a new one put in its place.
    fs::create_hard_link(dir / "elsewhere.txt", dir / "out/linked.txt");
    // Opening a FIFO for writing blocks until a reader comes, and none does here; the run is
    // therefore given 20 seconds rather than the usual 60.
    ASSERT_EQ(mkfifo((dir / "out/fifo.txt").c_str(), 0644), 0);
    WriteText(dir / "out/old.txt", "an older and longer content");

    ToolRun r = Tool({"extract", "p.epk", "out"}, 20);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadWholeFile(dir / "elsewhere.txt"), "keep me");
    for (const char* name : {"linked.txt", "fifo.txt", "old.txt"}) {
        // symlink_status looks at the name itself, so a link to a regular file would not pass as
        // one.
        bool regular = fs::is_regular_file(fs::symlink_status(dir / "out" / name));
        EXPECT_TRUE(regular) << name;
        if (regular) { // reading a FIFO left in place would wait for ever
            EXPECT_EQ(ReadWholeFile(dir / "out" / name), name);
        }
    }
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir / "out"))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    // Exactly the three entries: a temporary file left behind by the replacing would show here.
    EXPECT_EQ(out, (std::vector<std::string>{"fifo.txt", "linked.txt", "old.txt"}));
}

TEST_F(ToolTest, ExtractOfManyEntriesTakesLinearTime)
{
    // 100 000 entries and a repeat of an early name at the end, which is still
    // found; a check that compares every pair of names takes minutes here.
    const uint32_t count = 100000;
    PackageBuilder builder;
    ASSERT_EQ(PackageBuildBegin(&builder, (dir / "many.epk").c_str(), 0), 0);
    char name[32];
    // Names run from e000000.txt to e099999.txt. A size of 1 stores just the first byte of the
    // name, so each file holds "e".
    for (uint32_t i = 0; i < count; ++i) {
        snprintf(name, sizeof name, "e%06u.txt", unsigned(i));
        ASSERT_EQ(PackageBuildAdd(&builder, name, name, 1, 0, 0), 0);
    }
    // Differs from e000001.txt only in case and holds "x" instead of "e", so the check below shows
    // that the first entry was kept, not overwritten.
    ASSERT_EQ(PackageBuildAdd(&builder, "E000001.TXT", "x", 1, 0, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);

    ToolRun r = Tool({"extract", "many.epk", "out"}, 30);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("\"E000001.TXT\" skipped"), std::string::npos) << r.err;
    EXPECT_EQ(ReadWholeFile(dir / "out/e000001.txt"), "e");
    EXPECT_EQ(ReadWholeFile(dir / "out/e099999.txt"), "e");
}

TEST_F(ToolTest, AddRefusesWhatIsNotARegularFile)
{
    fs::create_directories(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    // None of the three may be read as a source: opening the FIFO would wait for a writer, and
    // /dev/null would read as an empty file. The refusal must also come before p.epk is created.
    for (std::string source : {(dir / "folder").string(), std::string("/dev/null"), (dir / "pipe").string()}) {
        ToolRun r = Tool({"add", "p.epk", source}, 20);
        EXPECT_EQ(r.status, 1) << source;
        EXPECT_NE(r.err.find("not a regular file"), std::string::npos) << source << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir / "p.epk")) << source;
    }
}

TEST_F(ToolTest, ExtractNamesTheErrorOfCreatingDir)
{
    // /sys takes no new directories (read-only, or not allowed): the message is
    // the error of creating DIR, not of opening it afterwards.
    const std::string target = "/sys/k2-extract-test/out";
    // Tries the directory first to learn what error this system gives. If it can be made, or /sys
    // is missing, there is no such error to expect, so the test removes its trace and skips.
    if (mkdir("/sys/k2-extract-test", 0755) == 0 || errno == ENOENT) {
        rmdir("/sys/k2-extract-test");
        GTEST_SKIP() << "/sys takes new directories here";
    }
    // errno still holds mkdir's error here; it has to be turned into text before the calls below
    // can change it.
    const std::string why = std::error_code(errno, std::generic_category()).message();
    WriteText(dir / "data/a.txt", "a");
    ASSERT_EQ(Tool({"pack", "data", "p.epk"}).status, 0);
    ToolRun r = Tool({"extract", "p.epk", target});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot create the directory: " + why), std::string::npos) << r.err;
}

TEST_F(ToolTest, UnusablePackagesAreNamedForWhatIsWrong)
{
    WriteText(dir / "data/a.txt", Text(100, 'a'));
    ASSERT_EQ(Tool({"pack", "data", "good.epk"}).status, 0);
    std::string good = ReadWholeFile(dir / "good.epk");
    std::string checksum = good;
    // Flipping one bit in the header is enough to make the checksum wrong while the file is still
    // recognised as a package.
    checksum[5] ^= 1;
    // The first 40 bytes keep the start by which a package is recognised but cut off the rest.
    std::string truncated = good.substr(0, 40);
    struct Case {
        const char* file;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"text.epk", "just some text", "not recognised"},
        {"checksum.epk", checksum, "checksum"},
        {"truncated.epk", truncated, "truncated"},
    };
    for (const Case& c : cases) {
        WriteText(dir / c.file, c.bytes);
        for (const char* command : {"list", "info"}) {
            ToolRun r = Tool({command, c.file});
            EXPECT_EQ(r.status, 1) << c.file << " " << command;
            EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
        }
        // cat must fail too, although a.txt was in the package from which two of these files were
        // made.
        EXPECT_EQ(Tool({"cat", c.file, "a.txt"}).status, 1);
    }
    // info still prints what it read of the header, with the mismatch on standard output, even
    // though its status is 1.
    EXPECT_NE(Tool({"info", "checksum.epk"}).out.find("header checksum: does not match"), std::string::npos);
}
