// The conversation loop: a topic chosen in the notebook plays its dialog and
// the notebook opens again; the farewell closes it for good.
#include <gtest/gtest.h>

#include <string>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"

namespace {

class SceneGameDialog : public GameFixture {
public:
    // Frames until the dialog ends, the player skipping every line; false when
    // it does not end within 20 frames.
    bool PlayDialog()
    {
        for (int frame = 0; frame < 20; ++frame) {
            QeSound::Instance()->skipRequested = true;
            Scene()->Update();
            Scene()->Draw();
            if (Scene()->dialogId < 0)
                return true;
            EXPECT_TRUE(Notebook::Instance()->IsClosed()); // closed while a line shows
        }
        return false;
    }
};

TEST_F(SceneGameDialog, TopicsLeadBackToTheNotebookAndTheFarewellClosesIt)
{
    const std::string lang = "61 0 v Hello.\r\n61 0 v Again.\r\n98 0 v Goodbye.\r\n";
    ParseLanguageTable(lang.data(), lang.size(), &Globals::Instance()->dialogs);
    Mount({{"10000.ini", Description(0, {"Dialog = 61 0 0 9 9 1 71 5", "Dialog = 98 0 0 9 9 1 72 99",
                                         "Dialog = 50 0 0 -1 -1 1 0 5"})}});
    ASSERT_NE(Build(10000), nullptr);
    SceneGame* s = Scene();
    Notebook* nb = Notebook::Instance();
    ASSERT_FALSE(nb->IsClosed()); // offered at load
    Start();

    Down(50, 25);
    ASSERT_EQ(s->dialogId, 61);
    ASSERT_TRUE(PlayDialog());
    EXPECT_TRUE(Flag(71));
    EXPECT_FALSE(nb->IsClosed());      // open again for the next choice
    EXPECT_FALSE(s->notebookCloseDialog);
    EXPECT_EQ(s->skipRect.right, 316);

    Down(200, 100);
    ASSERT_EQ(s->dialogId, 98);
    EXPECT_TRUE(s->notebookCloseDialog);
    ASSERT_TRUE(PlayDialog());
    EXPECT_TRUE(Flag(72));
    EXPECT_TRUE(nb->IsClosed());       // the farewell leaves it closed
    EXPECT_FALSE(s->notebookCloseDialog);
}

TEST_F(SceneGameDialog, ADialogWithoutLinesEndsAtOnce)
{
    Mount({{"10000.ini", Description(0, {"Dialog = 7 0 0 -1 -1 1 73"})}});
    ASSERT_NE(Build(10000), nullptr);
    Start();
    EXPECT_EQ(Scene()->dialogId, 7);
    Scene()->Draw();
    EXPECT_EQ(Scene()->dialogId, -1);
    EXPECT_TRUE(Flag(73));
}

} // namespace
