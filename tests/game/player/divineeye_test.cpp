// The divine eye: animated cursors, the cursor of each kind, and the eye in a
// fixture game scene, from the bar's button to a help page and back, with the
// scene's dialog waiting under a page's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_fixture.h"
#include "game/globals.h"
#include "game/player/animatedsprite.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/scene/dialog_fixture.h"
#include "game/scene/helpdocument.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "sound/device.h"

namespace {

// Cursor colours (0x00BBGGRR).
constexpr uint32_t kEye = 0x0000FF, kExit = 0x00FF00, kHand = 0xFF0000, kAction = 0xFFFFFF, kDiag = 0x00FFFF;
constexpr uint32_t kPage = 0x402010;

std::string Cursor(uint32_t color)
{
    return AlphaBmp(64, 32, color, {0, 0, 64, 32});
}

class EyeTest : public HeadlessGameFixture {
public:
    void SetUp() override
    {
        HeadlessGameFixture::SetUp();
        eye = DivineEye::Instance();
    }
    std::map<std::string, std::string> Cursors(bool withDialogCursor = true) const
    {
        std::map<std::string, std::string> pictures = {
            {"inv_cursor_eye.png", Cursor(kEye)},         {"inv_cursor_exit.png", Cursor(kExit)},
            {"inv_cursor_hand.png", Cursor(kHand)},       {"inv_action_cursor.png", Cursor(kAction)},
            {"zoom_back.png", FlatPng(320, 240, kPage)},
        };
        if (withDialogCursor)
            pictures["inv_cursor_diag.png"] = Cursor(kDiag);
        return pictures;
    }
    // A running scene without a level, the pages of objects 1 and 3 and the
    // cursors; object 2 (no page) is carried too.
    void World(bool withDialogCursor = true)
    {
        const std::string journal = "BACKGROUND = back.png\r\n"
                                    "DIALOG = 32 0 0 99 99 1 0\r\n"
                                    "RETURNSCENE = 10100.ini 200 0 319 99 71 0\r\n"
                                    "CLICK = 200 0 319 99 1 0\r\n"
                                    "RETURNSCENE = jetty.ini 200 100 319 239 1 0\r\n"
                                    "RETURN = 0 100 199 239 1 0\r\n";
        Mount({{"10000.ini", Description(0, {"Object = 5 150 150 170 170 1 0 0 0"})},
               {"1.ini", journal},
               {"3.ini", "SCENE = nothere.ini 0 0 319 239 1 0\r\n"}},
              Cursors(withDialogCursor));
        Inventory::Instance()->AddObject(2, false);
        Inventory::Instance()->AddObject(3, false);
        ASSERT_NE(Build(10000), nullptr);
        Start();
        eye->LoadCursors(renderer.get());
    }
    // The bar opened and the eye's button pressed.
    void PressEye()
    {
        Inventory* inventory = Inventory::Instance();
        if (inventory->IsClosed())
            inventory->Toggle();
        Down(16, 24);
        ASSERT_EQ(eye->mode, 1);
    }
    void Frame(int32_t ms)
    {
        KitClockAdvance(uint64_t(ms) * 1000u);
        Globals::Instance()->frameTime = ms;
        scene->Update();
        scene->Draw();
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return display.backBuffer.pixels[y * display.backBuffer.pitch + x]; }

    DivineEye* eye = nullptr;
};

// --- Animated sprites ----------------------------------------------------------

TEST_F(EyeTest, ACursorStripHasOneSquareFrameAHeight)
{
    struct Case {
        int32_t width, height;
        bool loads;
        uint32_t frames;
    };
    const Case cases[] = {{128, 32, true, 4}, {96, 32, true, 3}, {32, 32, true, 1}, {100, 32, true, 3},
                          {31, 32, false, 0}, {1, 2, false, 0}};
    std::map<std::string, std::string> pictures;
    for (const Case& c : cases)
        pictures[std::to_string(c.width) + "x" + std::to_string(c.height)] =
            AlphaBmp(c.width, c.height, kEye, {0, 0, c.width, c.height});
    Mount({}, pictures);
    for (const Case& c : cases) {
        AnimatedSprite sprite;
        const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(sprite.Load(name.c_str(), renderer.get()), c.loads) << name;
        EXPECT_EQ(sprite.frameCount, c.frames) << name;
        EXPECT_EQ(sprite.frameWidth, c.loads ? uint32_t(c.height) : 0u) << name;
        // One that does not load draws nothing, and divides by nothing.
        sprite.Draw();
    }
    AnimatedSprite missing;
    EXPECT_FALSE(missing.Load("none.png", renderer.get()));
}

TEST_F(EyeTest, TheFrameChangesOnceASecondOfFrameTime)
{
    // Three frames; only the second is opaque.
    Mount({}, {{"strip.png", AlphaBmp(96, 32, kHand, {32, 0, 64, 32})}});
    AnimatedSprite sprite;
    ASSERT_TRUE(sprite.Load("strip.png", renderer.get()));
    sprite.SetPosition(100, 100, true);
    EXPECT_EQ(sprite.x, 84);
    EXPECT_EQ(sprite.y, 84);
    Globals::Instance()->frameTime = 250;
    std::vector<uint32_t> frames;
    std::vector<bool> drawn;
    for (int i = 0; i < 13; ++i) {
        SurfaceFillRect(&display.backBuffer, nullptr, 0);
        sprite.Draw();
        frames.push_back(sprite.currentFrame);
        drawn.push_back(Pixel(100, 100) == KitColorTo565(kHand));
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0, 0}));
    EXPECT_EQ(drawn, (std::vector<bool>{0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EyeTest, EachKindShowsItsCursorCentredOnThePen)
{
    World();
    ASSERT_TRUE(eye->cursorsLoaded);
    const std::pair<int32_t, uint32_t> kinds[] = {{-1, kEye},   {0, kExit},    {1, kHand},  {2, kAction},
                                                  {3, kAction}, {4, kDiag},    {5, kAction}, {6, kEye}};
    for (const auto& k : kinds) {
        SurfaceFillRect(&display.backBuffer, nullptr, 0);
        eye->Activate(k.first);
        eye->penX = 150;
        eye->penY = 120;
        eye->Draw();
        EXPECT_EQ(Pixel(134, 104), KitColorTo565(k.second)) << k.first;
        EXPECT_EQ(Pixel(165, 135), KitColorTo565(k.second)) << k.first;
        EXPECT_EQ(Pixel(133, 104), 0) << k.first;
        EXPECT_EQ(Pixel(166, 135), 0) << k.first;
    }
}

// --- The eye in a game scene ---------------------------------------------------

TEST_F(EyeTest, FromTheButtonToAPageAndBack)
{
    World();
    // A release over nothing of the bar: off, and the scene walks nowhere.
    PressEye();
    Move(160, 160);
    EXPECT_EQ(eye->cursorKind, 1);   // the object zone
    Up(200, 200);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_TRUE(scene->inputConsumed);
    EXPECT_EQ(eye->PenUp(), 0);       // off: nothing to do

    // Over an empty slot: off, nothing opens.
    PressEye();
    Up(48 + 3 * 32 + 10, 16);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_EQ(eye->document, nullptr);
    // Over an object without a page: off.
    PressEye();
    Up(48 + 32 + 10, 16);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_EQ(eye->document, nullptr);

    // Over the journal: its page, which closes the bar.
    PressEye();
    Up(60, 10);
    ASSERT_EQ(eye->mode, 2);
    ASSERT_NE(eye->document, nullptr);
    EXPECT_TRUE(scene->inputConsumed);
    EXPECT_TRUE(Inventory::Instance()->IsClosed());
    Frame(16);
    EXPECT_EQ(Pixel(160, 120), KitColorTo565(kPage));

    // The page takes every press and release: no tap becomes pending, no zone
    // reacts, and the bar's button is the page's.
    Down(160, 160);
    Up(160, 160);
    scene->ActivatePendingTap(160, 160);
    EXPECT_EQ(scene->pendingTapX, -1);
    EXPECT_FALSE(Inventory::Instance()->Has(5));
    EXPECT_TRUE(scene->inputConsumed);
    Down(310, 10);
    EXPECT_TRUE(Inventory::Instance()->IsClosed());
    EXPECT_EQ(eye->mode, 2);

    // RETURN closes the page: the eye goes off at its next drawing.
    Up(100, 200);
    EXPECT_FALSE(eye->document->loaded);
    EXPECT_EQ(eye->mode, 2);
    Frame(16);
    EXPECT_EQ(eye->mode, 0);
    EXPECT_EQ(eye->document, nullptr);
    EXPECT_EQ(eye->penX, 10000);
}

TEST_F(EyeTest, APageLinkingToAMissingPageTurnsTheEyeOff)
{
    World();
    PressEye();
    Up(48 + 2 * 32 + 10, 16);   // object 3
    ASSERT_EQ(eye->mode, 2);
    Up(10, 10);
    Frame(16);
    EXPECT_EQ(eye->mode, 0);
}

TEST_F(EyeTest, AReturnSceneMovesTheGameOnInTheSameRelease)
{
    struct Case {
        const char* flags;
        int32_t x, y;
        bool finished;
        uint32_t next;
    };
    const Case cases[] = {
        {"71", 250, 50, true, 10100},     // the jetty with flag 71
        {"-71", 250, 50, false, 10000},   // without it the CLICK after it only stops
        {"1", 250, 150, false, 10000},    // a name that reads as no number: no scene change
    };
    World();
    for (const Case& c : cases) {
        scene->finished = false;
        scene->nextScene = 10000;
        SetFlags(c.flags);
        PressEye();
        Up(60, 10);
        ASSERT_EQ(eye->mode, 2);
        Up(c.x, c.y);
        EXPECT_EQ(scene->finished, c.finished) << c.flags << " " << c.y;
        EXPECT_EQ(scene->nextScene, c.next) << c.flags << " " << c.y;
        eye->Reset();
    }
}

TEST_F(EyeTest, WithoutCursorsThePagesStillWorkAndClose)
{
    World(false);
    EXPECT_FALSE(eye->cursorsLoaded);
    PressEye();
    Move(150, 120);
    SurfaceFillRect(&display.backBuffer, nullptr, 0);
    eye->Draw();
    EXPECT_EQ(Pixel(150, 120), 0);   // no cursor
    Up(60, 10);
    ASSERT_EQ(eye->mode, 2);
    Frame(16);
    EXPECT_EQ(Pixel(160, 120), KitColorTo565(kPage));
    Up(100, 200);
    Frame(16);
    EXPECT_EQ(eye->mode, 0);
}

TEST_F(EyeTest, TheScenesDialogWaitsUnderThePagesDialog)
{
    const std::string table = "31 0 +9 Scene one.\r\n31 1 +9 Scene two.\r\n32 0 +1 Page line.\r\n";
    ParseLanguageTable(table.data(), table.size(), &Globals::Instance()->dialogs);
    World();
    // While the player points, the heroine arrives and a scene dialog starts;
    // it runs (its box at the bottom) when the page opens.
    PressEye();
    scene->dialogId = 31;
    scene->dialogText[0] = 0;
    Frame(0);
    ASSERT_STREQ(scene->dialogText, "Scene one.\r");
    Up(60, 10);
    ASSERT_EQ(eye->mode, 2);
    // A release on the scene's subtitle box goes to the page: it starts the
    // page's dialog instead of skipping the scene's line.
    Up(10, 50);
    ASSERT_TRUE(eye->document->dialogActive);
    std::vector<std::string> scene_lines, page_lines;
    for (int i = 0; i < 100 && eye->document->dialogActive; ++i) {
        Frame(100);
        EXPECT_STREQ(scene->dialogText, "Scene one.\r");
        if (eye->document->dialogActive && (page_lines.empty() || page_lines.back() != eye->document->subtitle))
            page_lines.push_back(eye->document->subtitle);
    }
    EXPECT_EQ(page_lines, std::vector<std::string>{"Page line.\r"});
    EXPECT_FALSE(eye->document->dialogActive);
    // The page closes; the scene's dialog takes up its next line.
    Up(100, 200);
    Frame(100);
    EXPECT_EQ(eye->mode, 0);
    QeSound::Instance()->SkipVoice();
    Frame(100);
    EXPECT_STREQ(scene->dialogText, "Scene two.\r");
    EXPECT_EQ(scene->dialogId, 31);
}

} // namespace
