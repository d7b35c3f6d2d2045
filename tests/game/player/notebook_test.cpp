// The notebook: topics offered, their rows, and the panel drawn or closed.
#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "game/player/notebook.h"

namespace {

TEST(Notebook, RowsListOfferedTopicsInIncreasingNumber)
{
    Notebook* nb = Notebook::Instance();
    ASSERT_NE(nb, nullptr);
    for (uint32_t topic : {5u, 2u, 40u, 5u, 128u, 4000000000u})
        nb->Offer(topic); // again, and beyond the 128 entries: ignored
    // A press at (x, y) selects row (y - 20) / 20, computed unsigned.
    struct Case {
        int32_t y;
        int32_t topic;
    } cases[] = {{20, 2}, {39, 2}, {45, 5}, {65, 40}, {85, -1}, {19, -1}, {0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(nb->EntryAtRow((uint32_t(c.y) - 20u) / 20u), c.topic) << "y " << c.y;
    nb->Clear();
    EXPECT_EQ(nb->EntryAtRow(0), -1);

    EXPECT_TRUE(nb->IsClosed());
    nb->Toggle();
    EXPECT_FALSE(nb->IsClosed());
    EXPECT_TRUE(nb->justToggled);
    Notebook::Destroy();
}

class NotebookDraw : public GameFixture {};

TEST_F(NotebookDraw, AnEmptyNotebookClosesItselfAndAnOfferedOneDrawsItsRows)
{
    Mount({}, {{"note_notebook.png", FlatPng(94, 180, 0x808080)},
               {"note_002.png", FlatPng(94, 24, 0x0000FF)},
               {"note_007.png", FlatPng(94, 24, 0x00FF00)}});
    Notebook* nb = Notebook::Instance();
    nb->Open();
    nb->Draw(&display);
    EXPECT_TRUE(nb->IsClosed());
    EXPECT_EQ(display.backBuffer.pixels[100 * 320 + 50], 0);

    nb->Offer(7);
    nb->Offer(2);
    nb->Open();
    nb->Draw(&display);
    EXPECT_FALSE(nb->IsClosed());
    const uint16_t* p = display.backBuffer.pixels;
    EXPECT_EQ(p[25 * 320 + 50], KitColorTo565(0x0000FF));   // row 0: topic 2 at y 20
    EXPECT_EQ(p[45 * 320 + 50], KitColorTo565(0x00FF00));   // row 1: topic 7 at y 40
    EXPECT_EQ(p[45 * 320 + 2], KitColorTo565(0x808080));    // the panel beside the rows
    EXPECT_EQ(p[100 * 320 + 150], 0);                       // the panel is 94 wide
    Notebook::Destroy();
}

} // namespace
