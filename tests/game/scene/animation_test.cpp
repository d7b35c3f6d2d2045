// Animations inside a game scene, frame by frame on the demo's two animations
// (the waves, 192 x 64, 30 pictures; the lamp, 128 x 128, 60 pictures) and on
// small broken streams: looping, restarts, end states and the pending exit,
// and the picture's placement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/scene/mpegplayer.h"
#include "game/scene/scenegame.h"
#include "kit/clock.h"
#include "support/files.h"

namespace {

const std::string kAnimations = std::string(K2_SOURCE_DIR) + "/demo/assets/root/GFX/QVGA/ANIMATION/";

// The picture a fresh player of the stream shows after `decodes` decodes,
// copied at (x, y) onto a black screen.
void ReferencePicture(const std::string& file, int decodes, int32_t x, int32_t y, KitSurface* screen)
{
    SurfaceCreate(screen, 320, 240);
    MpegPlayer player;
    std::wstring path(file.begin(), file.end());
    ASSERT_TRUE(player.Open(path.c_str()));
    for (int n = 0; n < decodes; ++n)
        player.DecodeFrame();
    ASSERT_TRUE(player.HasPicture());
    player.CopyPicture(screen, x, y);
}

bool SameScreen(const KitSurface& a, const KitSurface& b)
{
    for (int32_t y = 0; y < 240; ++y)
        if (memcmp(&a.pixels[y * a.pitch], &b.pixels[y * b.pitch], 320 * 2) != 0)
            return false;
    return true;
}

class SceneAnimation : public GameFixture {
public:
    void SetUp() override
    {
        GameFixture::SetUp();
        KitClockStart(KitClockSource::Virtual);
        WriteFile(dir + "GFX/QVGA/ANIMATION/001.krv", ReadWholeFile(kAnimations + "001.krv"));
        WriteFile(dir + "GFX/QVGA/ANIMATION/002.krv", ReadWholeFile(kAnimations + "002.krv"));
        WriteFile(dir + "GFX/QVGA/ANIMATION/003.krv", "");
        std::string garbage;
        for (int i = 0; i < 5000; ++i)
            garbage += char(i * 7919 % 251);
        WriteFile(dir + "GFX/QVGA/ANIMATION/004.krv", garbage);
        // The waves cut off after their first pictures.
        WriteFile(dir + "GFX/QVGA/ANIMATION/005.krv", ReadWholeFile(kAnimations + "001.krv").substr(0, 3000));
    }

    // A scene without a walk area built from the lines (scene 20000).
    SceneGame* BuildWith(const std::vector<std::string>& lines)
    {
        Mount({{"20000.ini", Description(0, lines)}});
        SceneGame* s = Build(20000);
        if (s)
            Start();
        return s;
    }

    // One frame of the game: the clock moves by ms, then Update and Draw.
    void Frame(int32_t ms = 16)
    {
        KitClockAdvance(uint64_t(ms) * 1000u);
        Globals::Instance()->frameTime = ms;
        scene->Update();
        scene->Draw();
    }
    int32_t FrameCount() const { return Globals::Instance()->videoFrameCount; }
};

// Every update that decodes shows the picture it decoded: with n frames
// counted, the screen is the n-th picture of the stream. The first update shows
// the first picture; the pass's last picture keeps its own frame, and the update
// in which the end is met restarts the stream and shows its first picture, so
// the animation never leaves the screen nor shows a picture twice. A looping
// animation never applies its end states.
TEST_F(SceneAnimation, EveryDecodeShowsItsPictureAndTheLoopRestartsOnTheFirst)
{
    constexpr int kPictures = 30;
    ASSERT_NE(BuildWith({"Video = 1 -1 -1 -1 -1 -42 42 0 0 1"}), nullptr);
    ASSERT_TRUE(scene->animPlaying);
    std::vector<KitSurface> pictures(kPictures);
    for (int n = 0; n < kPictures; ++n)
        ReferencePicture(kAnimations + "001.krv", n + 1, 0, 0, &pictures[size_t(n)]);
    int restarts = 0;
    for (int frame = 0; frame < 200; ++frame) {
        int32_t before = FrameCount();
        Frame();
        if (frame == 0) {
            ASSERT_EQ(FrameCount(), 1);
        }
        if (FrameCount() < before) {
            ++restarts;
            EXPECT_EQ(before, kPictures) << "frame " << frame;   // the last picture had its frame
            EXPECT_EQ(FrameCount(), 1) << "frame " << frame;
        }
        if (FrameCount() != before) {
            ASSERT_GE(FrameCount(), 1);
            ASSERT_LE(FrameCount(), kPictures);
            EXPECT_TRUE(SameScreen(display.backBuffer, pictures[size_t(FrameCount() - 1)]))
                << "frame " << frame << ", picture " << FrameCount();
        }
    }
    // 30 pictures at 30 per second, 200 frames of 16 ms.
    EXPECT_EQ(restarts, 3);
    EXPECT_TRUE(scene->animPlaying);
    EXPECT_EQ(scene->animNumber, 1u);
    EXPECT_FALSE(Flag(42));
    for (KitSurface& picture : pictures)
        SurfaceFree(&picture);
}

struct EndCase {
    const char* name;
    std::vector<std::string> lines;
    int frames;               // frames run
    bool playingAfter;
    bool endStatesApplied;    // flag 42
    bool finished;
    uint32_t nextScene;
};

const EndCase kEnds[] = {
    // The lamp: 60 pictures, once; then the automatic exit that waits for its end.
    {"OneShotEndsWithItsStatesAndAutomaticZones",
     {"Video = 2 -1 -1 -1 -1 -42 42 96 64 0", "Exit = 10800 -1 -1 -1 -1 42 0"}, 200, false, true, true, 10800},
    {"OneShotStillPlaying", {"Video = 2 -1 -1 -1 -1 -42 42 96 64 0", "Exit = 10800 -1 -1 -1 -1 42 0"}, 100, true,
     false, false, 20000},
    {"LoopInAnIsAVideoScenePlaysOnce", {"IsAVideo = 1", "Video = 1 -1 -1 -1 -1 -42 42 0 0 1"}, 200, false, true,
     false, 20000},
    // An automatic exit whose condition held at load left a pending exit; its
    // own condition no longer holds afterwards.
    {"PendingExitAfterTheEnd", {"Exit = 555 -1 -1 -1 -1 -50 50", "Video = 2 -1 -1 -1 -1 -42 42 96 64 0"}, 200,
     false, true, false, 555},
    // Broken streams: a one-shot one ends as one that played; a looping one
    // stops quietly, without its end states.
    {"EmptyOneShotEnds", {"Video = 3 -1 -1 -1 -1 -42 42 0 0 0"}, 1, false, true, false, 20000},
    {"EmptyLoopStopsQuietly", {"Video = 3 -1 -1 -1 -1 -42 42 0 0 1"}, 1, false, false, false, 20000},
    {"GarbageLoopStopsQuietly", {"Video = 4 -1 -1 -1 -1 -42 42 0 0 1"}, 1, false, false, false, 20000},
    {"TruncatedLoopPlaysOn", {"Video = 5 -1 -1 -1 -1 -42 42 0 0 1"}, 200, true, false, false, 20000},
    // A file that does not open: nothing plays and its end states never apply.
    {"MissingFileNeverPlays", {"Video = 9 -1 -1 -1 -1 -42 42 0 0 0"}, 5, false, false, false, 20000},
};

class SceneAnimationEnd : public SceneAnimation, public testing::WithParamInterface<EndCase> {};

TEST_P(SceneAnimationEnd, EndsAsItShould)
{
    const EndCase& c = GetParam();
    ASSERT_NE(BuildWith(c.lines), nullptr);
    for (int frame = 0; frame < c.frames; ++frame) {
        Frame();
        if (scene->animPlaying && !scene->animLoops) {
            EXPECT_FALSE(scene->finished) << "frame " << frame;
        }
    }
    EXPECT_EQ(scene->animPlaying, c.playingAfter);
    EXPECT_EQ(Flag(42), c.endStatesApplied);
    EXPECT_EQ(scene->finished, c.finished);
    EXPECT_EQ(scene->nextScene, c.nextScene);
    if (!c.playingAfter) {
        EXPECT_EQ(scene->animNumber, 0u);
        EXPECT_EQ(scene->animEndStates, nullptr);
        EXPECT_FALSE(scene->animPlayer.stream.handle);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneAnimationEnd, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// A stream that ends at once again after its restart is restarted once per
// update, not over and over within one.
TEST_F(SceneAnimation, AShortLoopRestartsOncePerUpdate)
{
    ASSERT_NE(BuildWith({"Video = 5 -1 -1 -1 -1 -42 42 0 0 1"}), nullptr);
    for (int frame = 0; frame < 20; ++frame)
        Frame(200);
    EXPECT_TRUE(scene->animPlaying);
    EXPECT_FALSE(Flag(42));
}

// Frames of no time decode nothing (the pacing divides by the clock's time).
TEST_F(SceneAnimation, AFrameOfNoTimeDecodesNothing)
{
    ASSERT_NE(BuildWith({"Video = 1 -1 -1 -1 -1 1 0 0 0 1"}), nullptr);
    for (int frame = 0; frame < 3; ++frame)
        Frame(0);
    EXPECT_EQ(FrameCount(), 0);
    EXPECT_TRUE(scene->animPlaying);
    Frame(16);
    EXPECT_EQ(FrameCount(), 1);
}

// The mean decoding interval of a long run: frame counts and means whose
// product leaves 32 bits keep the mean where it was.
TEST_F(SceneAnimation, TheMeanOfALongRunStaysInRange)
{
    ASSERT_NE(BuildWith({"Video = 1 -1 -1 -1 -1 -42 42 0 0 0"}), nullptr);
    Frame();
    Globals* globals = Globals::Instance();
    globals->videoFrameCount = 2000000;
    scene->animPlayer.avgDecodeMs = 2000;
    TimerAdvance(&globals->gameClock, 70000000);   // behind: frames are due
    Frame();   // decodes the rest of the stream, which then ends
    EXPECT_GT(FrameCount(), 2000000);
    EXPECT_TRUE(Flag(42));
    EXPECT_GE(scene->animPlayer.avgDecodeMs, 1900);   // each lap of 0 ms takes it down a little
    EXPECT_LE(scene->animPlayer.avgDecodeMs, 2000);
}

// A second tap on the Video zone of the animation playing leaves it playing
// where it is.
TEST_F(SceneAnimation, ASecondTapDoesNotRestart)
{
    ASSERT_NE(BuildWith({"Video = 1 100 100 200 200 1 0 0 0 1"}), nullptr);
    ASSERT_FALSE(scene->animPlaying);
    Down(150, 150);
    Up(150, 150);
    scene->ActivatePendingTap(0, 0);
    ASSERT_TRUE(scene->animPlaying);
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    int32_t count = FrameCount();
    ASSERT_GT(count, 3);
    Down(150, 150);
    Up(150, 150);
    scene->ActivatePendingTap(0, 0);
    EXPECT_EQ(FrameCount(), count);
    Frame();
    EXPECT_GT(FrameCount(), count);
}

struct PlacementCase {
    const char* name;
    const char* x;
    const char* y;
    int32_t sx, sy;        // the same position as signed numbers
};

const PlacementCase kPlacements[] = {
    {"Inside", "64", "100", 64, 100},
    {"OffTheRightAndBottom", "200", "200", 200, 200},
    {"OffTheLeftAndTop", "-100", "-20", -100, -20},
    {"WhollyOff", "400", "0", 400, 0},
};

class SceneAnimationPlacement : public SceneAnimation, public testing::WithParamInterface<PlacementCase> {};

// The picture lands at its position, clipped to the screen, over the scene.
TEST_P(SceneAnimationPlacement, PictureIsClippedToTheScreen)
{
    const PlacementCase& c = GetParam();
    ASSERT_NE(BuildWith({std::string("Video = 1 -1 -1 -1 -1 1 0 ") + c.x + " " + c.y + " 1"}), nullptr);
    Frame();   // the first update shows the first picture
    ASSERT_TRUE(scene->animPlayer.HasPicture());
    KitSurface expected;
    ReferencePicture(kAnimations + "001.krv", 1, c.sx, c.sy, &expected);
    EXPECT_TRUE(SameScreen(display.backBuffer, expected));
    SurfaceFree(&expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneAnimationPlacement, testing::ValuesIn(kPlacements),
                         [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

} // namespace
