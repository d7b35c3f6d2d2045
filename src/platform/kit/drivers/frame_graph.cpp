#include "kit/drivers/frame_graph.h"

#include <cstdio>

#include "kit/font.h"

namespace {

constexpr uint32_t kGreen = 0x00FF00;     // 0x00BBGGRR
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kBudgetLine = 0xFFFFFF;
constexpr uint32_t kFrameBudgetMicros = 16667;

} // namespace

void KitFrameGraph::Add(uint32_t micros)
{
    m_micros[m_next] = micros;
    m_next = (m_next + 1) % kFrames;
    if (m_count < kFrames)
        ++m_count;
}

void KitFrameGraph::Draw(KitSurface* picture) const
{
    if (!picture || !picture->pixels)
        return;
    const int32_t width = int32_t(kFrames);
    const int32_t left = picture->width - width - 4;
    const int32_t top = 3;
    // Room for the label under the bars.
    KitRect box = {left - 1, top - 1, left + width + 1, top + kHeight + 8};
    SurfaceFillRect(picture, &box, 0x000000, KIT_BLT_OPACITY, 160);

    uint32_t longest = 0;
    for (size_t i = 0; i < m_count; ++i) {
        // Oldest on the left: the kept frames end just before m_next.
        size_t at = (m_next + kFrames - m_count + i) % kFrames;
        uint32_t micros = m_micros[at];
        longest = micros > longest ? micros : longest;
        int32_t height = int32_t(micros * uint32_t(kPixelsPerMs) / 1000u) + 1;
        if (height > kHeight)
            height = kHeight;
        uint32_t color = micros < kFrameBudgetMicros / 2 ? kGreen : micros < kFrameBudgetMicros ? kYellow : kRed;
        int32_t x = left + width - int32_t(m_count) + int32_t(i);
        SurfaceDrawLine(picture, x, top + kHeight - 1, x, top + kHeight - height, color);
    }
    const int32_t budget = top + kHeight - 1 - int32_t(kFrameBudgetMicros * uint32_t(kPixelsPerMs) / 1000u);
    SurfaceDrawLine(picture, left, budget, left + width - 1, budget, kBudgetLine, KIT_BLT_AVERAGE);

    char label[32];
    snprintf(label, sizeof label, "CPU MAX %u.%u MS", unsigned(longest / 1000u), unsigned(longest % 1000u / 100u));
    SurfaceDrawText(picture, KitDebugFont(), left, top + kHeight + 1, label);
}
