// The game frame and the game's pen release, frame by frame on the demo's own
// scenes: what a release does to the heroine, and what a scene change leaves.
#include "app/app_fixture.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/sound.h"

namespace {

class GameFrameTest : public AppTest {
public:
    // The scene runs, its first frames are past and nothing holds a walk back:
    // no line is spoken, the bar and the notebook are closed.
    bool ReadyToWalk(uint32_t scene)
    {
        QeSound* sound = QeSound::Instance();
        return SceneNumber() == scene && app->framesInScene >= 10 && Game() && Game()->dialogId < 0 &&
               sound->IsLineFinished() && Inventory::Instance()->IsClosed() && Notebook::Instance()->IsClosed();
    }
};

} // namespace

// A release on the subtitle box in a scene without a level (the ferry, the
// cottage) skips the line and is used up by that alone: the first tap of the
// walkable scene that follows walks her.
TEST_F(GameFrameTest, ASkipWithoutALevelLeavesTheNextScenesFirstTapAlone)
{
    struct PathCase {
        const char* name;
        uint32_t from, to;
        int32_t walkX, walkY;   // a tap she walks to in `to`
    } paths[] = {
        {"ferry to jetty", kNewGameScene, 10100, 228, 100},
        {"cottage to yard", 10500, 10200, 290, 110},
    };
    for (const PathCase& c : paths) {
        SCOPED_TRACE(c.name);
        PlayScene(c.from);
        ASSERT_TRUE(FramesUntil([&] { return Game() && Game()->dialogId >= 0 && Game()->skipRect.bottom > 0; }));
        const KitRect box = Game()->skipRect;
        Tap((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        ASSERT_TRUE(FramesUntil([&] { return ReadyToWalk(c.to); }));
        ASSERT_FALSE(app->heroine.walking);
        Tap(c.walkX, c.walkY);
        EXPECT_TRUE(app->heroine.walking);
    }
}
