#pragma once
// Where the screen picture sits in a window, and how pen positions come back.
//
// The picture (the screen, screenWidth x screenHeight pixels) is drawn at an
// integer scale, nearest-neighbour, centred in the output; what is left over is
// black (the letterbox). A window position maps back to the screen pixel under
// it; positions outside the picture are outside the screen.
//
// Rotation: the handheld's panel is portrait (screenHeight wide, screenWidth
// tall) and the kit turns it into the landscape screen: with rotation 1 the
// panel's top edge is the screen's left edge, with rotation 3 its right edge.
// A desktop window shows the screen upright for both rotations, so a window
// position is first turned into the panel position the pen would touch on a
// handheld held that way, and the panel position is then mapped through the
// configured rotation like on the handheld.
#include <cstdint>

struct KitViewport {
    int32_t scale = 1;       // output pixels per screen pixel, >= 1
    int32_t offsetX = 0;     // output position of the picture's top-left corner
    int32_t offsetY = 0;
    int32_t width = 0;       // picture size in output pixels
    int32_t height = 0;
};

// The largest integer factor (at least 1) at which the screen fits the area.
int32_t KitFitScale(int32_t areaWidth, int32_t areaHeight, int32_t screenWidth, int32_t screenHeight);

// The picture's place in an output of the given size: the largest fitting scale
// (or `scale` when it is above 0), centred.
KitViewport KitComputeViewport(int32_t outputWidth, int32_t outputHeight, int32_t screenWidth,
                               int32_t screenHeight, int32_t scale = 0);

// The screen pixel under an output position. Returns whether the position lies
// on the picture; *x and *y are always set, clamped to the screen.
bool KitOutputToScreen(const KitViewport& viewport, int32_t screenWidth, int32_t screenHeight,
                       int32_t outputX, int32_t outputY, int32_t* x, int32_t* y);

// Panel pixel <-> screen pixel through a rotation (1 or 3; anything else is taken as 1).
void KitPanelToScreen(int32_t rotation, int32_t screenWidth, int32_t screenHeight, int32_t panelX,
                      int32_t panelY, int32_t* x, int32_t* y);
void KitScreenToPanel(int32_t rotation, int32_t screenWidth, int32_t screenHeight, int32_t x,
                      int32_t y, int32_t* panelX, int32_t* panelY);

// A window position to the pen's screen position: output -> upright picture ->
// panel -> screen through the rotation. Returns whether it lies on the picture.
bool KitWindowToPen(const KitViewport& viewport, int32_t rotation, int32_t screenWidth,
                    int32_t screenHeight, int32_t windowX, int32_t windowY, int32_t* x, int32_t* y);
