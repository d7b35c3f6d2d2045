// The inventory: objects given and removed, the bar's scrolling, the
// announcement's blink and the cursors.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "kit/display.h"

namespace {

std::vector<uint32_t> Ids(Inventory* inventory)
{
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < inventory->Count(); ++i)
        ids.push_back(inventory->ObjectAt(i)->id);
    return ids;
}

uint32_t FirstVisible(Inventory* inventory)
{
    return inventory->VisibleAt(0)->id;
}

TEST(Inventory, GiveAndRemove)
{
    Inventory* inv = Inventory::Instance();
    ASSERT_NE(inv, nullptr);
    EXPECT_EQ(Ids(inv), (std::vector<uint32_t>{1}));

    struct Step {
        bool add;
        uint32_t id;
        bool announce;
        std::vector<uint32_t> after;
        uint32_t announced;
    } steps[] = {
        {true, 7, true, {1, 7}, 7},
        {true, 7, true, {1, 7}, 7},       // carried already: nothing, announced once
        {true, 3, false, {1, 7, 3}, 7},   // new objects go to the end; no announcement
        {true, 1, true, {1, 7, 3}, 7},    // object 1 is always carried
        {false, 1, false, {1, 7, 3}, 7},  // and never removed
        {false, 9, false, {1, 7, 3}, 7},  // not carried: ignored
        {false, 7, false, {1, 3}, 7},
        {true, 7, true, {1, 3, 7}, 7},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.add ? "add " : "remove ") + std::to_string(s.id));
        if (s.add)
            inv->AddObject(s.id, s.announce);
        else
            inv->RemoveObject(s.id);
        EXPECT_EQ(Ids(inv), s.after);
        EXPECT_EQ(inv->newObject, s.announced);
    }
    EXPECT_TRUE(inv->Has(3));
    EXPECT_FALSE(inv->Has(9));

    inv->Toggle();
    inv->Reset();
    EXPECT_EQ(Ids(inv), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(inv->IsClosed());
    EXPECT_FALSE(inv->justToggled);
    EXPECT_EQ(inv->newObject, 0u);
    Inventory::Destroy();
}

TEST(Inventory, ScrollsOnlyWhileObjectsAreHidden)
{
    Inventory* inv = Inventory::Instance();
    for (uint32_t id = 2; id <= 9; ++id)
        inv->AddObject(id, false); // nine objects
    const char* moves = "RRRLLLL";
    const uint32_t firsts[] = {2, 3, 3, 2, 1, 1, 1};
    for (int i = 0; moves[i]; ++i) {
        if (moves[i] == 'R')
            inv->ScrollRight();
        else
            inv->ScrollLeft();
        EXPECT_EQ(FirstVisible(inv), firsts[i]) << "move " << i;
    }
    EXPECT_EQ(inv->VisibleAt(6)->id, 7u);
    EXPECT_EQ(inv->VisibleAt(9), nullptr);

    // Removing the first visible object makes its predecessor the first visible.
    inv->ScrollRight();
    inv->ScrollRight();
    ASSERT_EQ(FirstVisible(inv), 3u);
    inv->RemoveObject(3);
    EXPECT_EQ(FirstVisible(inv), 2u);
    Inventory::Destroy();
}

class InventoryDraw : public GameFixture {};

// The blink of a new object: the counter runs from 80; the picture and its red
// circle show while it is 79-69, 59-49, 39-29 and 19-9, over the closed bar too.
TEST_F(InventoryDraw, AnnouncementBlinksOnItsFrames)
{
    Mount({}, {{"inv_004.png", FlatPng(32, 32, 0x00FF00)}});
    Inventory::announceCounter = Inventory::kAnnounceDraws; // process-wide: as at start-up
    Inventory* inv = Inventory::Instance();
    inv->AddObject(4, true);
    ASSERT_TRUE(inv->IsClosed());
    std::vector<int> shown;
    for (int draw = 1; draw <= 85; ++draw) {
        SurfaceFillRect(&display.backBuffer, nullptr, 0);
        inv->Draw(&display);
        if (display.backBuffer.pixels[216 * 320 + 24] != 0)
            shown.push_back(Inventory::announceCounter);
    }
    std::vector<int> expected;
    for (int c = 79; c >= 1; --c)
        if (c % 20 > 8)
            expected.push_back(c);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(inv->newObject, 0u);
    EXPECT_EQ(Inventory::announceCounter, 80);
    Inventory::Destroy();
}

// However many objects the bag holds, only those the bar shows in its seven
// slots and the one announced keep their picture: a picture is loaded when its
// object comes into the bar and freed once it has scrolled out, and the bar
// shows the same pixels for the same objects after it has been freed and
// loaded again.
TEST_F(InventoryDraw, KeepsOnlyThePicturesItCanShow)
{
    std::map<std::string, std::string> pictures;
    char name[32];
    for (uint32_t id = 1; id <= 40; ++id) {
        snprintf(name, sizeof name, "inv_%03u.png", id);
        pictures[name] = FlatPng(32, 32, 0x010203 * id);
    }
    Mount({}, pictures);
    Inventory::announceCounter = Inventory::kAnnounceDraws;
    Inventory* inv = Inventory::Instance();
    for (uint32_t id = 2; id <= 40; ++id)
        inv->AddObject(id, false);
    inv->AddObject(41, false);   // no picture in the package
    auto withPictures = [&] {
        std::vector<uint32_t> ids;
        for (uint32_t i = 0; i < inv->Count(); ++i)
            if (inv->ObjectAt(i)->image.color.pixels)
                ids.push_back(inv->ObjectAt(i)->id);
        return ids;
    };
    auto bar = [&] {
        SurfaceFillRect(&display.backBuffer, nullptr, 0);
        inv->Draw(&display);
        return std::vector<uint16_t>(display.backBuffer.pixels, display.backBuffer.pixels + 320 * 32);
    };

    EXPECT_EQ(withPictures(), std::vector<uint32_t>{}) << "nothing is loaded before the bar shows it";
    inv->Toggle();
    const std::vector<uint16_t> firstBar = bar();
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    for (int i = 0; i < 3; ++i)
        inv->ScrollRight();
    bar();
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    // An announced object outside the bar keeps its picture while it blinks.
    inv->AddObject(42, true);
    inv->newObject = 30;
    bar();
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10, 30}));
    for (int draw = 0; draw < Inventory::kAnnounceDraws; ++draw)
        bar();
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    for (int i = 0; i < 3; ++i)
        inv->ScrollLeft();
    EXPECT_EQ(bar(), firstBar);
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7}));
    // Closing the bar keeps the slots' pictures; leaving the bag frees one.
    inv->Toggle();
    bar();
    inv->RemoveObject(5);
    EXPECT_EQ(withPictures(), (std::vector<uint32_t>{1, 2, 3, 4, 6, 7}));
    Inventory::Destroy();
}

TEST_F(InventoryDraw, ActionCursorCyclesFifteenTimesASecond)
{
    Mount({}, {});
    Inventory* inv = Inventory::Instance();
    Globals::Instance()->frameTime = 20;
    std::vector<uint32_t> frames;
    for (int i = 0; i < 10; ++i) {
        inv->DrawActionCursor(&display, 0, 0);
        frames.push_back(inv->cursorFrame);
    }
    // 20, 40, ... 200 ms: floor(t * 0.015) & 3.
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
    Inventory::Destroy();
}

} // namespace
