// Special files where the data names a file: every loader of a loose file (the
// kit's file reads, the key/value reader, pictures, sounds, meshes, packages,
// the engine's file streams, the video player) opens regular files only,
// refuses a FIFO, a device reached through a link, a directory without blocking,
// and tells each refusal once, named from the data directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "game/game_fixture.h"
#include "game/globals.h"
#include "game/scene/mpegplayer.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/ini.h"
#include "kit/path.h"
#include "qecore/qestreamfile.h"
#include "qerendererkit/qemeshkit.h"
#include "sound/sample.h"
#include "support/fifo.h"
#include "support/refusals.h"

namespace {

// Runs a table of loaders against a table of special files, and checks the whole-file read's size
// limit on its own. Each loader is wrapped in a function that turns its own success convention
// into a bool, so one loop can drive them all. For each pair the loop rebuilds the path, clears
// the collected refusal lines, loads, and then compares the result and the line told. The fixture
// sets the app directory that those lines are named from.
class SpecialFilesTest : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Needs dir, so it comes after the base set-up. The loaders get dir + relative, yet the
        // expected lines hold only the relative name.
        KitSetAppDirectory(dir.c_str());
    }
    void TearDown() override
    {
        KitSetAppDirectory(nullptr);
        GameFixture::TearDown();
    }
    RefusalLines told;
};

// The loaders report failure as 1, -1, false, any non-zero status or a message; load hides this
// behind one bool.
struct Loader {
    const char* name;
    // Loads `relative` (below the data directory dir); true when it loaded.
    std::function<bool(const std::string& dir, const std::string& relative)> load;
};

std::wstring Wide(const std::string& text)
{
    return KitWiden(text.c_str());
}

const Loader kLoaders[] = {
    {"FileOpen", [](const std::string& dir, const std::string& relative) {
         KitFile file;
         const bool opened = FileOpen(&file, (dir + relative).c_str(), KIT_FILE_READ) == 0;
         FileClose(&file);
         return opened;
     }},
    {"FileReadWhole", [](const std::string& dir, const std::string& relative) {
         void* data = nullptr;
         uint32_t size = 0;
         const bool read = FileReadWhole((dir + relative).c_str(), 1u << 20, &data, &size) == 0;
         MemFree(data);
         return read;
     }},
    {"IniOpen", [](const std::string& dir, const std::string& relative) {
         KitIniReader reader;
         // Only status 1 counts as not opened; any other value passes as loaded, so a refusal must
         // return exactly 1.
         const bool opened = IniOpen(&reader, (dir + relative).c_str()) != 1;
         IniClose(&reader);
         return opened;
     }},
    {"DisplayLoadSurfaceFile", [](const std::string& dir, const std::string& relative) {
         KitSurface surface;
         const bool loaded = DisplayLoadSurfaceFile(nullptr, &surface, Wide(dir + relative).c_str()) != 1;
         SurfaceFree(&surface);
         return loaded;
     }},
    {"SampleLoadFile", [](const std::string& dir, const std::string& relative) {
         KitSample sample;
         const bool loaded = SampleLoadFile(&sample, (dir + relative).c_str()) != -1;
         SampleFree(&sample);
         return loaded;
     }},
    {"QeMeshKit::Load", [](const std::string& dir, const std::string& relative) {
         QeMeshKit mesh;
         mesh.Load(Wide(dir + relative).c_str());
         // The outcome is read from the message, so rewording it in the mesh code makes this entry
         // report every load as successful.
         return std::string(mesh.problem) != "the file cannot be opened";
     }},
    {"QeStreamFile::OpenFile", [](const std::string& dir, const std::string& relative) {
         QeStreamFile stream;
         return stream.OpenFile((dir + relative).c_str(), false, false);
     }},
    {"MpegPlayer::Open", [](const std::string& dir, const std::string& relative) {
         MpegPlayer player;
         return player.Open(Wide(dir + relative).c_str());
     }},
    {"Globals::MountPackage", [](const std::string&, const std::string& relative) {
         if (relative != "DATA/Graphics.epk")
             return false;   // only the graphics package is mounted here
         // MountPackage takes a slot and no path, so success shows only in the slot's file handle.
         Globals* globals = Globals::Instance();
         globals->MountPackage(GLOBALS_SLOT_GRAPHICS);
         return globals->packages[GLOBALS_SLOT_GRAPHICS].file.handle != nullptr;
     }},
};

} // namespace

TEST_F(SpecialFilesTest, EveryLoaderRefusesSpecialFilesWithoutBlockingAndTellsItOnce)
{
    const struct {
        const char* what;
        // An ASSERT in here leaves only this function; the loop still goes on to the load.
        std::function<void(const std::string& path)> make;
        const char* reason;
    } specials[] = {
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "not a regular file (a FIFO)"},
        {"a link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "not a regular file (a character device)"},
        {"a directory", [](const std::string& path) { std::filesystem::create_directories(path); },
         "not a regular file (a directory)"},
    };
    for (const auto& special : specials) {
        for (const Loader& loader : kLoaders) {
            SCOPED_TRACE(std::string(loader.name) + " on " + special.what);
            // One path serves all the loaders because the MountPackage entry gives up on any
            // other, and then no refusal would be told.
            const std::string relative = "DATA/Graphics.epk";
            // The previous round's file has to go first: mkfifo and create_symlink fail on an
            // existing name. For a link this removes the link, not /dev/zero.
            std::filesystem::remove_all(dir + relative);
            std::filesystem::create_directories(dir + "DATA");
            special.make(dir + relative);
            told.Clear();
            // Opening a FIFO for reading can wait for a writer, so this has to be in place before
            // the load.
            FifoUnblocker unblocker(dir + relative);
            EXPECT_FALSE(loader.load(dir, relative));
            EXPECT_FALSE(unblocker.Blocked()) << "the open blocked";
            EXPECT_TRUE(told.Are("korvane2: " + relative + ": " + special.reason)) << testing::PrintToString(told.lines);
        }
    }
}

// The whole-file read refuses what is larger than its caller takes, before it
// allocates anything for it, and reads exactly what fits.
TEST_F(SpecialFilesTest, TheWholeFileReadTakesAMaximumFromItsCaller)
{
    WriteFile(dir + "DATA/ten.bin", "0123456789");
    WriteFile(dir + "DATA/empty.bin", "");
    const int sparse = open((dir + "DATA/sparse.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(sparse, 0);
    // 20 GiB is 5 x 2^32, so its low 32 bits are 0: a size cut to uint32_t would look like an
    // empty file. The cast comes before the shift because 20 << 30 overflows an int.
    ASSERT_EQ(ftruncate(sparse, off_t(20) << 30), 0);   // 20 GiB of nothing
    close(sparse);
    // Status 0 is read, 1 is not opened, 2 is too large. The maximum is inclusive: ten bytes pass
    // at 10 and fail at 9.
    const struct {
        const char* name;
        uint32_t maxSize;
        int status;
        const char* bytes;
    } cases[] = {
        {"DATA/ten.bin", 10, 0, "0123456789"},
        {"DATA/ten.bin", 9, 2, ""},
        {"DATA/empty.bin", 0, 0, ""},
        {"DATA/sparse.bin", 0xFFFFFFFFu, 2, ""},
        {"DATA/missing.bin", 100, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at most " + std::to_string(c.maxSize));
        // Neither start value is a valid result, so a failed read must itself set null and 0 to
        // pass the checks below.
        void* data = reinterpret_cast<void*>(1);
        uint32_t size = 77;
        EXPECT_EQ(FileReadWhole((dir + c.name).c_str(), c.maxSize, &data, &size), c.status);
        EXPECT_EQ(std::string(static_cast<const char*>(data), size), c.bytes);
        // An empty file still yields a non-null pointer, which tells it from a failure.
        EXPECT_EQ(data != nullptr, c.status == 0);
        MemFree(data);
    }
}
