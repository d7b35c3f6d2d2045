#include "kit/framestats.h"

#include <time.h>

#include <cstdio>

#include "kit/clock.h"
#include "kit/path.h"

namespace {

constexpr int kKinds = 4;   // the KitLoadKind values, in column order

struct FrameStats {
    bool measuring = false;
    bool timing = false;          // the CPU clock is read at each frame's end
    FILE* file = nullptr;         // --frame-stats; null: history only
    bool failed = false;          // a write to the file failed
    std::string path;
    int64_t frame = 0;            // the frame being measured
    uint64_t startNanos = 0;      // CPU clock when it started
    std::string loads[kKinds];    // its loads, ';'-separated, per kind
    KitFrameRecord history[KIT_FRAME_HISTORY];
    uint32_t kept = 0;            // records in history
    uint32_t next = 0;            // where the next record goes
    bool loadedNow = false;       // the current frame noted a load, whatever the option
};

FrameStats g_stats;

uint64_t CpuNanos()
{
    timespec now;
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0)
        return 0;
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// A name relative to the data directory: game separators turned into '/' and
// repeated ones collapsed, without looking at the disk (that would cost the
// frame being measured), then named as the refusals name files.
std::string DataName(const char* name)
{
    std::string out;
    for (const char* p = name; *p; ++p) {
        char c = *p == '\\' ? '/' : *p;
        if (c == '/' && !out.empty() && out.back() == '/')
            continue;
        out += c;
    }
    return KitDataRelativeName(out);
}

// A CSV field: quoted when it holds a comma or a quote.
void PutField(std::string& line, const std::string& field)
{
    line += ',';
    if (field.find_first_of(",\"\n") == std::string::npos) {
        line += field;
        return;
    }
    line += '"';
    for (char c : field) {
        if (c == '"')
            line += '"';
        line += c;
    }
    line += '"';
}

} // namespace

bool KitFrameStatsActive()
{
    return g_stats.measuring && g_stats.file;
}

bool KitFrameHasLoaded()
{
    return g_stats.loadedNow;
}

void KitFrameNoteLoad(KitLoadKind kind, const char* name)
{
    g_stats.loadedNow = true;
    if (!KitFrameStatsActive() || !name || !*name)
        return;
    std::string& list = g_stats.loads[int(kind)];
    if (!list.empty())
        list += ';';
    list += kind == KitLoadKind::Scene ? std::string(name) : DataName(name);
}

void KitFrameNoteLoad(KitLoadKind kind, const wchar_t* name)
{
    g_stats.loadedNow = true;
    if (KitFrameStatsActive() && name)
        KitFrameNoteLoad(kind, KitNarrow(name).c_str());
}

uint32_t KitRecentFrames(KitFrameRecord* out, uint32_t count)
{
    if (!out)
        return 0;
    uint32_t n = count < g_stats.kept ? count : g_stats.kept;
    // The oldest of the last n sits n places behind `next`.
    uint32_t at = (g_stats.next + KIT_FRAME_HISTORY - n) % KIT_FRAME_HISTORY;
    for (uint32_t i = 0; i < n; ++i)
        out[i] = g_stats.history[(at + i) % KIT_FRAME_HISTORY];
    return n;
}

bool FrameStatsStart(const std::string& path, bool timeFrames, std::string* error)
{
    g_stats = FrameStats();
    if (!path.empty()) {
        g_stats.file = fopen(path.c_str(), "w");
        if (!g_stats.file) {
            *error = "cannot write the frame statistics '" + path + "'";
            return false;
        }
        g_stats.path = path;
        if (fputs("frame,cpu_us,scene,pictures,sounds,videos\n", g_stats.file) < 0)
            g_stats.failed = true;
    }
    g_stats.measuring = true;
    g_stats.timing = timeFrames || g_stats.file;
    g_stats.startNanos = g_stats.timing ? CpuNanos() : 0;
    return true;
}

void FrameStatsEndFrame()
{
    g_stats.loadedNow = false;
    if (!g_stats.measuring)
        return;
    const uint64_t now = g_stats.timing ? CpuNanos() : 0;
    const uint64_t micros = now > g_stats.startNanos ? (now - g_stats.startNanos) / 1000u : 0;
    KitFrameRecord& record = g_stats.history[g_stats.next];
    record.frame = g_stats.frame;
    record.cpuMicros = micros > UINT32_MAX ? UINT32_MAX : uint32_t(micros);
    record.endMs = KitClockCount() / (KIT_CLOCK_FREQUENCY / 1000);
    record.loaded = false;
    for (const std::string& list : g_stats.loads)
        record.loaded = record.loaded || !list.empty();
    g_stats.next = (g_stats.next + 1) % KIT_FRAME_HISTORY;
    if (g_stats.kept < KIT_FRAME_HISTORY)
        ++g_stats.kept;

    if (g_stats.file && !g_stats.failed) {
        std::string line = std::to_string(record.frame);
        line += ',';
        line += std::to_string(record.cpuMicros);
        for (const std::string& list : g_stats.loads)
            PutField(line, list);
        line += '\n';
        if (fwrite(line.data(), 1, line.size(), g_stats.file) != line.size())
            g_stats.failed = true;
    }
    for (std::string& list : g_stats.loads)
        list.clear();
    ++g_stats.frame;
    // The line's own writing belongs to the frame that follows.
    g_stats.startNanos = now;
}

bool FrameStatsFinish(std::string* error)
{
    bool good = !g_stats.failed;
    if (g_stats.file) {
        good = fclose(g_stats.file) == 0 && good;
        g_stats.file = nullptr;
    }
    g_stats.measuring = false;
    if (!good)
        *error = "cannot write the frame statistics '" + g_stats.path + "'";
    return good;
}
