#pragma once
// The window's frame-time graph, drawn over the author's view (F2): the CPU
// time each frame of the last second took (the loop's own measure,
// KitRecentFrames in kit/framestats.h), as bars in the picture's top-right
// corner. It is the window's alone: it is drawn on what the window shows, never
// on the presented frame that screenshots, recordings and headless runs see.
#include <cstdint>

#include "kit/surface.h"

// Bars: one a frame, the newest on the right, at most this many.
constexpr int32_t KIT_FRAME_GRAPH_BARS = 64;
// Two pixels a millisecond, up to this height; a line along the top marks a
// 60th of a second.
constexpr int32_t KIT_FRAME_GRAPH_PIXELS_PER_MS = 2;
constexpr int32_t KIT_FRAME_GRAPH_HEIGHT = 34;

// Draws the graph of the frames whose end lies within the second before the
// last frame's (and the longest of them in milliseconds under it) into the
// top-right corner of the picture, over a darkened box.
void KitDrawFrameGraph(KitSurface* picture);
