// --frame-stats: one CSV line per frame with its CPU time and what it loaded,
// the start-up as frame 0, and the history the window's graph reads.
#include <gtest/gtest.h>

#include <time.h>

#include <sstream>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/framestats.h"
#include "kit/path.h"
#include "support/temp_dir.h"

namespace {

uint64_t CpuMicros()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u;
}

// Spins until the process has used `micros` more CPU time.
void Burn(uint64_t micros)
{
    const uint64_t until = CpuMicros() + micros;
    volatile uint64_t sink = 0;
    while (CpuMicros() < until)
        sink = sink + 1;
}

// Notes loads in the start-up and in frame 2, and burns CPU in frame 3.
class Loader : public KitApplication {
public:
    explicit Loader(KitLaunchConfig& launch) : KitApplication(launch) {}

    int OnDisplayReady(intptr_t, KitDisplay*) override
    {
        KitFrameNoteLoad(KitLoadKind::Scene, "90000");
        KitFrameNoteLoad(KitLoadKind::Picture, "back_loading.png");
        return 0;
    }
    int OnFrame(KitDisplay*, uint32_t) override
    {
        ++frames;
        if (frames == 2) {
            const std::wstring base = KitWiden(KitGetAppDirectory().c_str());
            KitFrameNoteLoad(KitLoadKind::Sound, (base + L"\\MUSIC\\\\theme.wav").c_str());
            KitFrameNoteLoad(KitLoadKind::Sound, "DIALOG/d1.dat");
            KitFrameNoteLoad(KitLoadKind::Picture, "inv_004.png");
            KitFrameNoteLoad(KitLoadKind::Video, "DATA\\a,\"b\".krv");
            KitFrameNoteLoad(KitLoadKind::Scene, "");
            KitFrameNoteLoad(KitLoadKind::Scene, static_cast<const char*>(nullptr));
        }
        if (frames == 3)
            Burn(3000);
        return 0;
    }
    int frames = 0;
};

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A headless run of `frames` frames, writing the frame statistics to `stats`
// (empty: none).
KitLaunchConfig HeadlessRun(int64_t frames, const std::string& stats)
{
    KitLaunchConfig launch;
    launch.options.headless = true;
    launch.options.frames = frames;
    launch.options.frameStats = stats;
    return launch;
}

// The frame number and CPU time of a line, and what follows them.
void Split(const std::string& line, int64_t* frame, uint64_t* micros, std::string* loads)
{
    size_t first = line.find(',');
    size_t second = line.find(',', first + 1);
    *frame = std::stoll(line.substr(0, first));
    *micros = std::stoull(line.substr(first + 1, second - first - 1));
    *loads = line.substr(second);
}

TEST(KitFrameStats, WritesOneLinePerFrameWithItsLoadsAndCpuTime)
{
    TempDir dir;
    KitSetAppDirectory(dir.Path().c_str());
    KitLaunchConfig launch = HeadlessRun(4, dir / "frames.csv");
    Loader app(launch);
    ASSERT_EQ(app.AppRun(), 0);

    const std::vector<std::string> lines = Lines(dir.Read("frames.csv"));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "frame,cpu_us,scene,pictures,sounds,videos");
    const char* loads[] = {
        ",90000,back_loading.png,,",
        ",,,,",
        ",,inv_004.png,MUSIC/theme.wav;DIALOG/d1.dat,\"DATA/a,\"\"b\"\".krv\"",
        ",,,,",
        ",,,,",
    };
    for (int64_t n = 0; n < 5; ++n) {
        int64_t frame = -1;
        uint64_t micros = 0;
        std::string rest;
        Split(lines[size_t(n) + 1], &frame, &micros, &rest);
        EXPECT_EQ(frame, n);
        EXPECT_EQ(rest, loads[n]) << "frame " << n;
        if (n == 3)
            EXPECT_GE(micros, 3000u) << "the frame that burned 3 ms";
        else
            EXPECT_LT(micros, 3000u) << "frame " << n;
    }

    // The history holds the same frames, and the virtual clock stayed on its
    // frame time: frame n ended at n x 16 ms.
    KitFrameRecord records[KIT_FRAME_HISTORY];
    ASSERT_EQ(KitRecentFrames(records, KIT_FRAME_HISTORY), 5u);
    for (uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(records[n].frame, int64_t(n));
        EXPECT_EQ(records[n].endMs, uint64_t(n) * 16u);
        EXPECT_EQ(records[n].loaded, n == 0 || n == 2) << n;
    }
    EXPECT_GE(records[3].cpuMicros, 3000u);
    ASSERT_EQ(KitRecentFrames(records, 2), 2u);
    EXPECT_EQ(records[0].frame, 3);
    EXPECT_EQ(records[1].frame, 4);
}

TEST(KitFrameStats, TheHistoryKeepsTheLastFramesWithoutTheOption)
{
    KitLaunchConfig launch = HeadlessRun(int64_t(KIT_FRAME_HISTORY) + 10, "");
    Loader app(launch);
    ASSERT_EQ(app.AppRun(), 0);
    std::vector<KitFrameRecord> records(KIT_FRAME_HISTORY + 5);
    ASSERT_EQ(KitRecentFrames(records.data(), uint32_t(records.size())), KIT_FRAME_HISTORY);
    EXPECT_EQ(records.front().frame, 11);
    EXPECT_EQ(records[KIT_FRAME_HISTORY - 1].frame, int64_t(KIT_FRAME_HISTORY) + 10);
    // Loads are noted only while the file is written.
    for (uint32_t n = 0; n < KIT_FRAME_HISTORY; ++n)
        EXPECT_FALSE(records[n].loaded) << n;
    EXPECT_FALSE(KitFrameStatsActive());
}

// The CPU clock is read only where the times are read: with the file, or where
// a window's graph may show them; a headless run without the file keeps its
// frames untimed.
TEST(KitFrameStats, FramesAreTimedOnlyWhereTheirTimesAreRead)
{
    struct Case {
        const char* name;
        bool file;
        bool timeFrames;
        bool timed;
    } cases[] = {
        {"headless without the file", false, false, false},
        {"a window without the file", false, true, true},
        {"headless with the file", true, false, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::string error;
        ASSERT_TRUE(FrameStatsStart(c.file ? dir / "frames.csv" : "", c.timeFrames, &error)) << c.name;
        FrameStatsEndFrame();
        Burn(3000);
        FrameStatsEndFrame();
        ASSERT_TRUE(FrameStatsFinish(&error)) << c.name;
        KitFrameRecord records[2];
        ASSERT_EQ(KitRecentFrames(records, 2), 2u) << c.name;
        EXPECT_EQ(records[1].frame, 1) << c.name;
        if (c.timed)
            EXPECT_GE(records[1].cpuMicros, 3000u) << c.name;
        else
            EXPECT_EQ(records[1].cpuMicros, 0u) << c.name;
    }
}

TEST(KitFrameStats, AFileThatCannotBeWrittenEndsTheRunBeforeItStarts)
{
    TempDir dir;
    KitLaunchConfig launch = HeadlessRun(3, dir / "missing/frames.csv");
    Loader app(launch);
    EXPECT_EQ(app.AppRun(), 1);
    EXPECT_EQ(app.frames, 0);
}

} // namespace
