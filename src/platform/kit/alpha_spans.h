#pragma once
// KitAlphaSpans: where a picture with per-pixel alpha shows, row by row, found
// once so that a picture drawn every frame (a scene's full-screen foreground,
// mostly transparent with opaque stretches) is not searched again each time.
//
// Each row is a list of spans in increasing x: opaque spans (every alpha 252 or
// more: step 32 of kit/surface.h's 33, copied) and mixed spans (any alpha,
// blended pixel by pixel as SurfaceBltAlpha blends them); what no span covers is
// wholly transparent (alpha below 4, step 0). In a row that blends, short
// transparent or opaque stretches belong to the mixed span around them.
//
// The spans describe the alpha plane as it was when they were made: whoever
// changes the plane or loads another picture into the surface makes them again.
//
// Usage:
//   KitAlphaSpans spans;
//   AlphaSpansMake(&spans, &picture);            // after loading picture
//   each frame: SurfaceBltAlphaSpans(back, x, y, &picture, &spans, clip);
//   AlphaSpansFree(&spans);                      // with the picture
#include <cstdint>

#include "kit/surface.h"

struct KitAlphaSpan {
    uint16_t x = 0;        // first column
    uint16_t length = 0;   // columns, at least one
    bool opaque = false;   // every pixel at step 32; otherwise mixed
};

struct KitAlphaSpans {
    int32_t width = 0;               // the picture's size when made; 0 x 0: none
    int32_t height = 0;
    uint32_t* rows = nullptr;        // height + 1 entries: row y's spans are rows[y] .. rows[y + 1] - 1; owned
    int32_t firstRow = 0;            // rows firstRow .. endRow - 1 hold every span
    int32_t endRow = 0;
    KitAlphaSpan* spans = nullptr;   // owned
};

// Frees what spans holds, then finds the spans of picture. False (spans empty)
// when the picture has no pixels or alpha, or memory runs out.
bool AlphaSpansMake(KitAlphaSpans* spans, const KitAlphaSurface* picture);
// Empties spans; safe on empty ones.
void AlphaSpansFree(KitAlphaSpans* spans);

// What SurfaceBltAlpha(dst, x, y, src, srcRect) draws, pixel for pixel, reading
// only the parts the spans cover; spans of another size than src's (or none)
// fall back to SurfaceBltAlpha itself. Status as SurfaceBltAlpha's.
int SurfaceBltAlphaSpans(KitSurface* dst, int32_t x, int32_t y, const KitAlphaSurface* src,
                         const KitAlphaSpans* spans, const KitRect* srcRect);
