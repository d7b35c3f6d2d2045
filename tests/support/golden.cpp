/*
 * Checks a surface against a stored PNG, or writes that PNG when the environment asks for it.
 * ExpectGoldenPicture takes one of these two paths by UpdatingGoldens; when comparing, it loads
 * the file and expects an empty string from PictureDifference. SamePixels is a separate yes-or-no
 * check.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "kit/display.h"
#include "kit/screenshot.h"

bool UpdatingGoldens()
{
    const char* update = getenv("K2_UPDATE_GOLDENS");
    return update && strcmp(update, "1") == 0;
}

void ExpectGoldenPicture(const KitSurface& surface, const std::string& path)
{
    ASSERT_NE(surface.pixels, nullptr) << path;
    if (UpdatingGoldens()) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_EQ(SurfaceSavePng(&surface, path.c_str()), 0) << path;
        return;
    }
    KitSurface golden;
    ASSERT_EQ(DisplayLoadSurfaceFileA(nullptr, &golden, path.c_str()), 0)
        << "missing golden " << path << " (K2_UPDATE_GOLDENS=1 writes it)";
    EXPECT_EQ(PictureDifference(surface, golden), "") << path;
    SurfaceFree(&golden);
}

bool SamePixels(const KitSurface& a, const KitSurface& b)
{
    if (a.width != b.width || a.height != b.height || !a.pixels || !b.pixels)
        return false;
    // Rows are compared one at a time because the pitches, counted in pixels, may differ; padding
    // past the width is ignored. A pixel takes 2 bytes.
    for (int32_t y = 0; y < a.height; ++y)
        if (memcmp(&a.pixels[y * a.pitch], &b.pixels[y * b.pitch], size_t(a.width) * 2) != 0)
            return false;
    return true;
}

std::string PictureDifference(const KitSurface& a, const KitSurface& b)
{
    std::ostringstream out;
    if (a.width != b.width || a.height != b.height) {
        out << "sizes " << a.width << " x " << a.height << " and " << b.width << " x " << b.height;
        return out.str();
    }
    int32_t differ = 0;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x) {
            const uint16_t pa = a.pixels[y * a.pitch + x], pb = b.pixels[y * b.pitch + x];
            // The counter rises only for unequal pixels, and its old value 0 marks the first one
            // in row order, so only that one is described.
            if (pa != pb && differ++ == 0)
                out << "first difference at (" << x << ", " << y << "): 0x" << std::hex << pa << " and 0x" << pb
                    << std::dec;
        }
    if (differ)
        out << ", " << differ << " pixels differ";
    return out.str();
}
