#pragma once
// The window's frame-time graph, drawn over the author's view (F2): the CPU
// time each of the last second's frames took on the game's thread, as bars in
// the picture's top-right corner. It is the window's alone: it is drawn on what
// the window shows, never on the presented frame that screenshots, recordings
// and headless runs see.
#include <cstddef>
#include <cstdint>

#include "kit/surface.h"

class KitFrameGraph {
public:
    // One bar per frame: the last second at 60 frames a second.
    static constexpr size_t kFrames = 60;
    // Bars are two pixels a millisecond, up to kHeight; the line along their
    // top marks a 60th of a second.
    static constexpr int32_t kPixelsPerMs = 2;
    static constexpr int32_t kHeight = 34;

    // A frame took `micros` microseconds of CPU time.
    void Add(uint32_t micros);
    size_t Count() const { return m_count; }

    // Draws the graph (and the longest frame in milliseconds under it) into
    // the top-right corner of the picture, over a darkened box.
    void Draw(KitSurface* picture) const;

private:
    uint32_t m_micros[kFrames] = {};
    size_t m_next = 0;           // where the next frame goes
    size_t m_count = 0;          // frames kept, up to kFrames
};
