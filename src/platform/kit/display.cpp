// The display's own operations: opening it with its back buffer, surfaces of the
// display, and presenting. Picture loading lives with the image decoders and
// DisplayCreateMesh with the rasteriser.
#include "kit/display.h"

#include "kit/console.h"
#include "kit/driver.h"

int DisplayOpen(KitDisplay* display, int32_t width, int32_t height, int32_t rotation, KitDriver* driver)
{
    if (!display)
        return 4;
    int status = SurfaceCreate(&display->backBuffer, width, height);
    if (status != 0)
        return status;
    display->rotation = rotation;
    display->driver = driver;
    return 0;
}

void DisplayClose(KitDisplay* display)
{
    if (!display)
        return;
    SurfaceFree(&display->backBuffer);
    display->driver = nullptr;
}

int DisplayCreateSurface(KitDisplay* display, KitSurface* surface, int32_t width, int32_t height)
{
    (void)display;   // every surface is RGB565, whatever display it is made for
    if (!surface)
        return 4;
    return SurfaceCreate(surface, width, height);
}

int DisplayPresent(KitDisplay* display)
{
    if (!display || !display->backBuffer.pixels)
        return 4;
    if (!display->driver)
        return 1;
    // An open console is drawn over a copy: the back buffer stays the game's.
    return display->driver->Present(*KitConsoleCompose(display->backBuffer)) ? 0 : 1;
}
