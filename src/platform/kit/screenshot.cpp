/*
 * Widens RGB565 pixels to packed RGB rows, encodes them as a PNG in memory, and writes the bytes
 * either to a given path or under a free numbered name. Both writers encode first, so a picture
 * that fails to encode touches no file. The numbered one reads its place from the variables that
 * the set and reset functions change, and reports its outcome through Say.
 */
#include "kit/screenshot.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>

#include "kit/file.h"
#include "kit/filereplace.h"
#include "kit/gamefiles.h"
#include "kit/image.h"

namespace {

void WidenRow(const uint16_t* source, int32_t width, uint8_t* row)
{
    for (int32_t x = 0; x < width; ++x) {
        // Red sits in the lowest byte, so writing from the low byte up gives R, G, B: pixel 0xF800
        // becomes 255, 0, 0.
        uint32_t color = Kit565ToColor(source[x]);   // 0x00BBGGRR
        row[3 * x + 0] = uint8_t(color);
        row[3 * x + 1] = uint8_t(color >> 8);
        row[3 * x + 2] = uint8_t(color >> 16);
    }
}

// The screenshot directory; unset: the working directory.
bool g_screenshotPlaceSet = false;
std::string g_screenshotBase;
std::string g_screenshotBelow;

void Say(const std::string& text)
{
    fprintf(stderr, "korvane2: %s\n", text.c_str());
}

} // namespace

int SurfaceEncodePng(const KitSurface* surface, std::vector<uint8_t>* png)
{
    if (!surface || !surface->pixels || surface->width <= 0 || surface->height <= 0 || !png)
        return 4;
    // Cleared only once the arguments pass: the refusal above leaves the caller's old bytes, while
    // a later failure leaves the vector empty.
    png->clear();
    const size_t stride = size_t(surface->width) * 3;
    uint8_t* rgb = static_cast<uint8_t*>(MemAlloc(stride * size_t(surface->height)));
    if (!rgb)
        return 2;
    // The source advances by pitch, counted in pixels, and the output by packed rows of 3 bytes a
    // pixel, so row padding never reaches the picture.
    for (int32_t y = 0; y < surface->height; ++y)
        WidenRow(surface->pixels + size_t(y) * size_t(surface->pitch), surface->width, rgb + size_t(y) * stride);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    const int status = ImageEncodePng(rgb, surface->width, surface->height, false, &data, &size);
    MemFree(rgb);
    if (status == 0)
        png->assign(data, data + size);
    MemFree(data);
    return status;
}

int SurfaceSavePng(const KitSurface* surface, const char* path)
{
    if (!path || !*path)
        return 4;
    std::vector<uint8_t> png;
    int status = SurfaceEncodePng(surface, &png);
    if (status != 0)
        return status;
    FILE* file = fopen(path, "wb");
    if (!file)
        return 1;
    bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    // Closing flushes buffered bytes, so a full disk may show up only here. It is a statement of
    // its own so that the file is closed after a short write too.
    bool closed = fclose(file) == 0;
    if (written && closed)
        return 0;
    remove(path);
    return 1;
}

void KitSetScreenshotDirectory(const std::string& base, const std::string& below)
{
    g_screenshotPlaceSet = true;
    g_screenshotBase = base;
    g_screenshotBelow = below;
    // The file name is joined with its own '/', so trailing ones go: "shots//" becomes "shots",
    // and "/" becomes empty, which means base itself.
    while (!g_screenshotBelow.empty() && g_screenshotBelow.back() == '/')
        g_screenshotBelow.pop_back();
}

void KitResetScreenshotDirectory()
{
    g_screenshotPlaceSet = false;
    g_screenshotBase.clear();
    g_screenshotBelow.clear();
}

std::string KitSaveScreenshot(const KitSurface& picture)
{
    std::vector<uint8_t> png;
    if (SurfaceEncodePng(&picture, &png) != 0) {
        Say("no picture for the screenshot");
        return std::string();
    }
    std::string base = g_screenshotBase;
    std::string below = g_screenshotBelow;
    // A place never set falls back to the working directory, while one set with an empty base
    // stays empty and is refused below, as is a failed getcwd.
    if (!g_screenshotPlaceSet) {
        char cwd[PATH_MAX];
        base = getcwd(cwd, sizeof cwd) ? cwd : "";
        below.clear();
    }
    if (base.empty()) {
        Say("cannot write the screenshot: there is no directory for the game's files");
        return std::string();
    }
    if (base.back() != '/')
        base += '/';
    if (!KitMakeDirectories(base)) {
        Say("cannot write the screenshot: cannot make the directory '" + base + "'");
        return std::string();
    }
    time_t now = time(nullptr);
    struct tm local = {};
    localtime_r(&now, &local);
    char stamp[96];
    snprintf(stamp, sizeof stamp, "korvane2-%04d%02d%02d-%02d%02d%02d-", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const uint32_t flags = KIT_REPLACE_NEW_ONLY | KIT_REPLACE_MAKE_DIRECTORIES;
    // The stamp is taken once, so every try differs only in its number. Only status 9 moves on to
    // the next one; another failure ends the loop, and it shares the closing message with the case
    // of 999 taken names.
    for (int n = 1; n <= 999; ++n) {
        char number[16];
        snprintf(number, sizeof number, "%03d", n);
        std::string name = (below.empty() ? std::string() : below + "/") + stamp + number + ".png";
        int status = FileReplaceWholeIn(base.c_str(), name.c_str(), png.data(), uint32_t(png.size()), flags);
        if (status == 9)
            continue;   // taken: the next number
        if (status != 0)
            break;
        Say("screenshot written to " + base + name);
        return base + name;
    }
    Say("cannot write the screenshot in '" + base + below + "'");
    return std::string();
}
