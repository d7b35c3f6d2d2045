/*
 * Checks the default file system against real files, and the stream class that reads and writes
 * through it. Each test gets an empty scratch directory, prepares files there with the standard
 * library, works on them through the tested calls and compares the bytes left on disk. The file
 * system tests cover open flags, positions and game-style names. The stream tests add text tokens,
 * whole-file reads, truncating and appending.
 */
#include "qecore/qefilesys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "qecore/qeallocator.h"
#include "qecore/qestreamfile.h"

namespace fs = std::filesystem;

namespace {

// A fresh directory for each test, removed afterwards.
class QeFileSysTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel runs apart. A directory left by an earlier
    // process with the same id is deleted first, so old files cannot affect the result.
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("k2_qecore_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& content) const
    {
        // The temporary stream closes at the end of the statement, so the content is on disk when
        // Put returns. Binary mode keeps the bytes unchanged.
        std::ofstream(PathOf(name), std::ios::binary) << content;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path dir;
    QeFileSysDefault files;
};

// Zero stands for an empty file as well as for a missing one, a directory, an empty name and a
// null name, so a caller cannot use the size to learn whether a file exists.
TEST_F(QeFileSysTest, FileSizeOfMissingEmptyAndFullFiles)
{
    Put("empty", "");
    Put("five", "12345");
    EXPECT_EQ(files.FileSize(PathOf("missing").c_str()), 0u);
    EXPECT_EQ(files.FileSize(PathOf("empty").c_str()), 0u);
    EXPECT_EQ(files.FileSize(PathOf("five").c_str()), 5u);
    EXPECT_EQ(files.FileSize(dir.string().c_str()), 0u);
    EXPECT_EQ(files.FileSize(""), 0u);
    EXPECT_EQ(files.FileSize(nullptr), 0u);
}

TEST_F(QeFileSysTest, OpenFlagsMapOntoTheLibraryModes)
{
    // One row gives the flags, the file before the open and the file after a write of two bytes.
    // Update overwrites from the start and keeps the rest, so "hello" becomes "XYllo", while write
    // alone leaves just "XY" and append gives "helloXY".
    struct Case {
        const char* name;
        uint32_t flags;
        const char* before; // null: the file is missing
        bool opens;
        const char* after;  // the file after writing "XY" (null: missing)
    } cases[] = {
        {"read alone keeps the file", QE_FILE_READ | QE_FILE_BINARY, "hello", true, "hello"},
        {"read alone needs the file", QE_FILE_READ, nullptr, false, nullptr},
        {"update does not truncate", QE_FILE_READ | QE_FILE_WRITE | QE_FILE_BINARY, "hello", true, "XYllo"},
        {"update needs the file", QE_FILE_READ | QE_FILE_WRITE, nullptr, false, nullptr},
        {"write alone truncates", QE_FILE_WRITE | QE_FILE_BINARY, "hello", true, "XY"},
        {"write alone creates", QE_FILE_WRITE | QE_FILE_TEXT, nullptr, true, "XY"},
        {"append adds at the end", QE_FILE_WRITE | QE_FILE_APPEND | QE_FILE_BINARY, "hello", true, "helloXY"},
        {"append creates", QE_FILE_WRITE | QE_FILE_APPEND, nullptr, true, "XY"},
        {"append with read", QE_FILE_READ | QE_FILE_WRITE | QE_FILE_APPEND, "hello", true, "helloXY"},
        {"no access asked", QE_FILE_BINARY | QE_FILE_TEXT, "hello", false, "hello"},
    };
    for (const Case& c : cases) {
        const std::string path = PathOf("f");
        // The rows share one path, so the file of the previous row has to go before this one is
        // set up.
        fs::remove(path);
        if (c.before)
            Put("f", c.before);
        void* handle = files.Open(path.c_str(), c.flags);
        EXPECT_EQ(handle != nullptr, c.opens) << c.name;
        if (handle) {
            // Append gives write access too. On a handle opened only for reading, Write has to
            // return false and leave the file as it was.
            const bool writes = c.flags & (QE_FILE_WRITE | QE_FILE_APPEND);
            EXPECT_EQ(files.Write(handle, "XY", 2), writes) << c.name;
            EXPECT_TRUE(files.Close(handle)) << c.name;
        }
        // Also checked when the open failed: a refused open must neither create the file nor
        // remove it.
        EXPECT_EQ(fs::exists(path), c.after != nullptr) << c.name;
        if (c.after) {
            EXPECT_EQ(Get("f"), c.after) << c.name;
        }
    }
    // On Linux the C library can open a directory for reading, so the file system has to refuse it
    // itself.
    EXPECT_EQ(files.Open(dir.string().c_str(), QE_FILE_READ), nullptr);
    EXPECT_FALSE(files.Close(nullptr));
}

TEST_F(QeFileSysTest, ReadSeekTellAndShortReads)
{
    Put("f", "hello");
    void* handle = files.Open(PathOf("f").c_str(), QE_FILE_READ | QE_FILE_BINARY);
    ASSERT_NE(handle, nullptr);
    // Zeroed and longer than any read here, so the three bytes read below end in a terminator and
    // compare as a string.
    char buffer[8] = {};
    EXPECT_TRUE(files.Seek(handle, 1));
    EXPECT_TRUE(files.Read(handle, buffer, 3));
    EXPECT_STREQ(buffer, "ell");
    // Seeking to 1 and reading 3 bytes leaves the position at 4 of 5.
    EXPECT_EQ(files.Tell(handle), 4u);
    // Read succeeds only when it delivers the full count.
    EXPECT_FALSE(files.Read(handle, buffer, 2)); // one byte left
    EXPECT_TRUE(files.Close(handle));
}

// The C library requires a seek or flush between reading and writing on one stream. The test makes
// none, so the file system has to handle the switch in both directions.
TEST_F(QeFileSysTest, UpdateSwitchesBetweenReadingAndWriting)
{
    Put("f", "hello");
    void* handle = files.Open(PathOf("f").c_str(), QE_FILE_READ | QE_FILE_WRITE | QE_FILE_BINARY);
    ASSERT_NE(handle, nullptr);
    char buffer[4] = {};
    ASSERT_TRUE(files.Read(handle, buffer, 2));
    // The first read took "he", so the write replaces "ll" and the next read has to return the "o"
    // behind it.
    ASSERT_TRUE(files.Write(handle, "XY", 2));
    ASSERT_TRUE(files.Read(handle, buffer, 1));
    EXPECT_EQ(buffer[0], 'o');
    EXPECT_TRUE(files.Close(handle));
    EXPECT_EQ(Get("f"), "heXYo");
}

TEST_F(QeFileSysTest, GameNamesGoThroughThePathTranslation)
{
    fs::create_directories(dir / "Data");
    Put("Data/Font.bmp", "BM");
    // The name has backslashes, a doubled separator and the wrong letter case in both parts, and
    // still has to reach Data/Font.bmp.
    const std::string gameName = dir.string() + "\\DATA\\\\font.BMP";
    EXPECT_EQ(files.FileSize(gameName.c_str()), 2u);
    void* handle = files.Open(gameName.c_str(), QE_FILE_READ);
    ASSERT_NE(handle, nullptr);
    files.Close(handle);
}

// --- QeStreamFile -------------------------------------------------------------

TEST_F(QeFileSysTest, StreamFileReadsThroughItsFileSystem)
{
    Put("level", "KRVL Background \"bg\" 12");
    // The file system is given directly, so the stream works here without a core.
    QeStreamFile stream(&files);
    ASSERT_TRUE(stream.OpenFile(PathOf("level").c_str(), false, false));
    EXPECT_EQ(stream.Size(), 23u);
    char magic[4];
    // Reads four raw bytes without a terminator. The space after them is left for ReadToken to
    // skip.
    ASSERT_TRUE(stream.Read(magic, 4));
    EXPECT_STREQ(stream.ReadToken(), "Background");
    EXPECT_STREQ(stream.ReadQuotedText(), "bg");
    EXPECT_EQ(stream.ReadIntText(), 12);
    // At the end of the file a token is an empty string, not null.
    EXPECT_STREQ(stream.ReadToken(), "");
    EXPECT_EQ(stream.ReadAll(), nullptr); // nothing left to read whole

    // ReadAll returns what lies after the current position, so going back to 0 makes it return all
    // 23 bytes.
    ASSERT_TRUE(stream.Seek(0));
    uint8_t* all = stream.ReadAll();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(std::string((const char*)all, 23), "KRVL Background \"bg\" 12");
    // The caller owns the array from ReadAll and has to release it with the matching tracked call.
    QeDeleteArray(all);
    stream.CloseFile();
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.OpenFile(PathOf("missing").c_str(), false, false));
}

TEST_F(QeFileSysTest, StreamFileWritingTruncatesOrAppends)
{
    Put("out", "old content");
    {
        QeStreamFile stream(&files);
        ASSERT_TRUE(stream.OpenFile(PathOf("out").c_str(), true, false));
        // The old content is gone as soon as the file is opened for writing without append.
        EXPECT_EQ(stream.Size(), 0u);
        stream.WriteIntText(7);
        stream.WriteByte(' ');
        stream.WriteQuotedText("x");
        // The size follows the writes: one digit, one space and three characters for the quoted
        // text make 5.
        EXPECT_EQ(stream.Size(), 5u);
    } // the destructor closes
    EXPECT_EQ(Get("out"), "7 \"x\"");
    {
        QeStreamFile stream(&files);
        ASSERT_TRUE(stream.OpenFile(PathOf("out").c_str(), true, true));
        // With append the size starts from the existing 5 bytes.
        EXPECT_EQ(stream.Size(), 5u);
        stream.WriteText("!");
    }
    EXPECT_EQ(Get("out"), "7 \"x\"!");
    QeStreamFile stream(&files);
    // Appending to a missing file creates it, with a size of 0.
    ASSERT_TRUE(stream.OpenFile(PathOf("new").c_str(), true, true));
    EXPECT_EQ(stream.Size(), 0u);
}

// Each call on a stream that never opened has to give its failure value: false, 0 or an empty
// string. The byte is left uninitialised because nothing should be read from it.
TEST(QeStreamFileClosed, OperationsFail)
{
    QeStreamFile stream(nullptr); // no core: no file system
    uint8_t byte;
    EXPECT_FALSE(stream.OpenFile("anything", false, false));
    EXPECT_FALSE(stream.Read(&byte, 1));
    EXPECT_FALSE(stream.Write(&byte, 1));
    EXPECT_FALSE(stream.Seek(0));
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_STREQ(stream.ReadToken(), "");
}

} // namespace
