// The demo's help pages over the yard, opened with the divine eye from the bag
// on the packed demo data: pictures to the pixel, and the journal's spoken
// entry with its subtitle box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/demo_fixture.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/helpdocument.h"
#include "game/scene/scenegame.h"
#include "game/scene/subtitle.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/driver.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "sound/device.h"

namespace {

// Drives the packed demo as a player would and compares the help pages with golden pictures. SetUp
// builds the yard scene and loads the eye's cursors; OpenPage then puts an object in the bag and
// drags the eye onto it, which leaves the page open in the eye. After that, taps go through the
// scene to the page, and a drawn frame must follow before the back buffer shows their result.
class DemoPages : public DemoFixture {
public:
    void SetUp() override
    {
        DemoFixture::SetUp();
        QeSound::Instance()->SetPause(-1);
        eye = DivineEye::Instance();
        eye->LoadCursors(renderer);
        ASSERT_TRUE(eye->cursorsLoaded);
        KitIniReader reader;
        scene = dynamic_cast<SceneGame*>(CreateScene(10200, &reader, renderer, nullptr));
        ASSERT_NE(scene, nullptr);
    }
    void Frame(int32_t ms = 16) { DemoFixture::Frame(ms); }
    // Bag, eye, release over the object's slot: its page over the yard.
    void OpenPage(uint32_t object)
    {
        Inventory* inventory = Inventory::Instance();
        inventory->AddObject(object, false);
        Frame();
        Frame();
        inventory->Toggle();
        Pen(&CScene::OnPenDown, 16, 24);
        uint32_t slot = 0;
        // The slot depends on what the bag already holds, so it is searched for by id; the null
        // check ends the search at the last visible slot.
        while (inventory->VisibleAt(slot) && inventory->VisibleAt(slot)->id != object)
            ++slot;
        // Slots are 32 pixels apart from x = 64, so slot 2 is at 128. Move and release use the
        // same point.
        Pen(&CScene::OnPenMove, 64 + int32_t(slot) * 32, 16);
        Pen(&CScene::OnPenUp, 64 + int32_t(slot) * 32, 16);
        ASSERT_EQ(eye->mode, 2) << object;
        Frame();
    }
    void Tap(int32_t x, int32_t y)
    {
        Pen(&CScene::OnPenDown, x, y);
        Pen(&CScene::OnPenUp, x, y);
        Frame();
    }

    DivineEye* eye = nullptr;
};

TEST_F(DemoPages, TheJournalTicksTheDoneTasks)
{
    OpenPage(1);
    ExpectGolden(display.backBuffer, "scene/help_journal_open_tasks");
    globals->ApplyStates("11,20,42");
    Frame();
    ExpectGolden(display.backBuffer, "scene/help_journal_done_tasks");
}

TEST_F(DemoPages, TheKeysTagTurnsOverAndBack)
{
    OpenPage(2);
    ExpectGolden(display.backBuffer, "scene/help_key_front");
    Tap(100, 118);
    EXPECT_TRUE(globals->TestState(80));
    ExpectGolden(display.backBuffer, "scene/help_key_back");
    Tap(100, 118);
    EXPECT_FALSE(globals->TestState(80));
    ExpectGolden(display.backBuffer, "scene/help_key_front");
    Tap(300, 220);   // anywhere else closes the page
    EXPECT_EQ(eye->mode, 0);
}

TEST_F(DemoPages, TheJournalSpeaksItsEntryInTheBox)
{
    OpenPage(1);
    Tap(160, 66);
    HelpDocument* page = eye->document;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->dialogActive);
    EXPECT_EQ(page->dialogId, 9101);
    ASSERT_NE(page->subtitle[0], '\0');
    ExpectGolden(display.backBuffer, "scene/help_journal_dialog");
    std::vector<SubtitleLine> lines;
    WrapSubtitle(&globals->font, page->subtitle, 310, 1, &lines);
    const int32_t lineHeight = SurfaceHeight(&globals->font);
    EXPECT_EQ(lineHeight, 15);
    const int32_t top = 230 - int32_t(lines.size()) * lineHeight;
    // The box darkens (4, top - 4) .. (315, 235): compare with the page alone.
    KitSurface withBox;
    // Keeps a copy of the frame with the box, because the next Draw overwrites the back buffer.
    SurfaceCreate(&withBox, 320, 240);
    SurfaceBlt(&withBox, 0, 0, &display.backBuffer, nullptr);
    // Hides the dialog for one frame of zero time, so that the two pictures differ by the box
    // alone; the flag is put back afterwards and the dialog goes on where it was.
    page->dialogActive = false;
    globals->frameTime = 0;
    scene->Update();
    scene->Draw();
    page->dialogActive = true;
    auto same = [&](int32_t x, int32_t y) {
        return withBox.pixels[y * withBox.pitch + x] == display.backBuffer.pixels[y * display.backBuffer.pitch + x];
    };
    // Pairs of pixels on both sides of each edge: row top - 4 is dark and top - 5 is not, column
    // 315 is dark and 316 is not.
    EXPECT_TRUE(same(4, top - 5));
    EXPECT_FALSE(same(4, top - 4));
    EXPECT_FALSE(same(315, 235));
    EXPECT_TRUE(same(3, 235));
    EXPECT_TRUE(same(316, 235));
    EXPECT_TRUE(same(100, 236));
    SurfaceFree(&withBox);

    // Upper two thirds: nothing; the lower third skips the line.
    const std::string first = page->subtitle;
    // Row 159 is the last one above the lower third, which starts at 240 * 2 / 3 = 160.
    Tap(160, 159);
    EXPECT_EQ(std::string(page->subtitle), first);
    // The line gets a few frames before the release at row 200. The limit of 3000 frames keeps a
    // line that never changes from hanging the test.
    for (int i = 0; i < 3000 && page->dialogActive && first == page->subtitle; ++i) {
        if (i == 5)
            Tap(160, 200);
        else
            Frame();
    }
    EXPECT_NE(std::string(page->subtitle), first);
}

} // namespace
