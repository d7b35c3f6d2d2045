// The icon built into the game: the demo's own, byte for byte, and a picture
// the window takes.
#include <gtest/gtest.h>

#include <string>

#include "app/gameicon.h"
#include "kit/drivers/window_icon.h"
#include "support/files.h"

TEST(GameIcon, IsTheDemosIconAndTheWindowTakesIt)
{
    const std::string demo = ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/desktop/korvane2-128.png");
    ASSERT_FALSE(demo.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kGameIconPng), kGameIconPngSize), demo);
    KitIcon icon;
    ASSERT_TRUE(KitDecodeIcon(kGameIconPng, kGameIconPngSize, &icon));
    EXPECT_EQ(icon.width, 128);
    EXPECT_EQ(icon.height, 128);
}
