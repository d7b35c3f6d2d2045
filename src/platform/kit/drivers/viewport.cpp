/*
 * Places the screen picture in a window at a whole-number scale and maps window positions back to
 * picture pixels. The viewport computed from the output size is the input to the reverse mapping,
 * so both must use the same screen size and the same units.
 */
#include "kit/drivers/viewport.h"

namespace {

// Floor division for a positive divisor.
int32_t FloorDiv(int32_t value, int32_t divisor)
{
    // C++ division truncates toward zero, so -1 / 2 would give 0; here it gives -1. Otherwise
    // positions just left of or above the picture would count as its first column or row.
    int32_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

} // namespace

int32_t KitFitScale(int32_t areaWidth, int32_t areaHeight, int32_t screenWidth, int32_t screenHeight)
{
    if (screenWidth <= 0 || screenHeight <= 0)
        return 1;
    int32_t byWidth = areaWidth / screenWidth;
    int32_t byHeight = areaHeight / screenHeight;
    int32_t scale = byWidth < byHeight ? byWidth : byHeight;
    // An area smaller than the screen still gets 1, and the picture then overhangs. 1000x700 for
    // 320x240 gives min(3, 2) = 2.
    return scale < 1 ? 1 : scale;
}

KitViewport KitComputeViewport(int32_t outputWidth, int32_t outputHeight, int32_t screenWidth,
                               int32_t screenHeight, int32_t scale)
{
    KitViewport viewport;
    viewport.scale = scale > 0 ? scale : KitFitScale(outputWidth, outputHeight, screenWidth, screenHeight);
    viewport.width = screenWidth * viewport.scale;
    viewport.height = screenHeight * viewport.scale;
    // Negative when the picture is wider than the output: 301 - 320 = -19 gives -10.
    viewport.offsetX = FloorDiv(outputWidth - viewport.width, 2);
    viewport.offsetY = FloorDiv(outputHeight - viewport.height, 2);
    return viewport;
}

bool KitOutputToScreen(const KitViewport& viewport, int32_t screenWidth, int32_t screenHeight,
                       int32_t outputX, int32_t outputY, int32_t* x, int32_t* y)
{
    int32_t scale = viewport.scale > 0 ? viewport.scale : 1;
    int32_t px = FloorDiv(outputX - viewport.offsetX, scale);
    int32_t py = FloorDiv(outputY - viewport.offsetY, scale);
    // Decided before clamping, so a caller gets the nearest edge pixel even when the result is
    // false.
    bool inside = px >= 0 && py >= 0 && px < screenWidth && py < screenHeight;
    *x = Clamp(px, 0, screenWidth - 1);
    *y = Clamp(py, 0, screenHeight - 1);
    return inside;
}

void KitPanelToScreen(int32_t rotation, int32_t screenWidth, int32_t screenHeight, int32_t panelX,
                      int32_t panelY, int32_t* x, int32_t* y)
{
    // Every rotation other than 3 takes the second branch, here and in KitScreenToPanel, which
    // keeps the two exact inverses.
    if (rotation == 3) {
        *x = screenWidth - 1 - panelY;
        *y = panelX;
    } else {
        *x = panelY;
        *y = screenHeight - 1 - panelX;
    }
}

void KitScreenToPanel(int32_t rotation, int32_t screenWidth, int32_t screenHeight, int32_t x,
                      int32_t y, int32_t* panelX, int32_t* panelY)
{
    if (rotation == 3) {
        *panelX = y;
        *panelY = screenWidth - 1 - x;
    } else {
        *panelX = screenHeight - 1 - y;
        *panelY = x;
    }
}

bool KitWindowToPen(const KitViewport& viewport, int32_t rotation, int32_t screenWidth,
                    int32_t screenHeight, int32_t windowX, int32_t windowY, int32_t* x, int32_t* y)
{
    int32_t pictureX = 0, pictureY = 0;
    bool inside = KitOutputToScreen(viewport, screenWidth, screenHeight, windowX, windowY, &pictureX,
                                    &pictureY);
    int32_t panelX = 0, panelY = 0;
    // The round trip returns the same pixel: at 320x240 with rotation 1, (10, 20) becomes panel
    // (219, 10) and then (10, 20) again.
    KitScreenToPanel(rotation, screenWidth, screenHeight, pictureX, pictureY, &panelX, &panelY);
    KitPanelToScreen(rotation, screenWidth, screenHeight, panelX, panelY, x, y);
    return inside;
}
