// The notebook: topics offered, their rows, and the panel drawn or closed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/player/notebook.h"
#include "kit/framestats.h"
#include "support/temp_dir.h"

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

// The pictures each of a run of notebook frames decoded, as the frame
// statistics name them: one entry per frame, ';' between names.
class NotebookLoads : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        Mount({}, {{"note_notebook.png", FlatPng(94, 180, 0x808080)},
                   {"note_002.png", FlatPng(94, 24, 0x0000FF)},
                   {"note_007.png", FlatPng(94, 24, 0x00FF00)}});
        std::string error;
        ASSERT_TRUE(FrameStatsStart(dir.Path() + "/frames.csv", false, &error)) << error;
        FrameStatsEndFrame();   // frame 0
    }
    // Draws one frame of the notebook (after `before`).
    void Frame(void (*before)(Notebook*) = nullptr)
    {
        if (before)
            before(Notebook::Instance());
        Notebook::Instance()->Draw(&display);
        FrameStatsEndFrame();
    }
    std::vector<std::string> Pictures()
    {
        std::string error;
        EXPECT_TRUE(FrameStatsFinish(&error)) << error;
        std::ifstream in(dir.Path() + "/frames.csv");
        std::vector<std::string> out;
        std::string line;
        std::getline(in, line);   // the header
        std::getline(in, line);   // frame 0
        while (std::getline(in, line)) {
            // frame,cpu_us,scene,pictures,...
            size_t at = 0;
            for (int comma = 0; comma < 3; ++comma)
                at = line.find(',', at) + 1;
            out.push_back(line.substr(at, line.find(',', at) - at));
        }
        return out;
    }
    void TearDown() override
    {
        Notebook::Destroy();
        GameFixture::TearDown();
    }
    TempDir dir;
};

TEST_F(NotebookLoads, ClosedItDecodesOnePictureAFrameAheadOfNeed)
{
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    Frame([](Notebook* nb) {
        nb->Offer(7);
        nb->Open();
    });
    Frame();
    // The panel, then the titles in order, one a frame; open, it draws them
    // without decoding them again.
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"note_notebook.png", "note_002.png", "note_007.png", "", "", ""}));
    EXPECT_EQ(display.backBuffer.pixels[25 * 320 + 50], KitColorTo565(0x00FF00));
}

TEST_F(NotebookLoads, OpenedBeforeItsPicturesAreAheadItDecodesWhatItShowsOnce)
{
    Frame([](Notebook* nb) {
        nb->Offer(7);
        nb->Open();
    });
    Frame();
    Frame([](Notebook* nb) { nb->Close(); });
    Frame();
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"note_notebook.png;note_007.png", "", "note_002.png", "", ""}));
}

TEST_F(NotebookLoads, AFrameThatLoadedSomethingElseDecodesNothingAhead)
{
    Frame([](Notebook*) { KitFrameNoteLoad(KitLoadKind::Sound, "DIALOG/d1.dat"); });
    Frame();
    Frame([](Notebook*) { KitFrameNoteLoad(KitLoadKind::Picture, static_cast<const char*>(nullptr)); });
    Frame();
    EXPECT_EQ(Pictures(), (std::vector<std::string>{"", "note_notebook.png", "", "note_002.png"}));
}

} // namespace
