// The demo played with a game controller, headless: the pad moves the pointer
// to the bag, A opens it, A held drags the key from the bag onto the tower's
// door and drops it there, and the game goes on to the lamp room exactly as
// when the mouse does it. And F12, as a recording writes it: each run's
// screenshot goes to the game's screenshots/, beside the earlier ones.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "kit/display.h"
#include "support/files.h"

namespace {

// From where the walkthrough stands before the tower's door (she has just
// arrived; the pen was last at 184 112), at 2.56 pixels a frame of the pad:
const char kControllerDrop[] =
    "button PAD_RIGHT down\nwait 50\nbutton PAD_RIGHT up\n"   // 312.5 112.5
    "button PAD_UP down\nwait 40\nbutton PAD_UP up\n"         // 312.5 10.1: the bag's corner
    "button A down\nwait 1\nbutton A up\nwait 11\n"           // opens the bag
    "button PAD_LEFT down\nwait 59\nbutton PAD_LEFT up\n"     // 161.5 10.1
    "button PAD_DOWN down\nwait 2\nbutton PAD_DOWN up\n"      // 161.5 15.2: the key
    "button A down\nwait 2\n"                                 // takes it
    "button PAD_DOWN down\nwait 49\nbutton PAD_DOWN up\n"     // dragging: 161.5 140.7
    "button PAD_RIGHT down\nwait 8\nbutton PAD_RIGHT up\n"    // 181.9 140.7: the door
    "wait 2\nbutton A up\n";                                  // drops it there

// The pointer's arrow where the drop left it: its tip at (181, 140).
const KitRect kPointer = {181, 140, 181 + 7, 140 + 11};

} // namespace

class ControllerTest : public GameRunTest {};

TEST_F(ControllerTest, DragsTheKeyFromTheBagOntoTheDoor)
{
    // The walkthrough up to the bag's opening at the tower, the drop by the pad, and
    // the walkthrough's own wait from its drop to the lamp room's shot.
    const std::string walkthrough = DemoWalkthrough();
    const size_t tower = walkthrough.find("# up to the tower");
    ASSERT_NE(tower, std::string::npos);
    const size_t bag = walkthrough.find("tap 310 10      # open the bag", tower);
    const size_t after = walkthrough.find("# the key on the door", bag);
    const std::string shotLine = "shot lamproom.png\n";
    const size_t shotAt = walkthrough.find(shotLine, after);
    ASSERT_NE(bag, std::string::npos);
    ASSERT_NE(shotAt, std::string::npos);
    std::string script = walkthrough.substr(0, bag) + kControllerDrop +
                         walkthrough.substr(after, shotAt + shotLine.size() - after);
    GameRunResult run = Run(script);
    ASSERT_EQ(run.status, 0) << run.errorText;

    // The lamp room as the walkthrough shows it, with the pointer over it.
    Picture shot, golden;
    LoadShot("lamproom.png", &shot);
    const std::string goldenBytes = ReadWholeFile(std::string(K2_SOURCE_DIR) + "/tests/e2e/golden/walkthrough_lamproom.png");
    ASSERT_EQ(DisplayLoadSurface(nullptr, &golden.surface, goldenBytes.data(), uint32_t(goldenBytes.size())), 0);
    ASSERT_NE(shot.surface.pixels, nullptr);
    ASSERT_EQ(shot.surface.width, golden.surface.width);
    bool pointerDrawn = false;
    for (int32_t y = kPointer.top; y < kPointer.bottom; ++y)
        for (int32_t x = kPointer.left; x < kPointer.right; ++x) {
            uint16_t& pixel = shot.surface.pixels[size_t(y) * size_t(shot.surface.pitch) + size_t(x)];
            const uint16_t under = golden.surface.pixels[size_t(y) * size_t(golden.surface.pitch) + size_t(x)];
            pointerDrawn = pointerDrawn || pixel != under;
            pixel = under;
        }
    EXPECT_TRUE(pointerDrawn);
    EXPECT_EQ(PictureDifference(shot.surface, golden.surface), "");
}

TEST_F(ControllerTest, F12WritesANewScreenshotIntoTheGamesFilesEveryRun)
{
    const std::string script = "wait 1100\nkey F12 down\nkey F12 up\nwait 1\nshot menu.png\n";
    for (int run = 0; run < 2; ++run) {
        GameRunResult result = Run(script);
        ASSERT_EQ(result.status, 0) << result.errorText;
        EXPECT_NE(result.errorText.find("korvane2: screenshot written to " + dataDir + "screenshots/korvane2-"),
                  std::string::npos)
            << result.errorText;
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir + "screenshots"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);   // the second run's never replaced the first's
    Picture menu, first, second;
    LoadShot("menu.png", &menu);
    for (Picture* shot : {&first, &second}) {
        const std::string bytes = ReadWholeFile(dataDir + "screenshots/" + names[shot == &first ? 0 : 1]);
        ASSERT_EQ(DisplayLoadSurface(nullptr, &shot->surface, bytes.data(), uint32_t(bytes.size())), 0);
        EXPECT_EQ(PictureDifference(shot->surface, menu.surface), "");
    }
}
