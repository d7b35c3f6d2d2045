/*
 * Turns the recent frame records into a bar graph painted straight onto the given picture. The
 * history is trimmed to its newest stretch, then each record becomes one vertical line. Order
 * matters: the box darkens what lies beneath, so it comes first, and the budget line blends over
 * finished bars.
 */
#include "kit/drivers/frame_graph.h"

#include <cstdio>

#include "kit/font.h"
#include "kit/framestats.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;     // 0x00BBGGRR
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBudgetLine = 0xFFFFFF;
constexpr uint32_t kFrameBudgetMicros = 16667;

} // namespace

void KitDrawFrameGraph(KitSurface* picture)
{
    if (!picture || !picture->pixels)
        return;
    KitFrameRecord frames[KIT_FRAME_HISTORY];
    uint32_t count = KitRecentFrames(frames, KIT_FRAME_HISTORY);
    // The last second's frames, the newest KIT_FRAME_GRAPH_BARS of them.
    uint32_t first = count;
    // Walks back from the newest record; with no records, first stays 0 and nothing is indexed.
    while (first > 0 && count - first < uint32_t(KIT_FRAME_GRAPH_BARS) &&
           frames[first - 1].endMs + 1000 > frames[count - 1].endMs)
        --first;

    const int32_t width = KIT_FRAME_GRAPH_BARS;
    const int32_t height = KIT_FRAME_GRAPH_HEIGHT;
    const int32_t left = picture->width - width - 4;
    const int32_t top = 3;
    // Room for the label under the bars.
    KitRect box = {left - 1, top - 1, left + width + 1, top + height + 8};
    SurfaceFillRect(picture, &box, 0x000000, KIT_BLT_OPACITY, 160);

    uint32_t longest = 0;
    for (uint32_t i = first; i < count; ++i) {
        uint32_t micros = frames[i].cpuMicros;
        longest = micros > longest ? micros : longest;
        // The added 1 keeps a 0 µs frame visible. 16667 µs gives 33 + 1 = 34, the full height, so
        // longer frames are cut there.
        int32_t bar = int32_t(uint64_t(micros) * KIT_FRAME_GRAPH_PIXELS_PER_MS / 1000u) + 1;
        if (bar > height)
            bar = height;
        uint32_t color = micros < kFrameBudgetMicros / 2 ? kGreen : micros < kFrameBudgetMicros ? kYellow : kRed;
        // The newest frame, i = count - 1, lands on left + width - 1; fewer frames leave the left
        // side empty.
        int32_t x = left + width - int32_t(count - i);
        SurfaceDrawLine(picture, x, top + height - 1, x, top + height - bar, color);
    }
    const int32_t budget = top + height - 1 - int32_t(kFrameBudgetMicros * KIT_FRAME_GRAPH_PIXELS_PER_MS / 1000u);
    SurfaceDrawLine(picture, left, budget, left + width - 1, budget, kBudgetLine, KIT_BLT_AVERAGE);

    char label[32];
    // Tenths are truncated, not rounded: 16667 µs prints 16.6.
    snprintf(label, sizeof label, "CPU MAX %u.%u MS", unsigned(longest / 1000u), unsigned(longest % 1000u / 100u));
    SurfaceDrawText(picture, KitDebugFont(), left, top + height + 1, label);
}
