// The game frame and the game's pen release, frame by frame on the demo's own
// scenes: what a release does to the heroine, and what a scene change leaves.
#include "app/app_fixture.h"
#include "epk/package.h"
#include "kit/file.h"
#include "game/walk/clevel.h"
#include "support/files.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/sound.h"
#include "support/golden.h"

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

namespace {

// Whether every opaque pixel of the loading icon is on the picture at (x, y).
bool IconAt(const KitSurface& picture, const KitAlphaSurface& icon, int32_t x, int32_t y)
{
    int32_t opaque = 0;
    for (int32_t j = 0; j < icon.color.height; ++j)
        for (int32_t i = 0; i < icon.color.width; ++i) {
            if (icon.alpha[j * icon.color.width + i] != 255)
                continue;
            ++opaque;
            if (x + i >= picture.width || y + j >= picture.height ||
                picture.pixels[(y + j) * picture.pitch + x + i] != icon.color.pixels[j * icon.color.pitch + i])
                return false;
        }
    return opaque > 0;
}

// Whether columns [x0, x1) of two screen pictures are the same.
bool SameColumns(const KitSurface& a, const KitSurface& b, int32_t x0, int32_t x1)
{
    for (int32_t y = 0; y < a.height && y < b.height; ++y)
        for (int32_t x = x0; x < x1; ++x)
            if (a.pixels[y * a.pitch + x] != b.pixels[y * b.pitch + x])
                return false;
    return a.height == b.height;
}

} // namespace

// A scene change takes two frames: the first, still in the old scene, ends
// with the loading icon in the corner and is presented; the next one loads.
TEST_F(GameFrameTest, TheLoadingIconIsPresentedBeforeTheNextSceneLoads)
{
    PlayScene(10200);
    ASSERT_TRUE(FramesUntil([&] { return app->framesInScene > 5; }));
    ASSERT_GT(SurfaceWidth(&app->loadingIcon.color), 0);
    int32_t withIcon = 0;
    presented.onPresent = [&](const KitSurface& picture) {
        if (SceneNumber() == 10200 && IconAt(picture, app->loadingIcon, 296, 216))
            ++withIcon;
    };
    app->currentScene->nextScene = 10400;
    app->currentScene->finished = true;
    Frames(1);
    EXPECT_EQ(withIcon, 1);
    EXPECT_EQ(SceneNumber(), 10200u);
    Frames(1);
    EXPECT_EQ(SceneNumber(), 10400u);
    presented.onPresent = nullptr;
}

// She is drawn from the scene's fourth frame on, and a release starts a walk
// from its sixth frame on. Before the scene's background first shows (its
// fourth frame too) the screen keeps the last picture of the yard; the
// storehouse's foreground (barrels, on the right) comes a frame earlier, and
// she is not drawn over it at the door on the left.
TEST_F(GameFrameTest, SheShowsFromTheScenesFourthFrameAndWalksFromItsSixth)
{
    Enter(10200, 10400);
    ASSERT_EQ(app->framesInScene, 1);
    std::vector<std::unique_ptr<KitSurface, void (*)(KitSurface*)>> shots;
    presented.onPresent = [&](const KitSurface& picture) {
        KitSurface* shot = new KitSurface;
        SurfaceCreate(shot, picture.width, picture.height);
        SurfaceBlt(shot, 0, 0, &picture, nullptr);
        shots.emplace_back(shot, [](KitSurface* s) {
            SurfaceFree(s);
            delete s;
        });
    };
    Frames(4);   // drawn with framesInScene 1 to 4
    presented.onPresent = nullptr;
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_TRUE(SameColumns(*shots[0], *shots[1], 0, 160)) << "she was drawn in the scene's third frame";
    EXPECT_FALSE(SamePixels(*shots[1], *shots[2]));
    EXPECT_TRUE(SamePixels(*shots[2], *shots[3])) << "she was not drawn in the scene's fourth frame";

    Enter(10200, 10400);
    ASSERT_TRUE(FramesUntil([&] { return app->framesInScene == 4; }));
    ASSERT_EQ(app->framesInScene, 4);
    Tap(200, 150);
    EXPECT_FALSE(app->heroine.walking) << "a walk in the scene's fifth frame";
    Frames(1);
    Tap(200, 150);
    EXPECT_TRUE(app->heroine.walking) << "no walk in the scene's sixth frame";
}

// While the bag or the notebook is open a release never walks her: not a tap on
// the bag's scroll arrow, not a drop that nothing takes, not a tap in the
// notebook.
TEST_F(GameFrameTest, NoWalkWhileTheBagOrTheNotebookIsOpen)
{
    Enter(10200, 10100);
    ASSERT_TRUE(FramesUntil([&] { return ReadyToWalk(10100); }));
    Tap(310, 10);   // opens the bag
    ASSERT_FALSE(Inventory::Instance()->IsClosed());
    Tap(40, 10);    // its left scroll arrow
    EXPECT_FALSE(app->heroine.walking) << "the scroll arrow";
    app->renderer->OnPenDown(60, 10);   // object 1, dropped where nothing takes it
    app->renderer->OnPenMove(200, 150);
    app->renderer->OnPenUp(200, 150);
    EXPECT_FALSE(Inventory::Instance()->IsClosed());
    EXPECT_FALSE(app->heroine.walking) << "the failed drop";
    Tap(310, 10);   // closes it
    ASSERT_TRUE(Inventory::Instance()->IsClosed());

    Notebook::Instance()->Offer(5);
    Notebook::Instance()->Open();
    Tap(50, 150);   // in the notebook, on a row without a topic
    EXPECT_FALSE(Notebook::Instance()->IsClosed());
    EXPECT_FALSE(app->heroine.walking) << "the notebook";
}

// Back from a close-up without a walk area that is not a video (the shelf),
// she stands where she stood: the storehouse does not place her again. (Its
// level gains a first spawn, where placing her would put her.)
class CloseUpTest : public GameFrameTest {
public:
    void SetUp() override
    {
        copyDemo = true;
        prepareCopy = [](const std::string& data) {
            std::string level = ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/src/scenes/10400.krv");
            const size_t at = level.find("NbDest 2");
            ASSERT_NE(at, std::string::npos);
            level.replace(at, 8, "NbDest 3");
            const size_t exits = level.find("NbWaypoints");
            level.insert(exits, "Exit 300.0 510.0 40.0 \"FirstSpawn.krv\" 1 0 1\r\n");
            KitFile file;
            ASSERT_EQ(FileOpen(&file, (data + "SCENE/Demo_Scenes.epk").c_str(), KIT_FILE_READWRITE), 0);
            EXPECT_EQ(PackageWriteEntry(&file, "10400.krv", level.data(), uint32_t(level.size()), true, 0, 0), 0);
            FileClose(&file);
        };
        GameFrameTest::SetUp();
    }
};

TEST_F(CloseUpTest, BackFromACloseUpSheStandsWhereSheStood)
{
    Enter(10200, 10400);
    // As if she had walked to the step up to the shelf.
    app->heroine.heroinePos[0] = 625.0f;
    app->heroine.heroinePos[1] = 412.5f;
    ASSERT_TRUE(FramesUntil([&] { return app->currentScene->stage == 2; }));
    app->currentScene->nextScene = 10410;
    app->currentScene->finished = true;
    ASSERT_TRUE(FramesUntil([&] { return SceneNumber() == 10410; }));
    ASSERT_FALSE(app->currentScene->hasLevel);
    ASSERT_TRUE(FramesUntil([&] { return app->currentScene->stage == 2; }));
    app->currentScene->nextScene = 10400;
    app->currentScene->finished = true;
    ASSERT_TRUE(FramesUntil([&] { return SceneNumber() == 10400; }));
    ASSERT_NE(app->level->FindArrivalExit(L"FirstSpawn.krv"), nullptr);
    EXPECT_EQ(app->heroine.heroinePos[0], 625.0f);
    EXPECT_EQ(app->heroine.heroinePos[1], 412.5f);
}
