/*
 * Runs the real game as a child process and judges it by its exit status, its output and the
 * pictures it leaves. SetUp makes a temporary tree holding a copy of the demo; Run writes the
 * script there, forks, shapes the child's environment from the fixture's fields, and waits. Those
 * fields must therefore be set before Run, and the Load and Expect methods called after it. The
 * free functions build script text out of the walkthrough and measure sound, files and frame
 * numbers.
 */
#include "e2e/e2e_fixture.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "epk/md5.h"
#include "epk/package.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/screenshot.h"
#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// The old surface is freed first and the load's result is not looked at, so callers check for null
// pixels to learn that decoding failed.
void DecodePicture(const std::string& bytes, Picture* picture)
{
    SurfaceFree(&picture->surface);
    if (!bytes.empty())
        DisplayLoadSurface(nullptr, &picture->surface, bytes.data(), uint32_t(bytes.size()));
}

std::vector<std::string> FilesBelow(const std::string& dir)
{
    std::vector<std::string> files;
    std::error_code error;
    if (!fs::exists(dir, error))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files.push_back(fs::relative(entry.path(), dir).string());
    // Directory iteration has no fixed order; sorting lets two listings be compared with ==.
    std::sort(files.begin(), files.end());
    return files;
}

uint16_t U16(const std::string& bytes, size_t at)
{
    // Low byte first: 0x34 0x12 gives 0x1234. The casts to uint8_t keep a signed char from
    // spreading its sign over the high byte. The caller makes sure that at + 1 is inside the
    // string.
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

uint32_t U32(const std::string& bytes, size_t at)
{
    return uint32_t(U16(bytes, at)) | uint32_t(U16(bytes, at + 2)) << 16;
}

} // namespace


std::vector<int16_t> ReadAudio(const std::string& path)
{
    std::string bytes = ReadWholeFile(path);
    std::vector<int16_t> samples;
    // RIFF chunks after the 12-byte header; the samples are the "data" chunk.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        uint32_t size = U32(bytes, at + 4);
        if (bytes.compare(at, 4, "data") == 0) {
            // A data chunk that claims more bytes than the file holds is cut to the file's end,
            // and the loop below leaves out an odd last byte.
            size_t end = std::min(bytes.size(), at + 8 + size_t(size));
            for (size_t i = at + 8; i + 1 < end; i += 2)
                samples.push_back(int16_t(U16(bytes, i)));
            break;
        }
        // Chunks are padded to an even length that their size does not count: a size of 5 moves on
        // by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return samples;
}

double Rms(const std::vector<int16_t>& samples, size_t first, size_t count)
{
    double sum = 0;
    size_t n = 0;
    for (size_t i = first; i < samples.size() && i < first + count; ++i, ++n)
        sum += double(samples[i]) * samples[i];
    // Divides by the samples really summed, not by count, so a range cut short by the end is not
    // made quieter. A range with no samples gives 0.
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

size_t SampleOfFrame(int64_t frame, int32_t frameMs)
{
    // Computed from the start of the run, so rounding does not add up: frame 1 at 16 ms is 705.6,
    // cut to 705, and frame 10 is 7056.
    return size_t(double(frame) * frameMs * 44.1);
}

std::string FileMd5(const std::string& path)
{
    std::string bytes = ReadWholeFile(path);
    if (bytes.empty())
        return "";
    uint8_t digest[16];
    Md5Digest(bytes.data(), bytes.size(), digest);
    char hex[33];
    // Each call writes two digits and a terminator, which the next call overwrites; the last one
    // fills the 33rd byte.
    for (int i = 0; i < 16; ++i)
        snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return hex;
}

std::string DemoWalkthrough()
{
    return ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/walkthrough.txt");
}

std::string SkipHelpNarration()
{
    std::string text;
    for (int line = 0; line < 4; ++line)
        text += "tap 160 225\nwait 3\n";
    return text;
}

std::map<std::string, std::string> TreeDigests(const std::string& dir)
{
    std::map<std::string, std::string> digests;
    std::error_code error;
    if (!fs::exists(dir, error))
        return digests;
    // A folder's "/" can't be mistaken for a file's digest, so a file replaced by a folder of the
    // same name shows as a difference.
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        digests[fs::relative(entry.path(), dir).string()] =
            entry.is_directory() ? std::string("/") : FileMd5(entry.path().string());
    return digests;
}

bool RunShell(const std::string& command, std::string* output)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return false;
    char buffer[512];
    size_t n;
    // Reads to the end of the output before pclose, so a command that writes a lot is not blocked
    // on a full pipe or cut off.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output->append(buffer, n);
    return pclose(pipe) == 0;
}

std::string WalkthroughPart(const std::string& from, const std::string& until)
{
    const std::string text = DemoWalkthrough();
    size_t begin = 0;
    if (!from.empty()) {
        // The leading newline ties the match to the start of a line. The part then begins after
        // the whole matching line; when `from` is not found it is empty.
        begin = text.find("\n" + from);
        begin = begin == std::string::npos ? text.size() : text.find('\n', begin + 1) + 1;
    }
    size_t end = text.find("\n" + until, begin);
    // The + 1 keeps the newline of the last line included. Without a match for `until` the part
    // runs to the end of the walkthrough.
    return text.substr(begin, end == std::string::npos ? std::string::npos : end + 1 - begin);
}

std::string ToTheJetty()
{
    return WalkthroughPart("", "shot jetty.png");
}

std::string SlotTap(int slot)
{
    // Three columns by two rows, in reading order: slot 4 gives "tap 161 154". The slot is not
    // checked, so it must be 0 to 5.
    static const int32_t kSlotTaps[6][2] = {{81, 96}, {161, 96}, {241, 96}, {81, 154}, {161, 154}, {241, 154}};
    return "tap " + std::to_string(kSlotTaps[slot][0]) + " " + std::to_string(kSlotTaps[slot][1]) + "\n";
}

std::string SaveIn(int slot)
{
    return std::string(kMenu) + "tap 121 112\nwait 5\n" + SlotTap(slot) + "wait 30\n";
}

std::string LoadFrom(int slot)
{
    return std::string(kMenu) + "tap 222 150\nwait 5\n" + SlotTap(slot) + "wait 30\n";
}

// Adds up frames without running anything: "wait 100", "tap 5 5", "shot a.png" puts a.png at frame
// 102. Text after '#' is dropped, and commands other than wait and tap add no frames.
std::vector<std::pair<std::string, int64_t>> ShotFrames(const std::string& script)
{
    std::vector<std::pair<std::string, int64_t>> shots;
    std::istringstream lines(script);
    std::string line;
    int64_t frame = 0;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string command;
        words >> command;
        if (command == "wait") {
            int64_t n = 0;
            words >> n;
            frame += n;
        } else if (command == "tap") {
            frame += 2;
        } else if (command == "shot") {
            std::string name;
            words >> name;
            shots.emplace_back(name, frame);
        }
    }
    return shots;
}

bool StrangerRunsAvailable()
{
    // The child needs superuser rights to change its ids, and an id absent from the user database
    // has no home directory to be looked up there.
    return geteuid() == 0 && getpwuid(kStrangerId) == nullptr;
}

void GameRunTest::SetUp()
{
    char pattern[] = "/tmp/korvane2-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Set only once mkdtemp has succeeded; an empty root tells TearDown that there is nothing to
    // remove.
    root = pattern;
    dataDir = root + "/data/";
    xdgDir = root + "/xdg";
    shotDir = root + "/shots/";
    homeDir = root + "/home";
    const std::string demo = std::string(K2_DEMO_DIR);
    ASSERT_TRUE(fs::exists(demo + "/SCENE")) << "the demo is not built in " << demo;
    fs::copy(demo, dataDir, fs::copy_options::recursive);
    fs::create_directories(xdgDir);
    fs::create_directories(shotDir);
    dataFiles = FilesBelow(dataDir);
}

void GameRunTest::TearDown()
{
    if (!root.empty() && !HasFailure())
        fs::remove_all(root);
    else if (!root.empty())
        printf("the failed run's files are kept in %s\n", root.c_str());
}

GameRunResult GameRunTest::Run(const std::string& script, const std::vector<std::string>& extra)
{
    const std::string scriptPath = root + "/script.txt";
    std::ofstream(scriptPath, std::ios::binary) << script;
    const std::string errorPath = root + "/stderr.txt";
    const std::string outputPath = root + "/stdout.txt";
    const std::string executable = program.empty() ? std::string(K2_BINARY_DIR) + "/korvane2" : program;

    std::vector<std::string> args = {executable};
    if (program.empty())
        args.insert(args.end(), {"--data", dataDir});
    if (!windowed)
        args.insert(args.end(), {"--headless", "--script", scriptPath, "--frames", std::to_string(kFrameCap)});
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, so args must not change from here to the exec.
    // The list ends with the null pointer execv requires.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    GameRunResult result;
    // Permission bits do not hold back the superuser, so chmod serves only ordinary users; for the
    // superuser the child enters a read-only view instead.
    const bool superuser = geteuid() == 0;
    if (!readOnlyDir.empty() && !superuser && chmod(readOnlyDir.c_str(), 0555) != 0) {
        ADD_FAILURE() << "cannot make " << readOnlyDir << " read-only";
        return result;
    }
    fflush(nullptr);
    pid_t pid = fork();
    // The child leaves by exec or _exit, never by returning into the test runner. Codes 123 to 127
    // tell which preparation step failed and reach the caller as the run's status.
    if (pid == 0) {
        if (!readOnlyDir.empty() && superuser && !EnterReadOnlyView(readOnlyDir.c_str()))
            _exit(125);
        int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (error >= 0)
            dup2(error, 2);
        int output = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (output >= 0)
            dup2(output, 1);
        if (chdir(shotDir.c_str()) != 0)
            _exit(126);
        setenv("XDG_DATA_HOME", xdgDir.c_str(), 1);
        if (!program.empty())
            setenv("HOME", homeDir.c_str(), 1);
        if (fileSizeLimit > 0) {
            const rlimit limit = {rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            // Both the ignored signal and the limit survive the exec. With the signal's default
            // action, a write past the limit would kill the game instead of failing.
            signal(SIGXFSZ, SIG_IGN);
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(124);
        }
        if (asStranger) {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
            // Groups and gid go before the uid, as giving up the superuser's uid also gives up the
            // right to change them. The read-only view and the output files come earlier for the
            // same reason.
            if (setgroups(0, nullptr) != 0 || setgid(kStrangerId) != 0 || setuid(kStrangerId) != 0)
                _exit(123);
        }
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (windowed) {
            // With both display variables gone and no driver forced, SDL has to look for a display
            // itself and finds none named.
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
        }
        // A leak in the run makes it fail in the sanitizer build.
        setenv("ASAN_OPTIONS", "detect_leaks=1", 1);
        execv(executable.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    // A failed fork or a child killed by a signal leaves the status at -1.
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    // Makes the directory writable again, as an ordinary user could not otherwise delete its
    // contents in TearDown.
    if (!readOnlyDir.empty() && !superuser)
        chmod(readOnlyDir.c_str(), 0755);
    result.errorText = ReadWholeFile(errorPath);
    result.outputText = ReadWholeFile(outputPath);
    return result;
}

void GameRunTest::LoadShot(const std::string& name, Picture* picture)
{
    DecodePicture(ReadWholeFile(shotDir + name), picture);
    // A failed assertion returns from this method only; the calling test goes on unless it checks
    // for itself.
    ASSERT_NE(picture->surface.pixels, nullptr) << "no shot " << name;
}

void GameRunTest::LoadPackagePicture(const std::string& name, Picture* picture)
{
    KitFile file;
    ASSERT_EQ(FileOpen(&file, (dataDir + "DATA/Graphics.epk").c_str(), KIT_FILE_READ), 0);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(PackageReadEntry(&file, &data, &size, name.c_str()), 0) << name;
    DecodePicture(std::string(static_cast<const char*>(data), size), picture);
    // The string holds its own copy of the entry, so the buffer is freed before the check on the
    // pixels, which may return early.
    MemFree(data);
    FileClose(&file);
    ASSERT_NE(picture->surface.pixels, nullptr) << name;
}

void GameRunTest::ExpectShotIs(const std::string& shot, const KitSurface& expected)
{
    Picture picture;
    LoadShot(shot, &picture);
    EXPECT_EQ(PictureDifference(picture.surface, expected), "") << shot;
}

void GameRunTest::ExpectShotIsPackagePicture(const std::string& shot, const char* name)
{
    Picture picture, expected;
    LoadShot(shot, &picture);
    LoadPackagePicture(name, &expected);
    EXPECT_EQ(PictureDifference(picture.surface, expected.surface), "") << shot << " against " << name;
}

void GameRunTest::ReplaceEntry(const std::string& package, const std::string& name, const std::string& bytes)
{
    KitFile file;
    ASSERT_EQ(FileOpen(&file, (dataDir + package).c_str(), KIT_FILE_READWRITE), 0);
    // EXPECT rather than ASSERT, so that the package is closed even when the write fails.
    EXPECT_EQ(PackageWriteEntry(&file, name.c_str(), bytes.data(), uint32_t(bytes.size()), true, 0, 0), 0);
    FileClose(&file);
}

void GameRunTest::ExpectShotGolden(const std::string& name, const std::string& golden)
{
    const std::string path = std::string(K2_SOURCE_DIR) + "/tests/e2e/golden/" + golden + ".png";
    // When goldens are being updated the shot becomes the golden and nothing is compared; a
    // missing shot makes copy_file throw.
    if (UpdatingGoldens()) {
        fs::create_directories(fs::path(path).parent_path());
        fs::copy_file(shotDir + name, path, fs::copy_options::overwrite_existing);
        return;
    }
    Picture shot, expected;
    LoadShot(name, &shot);
    DecodePicture(ReadWholeFile(path), &expected);
    ASSERT_NE(expected.surface.pixels, nullptr) << "no golden " << path << " (K2_UPDATE_GOLDENS=1 writes it)";
    EXPECT_EQ(PictureDifference(shot.surface, expected.surface), "") << name << " against " << golden;
}

void GameRunTest::ExpectNothingWrittenOutside()
{
    // Compares names only; a file rewritten in place passes here, and TreeDigests is what tells
    // contents apart.
    EXPECT_EQ(FilesBelow(dataDir), dataFiles);
    EXPECT_TRUE(FilesBelow(xdgDir).empty());
}
