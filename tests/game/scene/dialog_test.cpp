// A game scene's dialog frame by frame on fixture dialogs: line timing by
// pauses, voices, skips and the silent timing, the box, and the end of a
// dialog with the notebook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/dialog.h"
#include "game/scene/dialog_fixture.h"
#include "kit/font.h"

namespace {

// --- Frames of a dialog -------------------------------------------------------

// Thirty letters and spaces: "aaaa ... " words that make three lines at 300 px.
std::string ThreeLineText()
{
    std::string word(20, 'a');
    std::string text;
    for (int i = 0; i < 6; ++i)
        text += (i ? " " : "") + word;
    return text;   // 6 words of 119 px: two per line
}

std::string FixtureTable()
{
    return "10 0 +1 First.\r\n"
           "10 1 +0 Second.\r\n"
           "20 0 +5 .\r\n"
           "20 1 +1 After the dot.\r\n"
           "40 0 +2 Pause.\r\n"
           "50 0 nofile " + ThreeLineText() + "\r\n"
           "60 0 nofile One.\r\n"
           "60 1 +5 Two.\r\n"
           "70 0 half Voice.\r\n"
           "70 1 +0 Next.\r\n";
}

// The scene's side of a dialog.
struct DialogScene {
    int32_t dialogId = -1;
    char text[8192] = {};
    const char* endStates = nullptr;
    bool farewell = false;
    KitRect skipRect = {0, 0, 0, 0};
    KitSurface screen;

    DialogScene() { SurfaceCreate(&screen, 320, 240); }
    ~DialogScene() { SurfaceFree(&screen); }
    DialogFields Fields() { return {&dialogId, text, sizeof text, &endStates, &farewell, &skipRect}; }
    void Start(int32_t dialog)
    {
        dialogId = dialog;
        text[0] = '\0';
    }
};

enum class Effects { On, Off, OutputClosed };

struct Shown {
    int64_t atMs;
    std::string text;
    bool operator==(const Shown& o) const { return atMs == o.atMs && text == o.text; }
};
std::ostream& operator<<(std::ostream& out, const Shown& s)
{
    return out << s.atMs << ":\"" << s.text << "\"";
}

struct TimelineCase {
    const char* name;
    int32_t dialog;
    Effects effects;
    int64_t startMs;      // clock time of the first frame
    int64_t skipAtMs;     // a release in the box before the frame at this time; -1 none
    std::vector<Shown> shown;   // each new line (with the CR of its table line) and the frame that showed it
    int64_t endedAtMs;    // the frame in which the dialog ended
};

const TimelineCase kTimelines[] = {
    // A pause of +1 started in second 0 lasts while the second is at most 1.
    {"PauseLines", 10, Effects::On, 0, -1, {{0, "First.\r"}, {2000, "Second.\r"}}, 3000},
    {"DotLineIsReplacedInTheSameFrame", 20, Effects::On, 0, -1, {{0, "After the dot.\r"}}, 2000},
    {"PauseFromNinetyHundredths", 40, Effects::On, 900, -1, {{900, "Pause.\r"}}, 3000},
    {"UnknownDialogEndsAtOnce", 30, Effects::On, 0, -1, {}, 0},
    // The voice file holds 500 ms; a skip ends it and the pause line after it.
    {"VoicePlaysToItsEnd", 70, Effects::On, 0, -1, {{0, "Voice.\r"}, {500, "Next.\r"}}, 1000},
    {"SkipEndsVoiceAndFollowingPause", 70, Effects::On, 0, 200, {{0, "Voice.\r"}, {200, "Next.\r"}}, 300},
    {"VoiceFileMissing", 60, Effects::On, 0, -1, {{0, "One.\r"}, {100, "Two.\r"}}, 6000},
    // Effects off: two seconds per subtitle line, pauses included.
    {"SilentThreeLinesLastSixSeconds", 50, Effects::Off, 0, -1, {{0, ThreeLineText() + "\r"}}, 6000},
    {"SilentSkipEndsAtOnce", 50, Effects::Off, 0, 1000, {{0, ThreeLineText() + "\r"}}, 1000},
    {"SilentPauseLineShowsItsTwoSeconds", 60, Effects::Off, 0, -1, {{0, "One.\r"}, {2000, "Two.\r"}}, 4000},
    {"NoOutputTimesLikeEffectsOff", 60, Effects::OutputClosed, 0, -1, {{0, "One.\r"}, {2000, "Two.\r"}}, 4000},
};

class DialogTimelineTest : public testing::TestWithParam<TimelineCase> {};

TEST_P(DialogTimelineTest, LinesFollowTheirTiming)
{
    const TimelineCase& c = GetParam();
    DialogWorld world(FixtureTable());
    world.AddVoice("half", 22050);
    switch (c.effects) {
    case Effects::On:
        break;
    case Effects::Off:
        world.sound->SetEffectsVolume(0);
        break;
    case Effects::OutputClosed:
        world.sound->SetEffectsVolume(0);
        world.sound->SetMusicVolume(0);
        world.sound->Reopen();
        world.sound->SetEffectsVolume(64);
        ASSERT_FALSE(world.sound->open);
        break;
    }
    world.Advance(int32_t(c.startMs));
    DialogScene scene;
    scene.Start(c.dialog);
    std::vector<Shown> shown;
    int64_t endedAt = -1;
    std::string last;
    for (int frame = 0; frame < 200 && endedAt < 0; ++frame, world.Advance(100)) {
        int64_t now = DialogWorld::NowMs();
        if (now == c.skipAtMs)
            world.sound->SkipVoice();
        if (DrawDialogFrame(scene.Fields(), &scene.screen)) {
            endedAt = now;
            break;
        }
        if (scene.text != last)
            shown.push_back({now, last = scene.text});
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(endedAt, c.endedAtMs);
    EXPECT_EQ(scene.dialogId, -1);
    EXPECT_EQ(world.globals->currentDialog, 0xFFFFFFFFu);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogTimelineTest, testing::ValuesIn(kTimelines),
                         [](const testing::TestParamInfo<TimelineCase>& info) { return info.param.name; });

// --- The end of a dialog ------------------------------------------------------

struct EndCase {
    const char* name;
    int32_t dialog;
    bool farewell;
    bool notebookOpenAfter;
};

const EndCase kEnds[] = {
    {"TopicReopensTheNotebook", 10, false, true},
    {"FarewellLeavesItClosed", 10, true, false},
    {"DialogWithoutLinesReopensIt", 30, false, true},
};

class DialogEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(DialogEndTest, EndStatesOnceAndTheNotebook)
{
    const EndCase& c = GetParam();
    DialogWorld world(FixtureTable());
    world.globals->SetState(13);
    world.notebook->Offer(1);
    world.notebook->Open();
    const char states[] = "12,-13";
    DialogScene scene;
    scene.Start(c.dialog);
    scene.endStates = states;
    scene.farewell = c.farewell;
    int ends = 0;
    for (int frame = 0; frame < 60; ++frame, world.Advance(100)) {
        bool ended = DrawDialogFrame(scene.Fields(), &scene.screen);
        ends += ended;
        if (scene.dialogId >= 0) {
            EXPECT_TRUE(world.notebook->IsClosed()) << "a shown line keeps the notebook closed";
            EXPECT_FALSE(world.globals->TestState(12)) << "end states wait for the end";
        }
        if (ended) {
            // Something else in the game may change the flags before the next frame.
            world.globals->SetState(13);
        }
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(world.globals->TestState(12));
    EXPECT_TRUE(world.globals->TestState(13)) << "end states are applied once";
    EXPECT_EQ(scene.endStates, nullptr);
    EXPECT_FALSE(scene.farewell);
    EXPECT_EQ(world.notebook->IsClosed(), !c.notebookOpenAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogEndTest, testing::ValuesIn(kEnds),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// --- The box ------------------------------------------------------------------

uint16_t PixelAt(const KitSurface& s, int32_t x, int32_t y)
{
    return s.pixels[y * s.pitch + x];
}

TEST(DialogBoxTest, DarkensTheBoxAndDrawsTheLinesInIt)
{
    DialogWorld world(FixtureTable());
    world.sound->SetEffectsVolume(0);
    DialogScene scene;
    SurfaceFillRect(&scene.screen, nullptr, 0xFFFFFF);
    scene.Start(50);
    ASSERT_FALSE(DrawDialogFrame(scene.Fields(), &scene.screen));
    EXPECT_EQ(world.sound->silentLines, 3);
    const int32_t top = 230 - 3 * kFixtureFontHeight;
    EXPECT_EQ(scene.skipRect.left, 4);
    EXPECT_EQ(scene.skipRect.top, top - 4);
    EXPECT_EQ(scene.skipRect.right, 316);
    EXPECT_EQ(scene.skipRect.bottom, 236);
    const uint16_t white = 0xFFFF;
    const uint16_t half = uint16_t(15 << 11 | 31 << 5 | 15);   // white at opacity 127 over black
    struct Probe {
        int32_t x, y;
        uint16_t pixel;
    };
    const Probe probes[] = {
        {4, top - 4, half},    {315, 235, half},  {3, top - 4, white}, {316, 235, white},
        {4, top - 5, white},   {315, 236, white}, {9, top, half},      {10, top, white},
        // The first glyph's top row is its marker row, drawn from y + 0 .. y + 9.
        {10, top + 9, white},  {10, top + 10, half}, {10, top + 11, white}, {10, top + 2 * 11, white},
        {10, top + 3 * 11, half},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(PixelAt(scene.screen, p.x, p.y), p.pixel) << p.x << ", " << p.y;
}

TEST(DialogBoxTest, AnEmptyTextIsOneLineHigh)
{
    KitSurface font, screen;
    MakeFixtureFont(&font);
    SurfaceCreate(&screen, 320, 240);
    KitRect box = DrawSubtitleBox(&screen, &font, "", {});
    EXPECT_EQ(box.top, 230 - kFixtureFontHeight - 4);
    SurfaceFree(&screen);
    SurfaceFree(&font);
}

TEST(DialogBoxTest, ASubtitleTallerThanTheScreenKeepsItsBoxOnIt)
{
    // Thirty words of 299 pixels, one per line.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += (i ? " " : "") + std::string(50, 'a');
    DialogWorld world("80 0 +9 " + text + "\r\n");
    DialogScene scene;
    scene.Start(80);
    ASSERT_FALSE(DrawDialogFrame(scene.Fields(), &scene.screen));
    EXPECT_EQ(scene.skipRect.top, 0);
    EXPECT_EQ(scene.skipRect.bottom, 236);
}

} // namespace
