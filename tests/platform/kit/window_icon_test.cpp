// The window's icon: the game's icon.png when it ships a good one, else the
// program's own.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/drivers/window_icon.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "support/temp_dir.h"

namespace {

// A width x height RGBA PNG whose every pixel is `rgba`.
std::string Png(uint32_t width, uint32_t height, const uint8_t rgba[4])
{
    // Four bytes per pixel; size_t(width) is widened first so that the product is not computed in
    // 32 bits.
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgba[i % 4];
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng writes nothing and only stores the size needed; the second call
    // then encodes into a string of exactly that size. A row stride of 0 means rows packed without
    // padding.
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::string bytes(size, '\0');
    png_image_write_to_memory(&image, &bytes[0], &size, 0, pixels.data(), 0, nullptr);
    return bytes;
}

// Gets each refusal through the sink; `user` is the case's vector, and push_back copies the line
// into a std::string, so the kit's pointer is not kept.
void Collect(const char* line, void* user)
{
    static_cast<std::vector<std::string>*>(user)->push_back(line);
}

TEST(KitWindowIcon, IsTheGamesWhenItShipsAGoodOneElseTheProgramsOwn)
{
    // The two icons differ in every channel and in size (2 x 3 against 4 x 4), so a mix-up shows.
    // Alpha 128 must come back with the colour untouched: premultiplied, 10, 20, 30 would turn
    // into about 5, 10, 15.
    const uint8_t gameColor[4] = {10, 20, 30, 128};
    const uint8_t ownColor[4] = {200, 100, 50, 255};
    const std::string own = Png(4, 4, ownColor);
    // Each refused file breaks one rule only: 513 is one pixel over the limit, the oversized file
    // is a good PNG with zero bytes after it, and the link leads to a good picture. Falling back
    // to the program's icon still counts as found, with fromData false.
    struct Case {
        const char* what;
        std::string name;          // the file put in the data directory ("": none)
        std::string bytes;
        bool link;                 // the name is a link to a good icon elsewhere
        bool withOwn;              // the program has an icon of its own
        bool expectFound;
        bool expectFromData;
        const char* refusal;       // the line said, or null
    } cases[] = {
        {"the game's", "icon.png", Png(2, 3, gameColor), false, true, true, true, nullptr},
        {"the game's, named in another case", "ICON.PNG", Png(2, 3, gameColor), false, true, true, true, nullptr},
        {"none shipped", "", "", false, true, true, false, nullptr},
        {"not a picture", "icon.png", "GIF89a...", false, true, true, false,
         "korvane2: icon.png: not a PNG picture of at most 512 x 512 pixels"},
        {"too large a picture", "icon.png", Png(513, 8, gameColor), false, true, true, false,
         "korvane2: icon.png: not a PNG picture of at most 512 x 512 pixels"},
        {"too large a file", "icon.png", Png(2, 3, gameColor) + std::string(KIT_ICON_MAX_BYTES, '\0'), false, true,
         true, false, "korvane2: icon.png: larger than 1 MiB"},
        {"a link, not followed", "icon.png", Png(2, 3, gameColor), true, true, true, false,
         "korvane2: icon.png: a symbolic link, which is not followed here"},
        {"no icon anywhere", "", "", false, false, false, false, nullptr},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.MakeDir("data");
        if (c.link) {
            // The target lies outside data/, so the link is the only thing there under the icon's
            // name.
            dir.Write("elsewhere.png", c.bytes);
            ASSERT_EQ(symlink((dir / "elsewhere.png").c_str(), (dir / ("data/" + c.name)).c_str()), 0);
        } else if (!c.name.empty()) {
            dir.Write("data/" + c.name, c.bytes);
        }
        KitLaunchConfig launch;
        launch.appDirectory = dir / "data/";
        KitSetAppDirectory(launch.appDirectory.c_str());   // as the game's run sets it
        if (c.withOwn) {
            launch.iconPng = own.data();
            launch.iconPngSize = own.size();
        }
        std::vector<std::string> refusals;
        // Two cases in a row expect the same line, so each starts with earlier refusals forgotten
        // and an empty vector.
        KitForgetRefusals();
        KitSetRefusalSink(Collect, &refusals);
        KitIcon icon;
        bool found = KitChooseIcon(launch, &icon);
        // The sink points at this case's local vector, so it is taken out before a failed ASSERT
        // or the `continue` can end the vector's life.
        KitSetRefusalSink(nullptr, nullptr);
        EXPECT_EQ(found, c.expectFound) << c.what;
        EXPECT_EQ(icon.fromData, c.expectFromData) << c.what;
        // Compares the whole list: a null refusal demands silence, and a bad file must be reported
        // once, not twice.
        EXPECT_EQ(refusals, c.refusal ? std::vector<std::string>{c.refusal} : std::vector<std::string>{}) << c.what;
        if (!found)
            continue;
        const uint8_t* color = c.expectFromData ? gameColor : ownColor;
        ASSERT_EQ(icon.width, c.expectFromData ? 2 : 4) << c.what;
        // Stops the test on a mismatch, since the next check reads the last four bytes; a 2 x 3
        // icon has 24.
        ASSERT_EQ(icon.rgba.size(), size_t(icon.width) * size_t(icon.height) * 4) << c.what;
        // All pixels of a picture are alike, so the last one is enough, and it also shows a decode
        // that ended early.
        EXPECT_EQ(std::vector<uint8_t>(icon.rgba.end() - 4, icon.rgba.end()), std::vector<uint8_t>(color, color + 4))
            << c.what;
    }
}

} // namespace
