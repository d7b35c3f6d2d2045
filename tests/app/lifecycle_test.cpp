// The application's life around the game: the start-up's loading pictures,
// suspend and resume, and the game clock the menu pauses.
#include <vector>

#include "app/app_fixture.h"
#include "game/globals.h"
#include "game/sound.h"
#include "kit/timer.h"
#include "sound/sound.h"
#include "support/golden.h"

namespace {

// The start-up alone: the test looks at each picture it presents.
class StartupTest : public AppTest {
public:
    void SetUp() override {}
};

bool GameClockPaused()
{
    return TimerIsPaused(&Globals::Instance()->gameClock);
}

} // namespace

// Each loading picture is on the screen before the slow step it announces, and
// after the one before it.
TEST_F(StartupTest, EachLoadingPictureShowsBeforeTheLoadItAnnounces)
{
    struct Step {
        const char* picture;
        bool scenes, language, walkModel, standModel;   // loaded when it shows
    };
    const Step steps[] = {
        {"back_loading_scenes.png", false, false, false, false},
        {"back_loading_dialog.png", true, false, false, false},
        {"back_loading_first_model.png", true, true, false, false},
        {"back_loading_second_model.png", true, true, true, false},
    };
    std::vector<std::string> shown;
    presented.onPresent = [&](const KitSurface& picture) {
        Globals* globals = Globals::Instance();
        for (const Step& step : steps) {
            KitSurface expected;
            LoadGraphicsPicture(&display, step.picture, &expected);
            const bool same = SurfaceWidth(&expected) > 0 && SamePixels(picture, expected);
            SurfaceFree(&expected);
            if (!same)
                continue;
            SCOPED_TRACE(step.picture);
            shown.push_back(step.picture);
            EXPECT_EQ(globals->packages[GLOBALS_SLOT_SCENE].names != nullptr, step.scenes);
            EXPECT_EQ(!globals->dialogs.empty(), step.language);
            EXPECT_EQ(app->heroine.walkModel != nullptr, step.walkModel);
            EXPECT_EQ(app->heroine.standModel != nullptr, step.standModel);
        }
    };
    Launch();
    presented.onPresent = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{steps[0].picture, steps[1].picture, steps[2].picture,
                                                steps[3].picture}));
    ASSERT_NE(app->heroine.standModel, nullptr);
}

// Suspending stops the sound and the game clock, resuming starts both again:
// in the game, and in the menu (whose music is suspended as well).
TEST_F(AppTest, SuspendAndResumeStopAndRestartTheSoundAndTheGameClock)
{
    PlayScene(10100);
    Frames(10);
    TimerResume(&Globals::Instance()->gameClock);
    for (const char* where : {"game", "menu"}) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(QeSound::Instance()->open);
        app->renderer->OnSuspend();
        EXPECT_TRUE(SoundIsSuspended());
        EXPECT_TRUE(GameClockPaused());
        app->renderer->OnResume();
        EXPECT_FALSE(SoundIsSuspended());
        EXPECT_FALSE(GameClockPaused());
        app->EnterMainMenu();
    }
}

// The menu opened from the game's corner pauses the game clock; Return, and the
// save and load screens, run it again.
TEST_F(AppTest, TheMenuPausesTheGameClockAndReturnSaveAndLoadRunIt)
{
    struct ClockCase {
        const char* name;
        const int32_t* button;
        int32_t mode;
    } cases[] = {
        {"return", kReturn, APP_MODE_PLAYING},
        {"save", kSave, APP_MODE_SAVE_LOAD},
        {"load", kLoad, APP_MODE_SAVE_LOAD},
    };
    PlayScene(10100);
    ASSERT_TRUE(FramesUntil([&] { return app->framesInScene > 10; }));
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        app->mode = APP_MODE_PLAYING;
        Tap(310, 10);   // the bag
        Tap(10, 10);    // its menu corner
        ASSERT_EQ(app->mode, APP_MODE_MAIN_MENU);
        EXPECT_TRUE(GameClockPaused());
        Frames(2);
        Tap(c.button[0], c.button[1]);
        EXPECT_EQ(app->mode, c.mode);
        EXPECT_FALSE(GameClockPaused());
    }
}
