// SceneVideo on the demo's intro (scene 90000, narrated by dialog 900) with the
// headless sound device on the virtual clock, and on streams of its own that
// end badly; subtitle wrapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/headless_core.h"
#include "game/scene/cscene.h"
#include "game/scene/scenevideo.h"
#include "game/scene/subtitle.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/driver.h"
#include "sound/sound.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/font.h"
#include "kit/screenshot.h"
#include "support/temp_dir.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "support/golden.h"
#include "game/scene/text_width.h"

namespace {

const std::string kDemo = std::string(K2_DEMO_DIR);
constexpr int32_t kFrameMs = 16;

// Compares the surface with tests/data/video/<name>.png to the pixel; with
// K2_UPDATE_GOLDENS=1 writes it instead.
void ExpectGolden(const KitSurface& surface, const std::string& name)
{
    ExpectGoldenPicture(surface, std::string(K2_TEST_DATA_DIR) + "/video/" + name + ".png");
}

bool RowsAre(const KitSurface& s, int32_t top, int32_t bottom, uint16_t value)
{
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = 0; x < s.width; ++x)
            if (s.pixels[y * s.pitch + x] != value)
                return false;
    return true;
}

// A data directory made of the built demo's packages, voices and videos (linked),
// where tests add streams of their own; the core, Globals as the application
// starts them, the headless sound device, and a renderer whose display is a
// 320 x 240 back buffer.
class SceneVideoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* entry : {"SCENE", "DIALOG", "MUSIC"})
            std::filesystem::create_directory_symlink(kDemo + "/" + entry, dir / entry);
        dir.MakeDir("DATA");
        for (const char* entry : {"Demo_Lang.epk", "Graphics.epk", "90000.krv", "10450.krv"})
            std::filesystem::create_symlink(kDemo + "/DATA/" + entry, dir / (std::string("DATA/") + entry));

        StartHeadlessCore(&launch, dir.Path());
        globals = Globals::Instance();
        ASSERT_NE(globals, nullptr);
        globals->MountPackage(GLOBALS_SLOT_GRAPHICS);
        globals->MountPackage(GLOBALS_SLOT_SCENE);
        globals->MountPackage(GLOBALS_SLOT_LANG);
        globals->ReadLanguageTable();
        globals->LoadFont(nullptr);
        ASSERT_EQ(SurfaceHeight(&globals->font), 15);
        sound = QeSound::Instance();
        ASSERT_NE(sound, nullptr);
        ASSERT_EQ(SurfaceCreate(&display.backBuffer, 320, 240), 0);
        renderer = new QeRendererKit(launch);
        renderer->display = &display;
        // Past the second of the sound object's construction, whose zero pause
        // holds the first line until the clock leaves it.
        KitClockAdvance(1000000);
    }
    void TearDown() override
    {
        delete renderer;
        SurfaceFree(&display.backBuffer);
        QeSound::Destroy();
        Globals::Destroy();
        QeCore::Destroy();
        KitSetLaunchConfig(nullptr);
    }

    CScene* Build(uint32_t number)
    {
        KitIniReader reader;
        return CreateScene(number, &reader, renderer, nullptr);
    }

    // A video scene built straight from description text (after its SceneType entry).
    SceneVideo* BuildFromText(uint32_t number, const std::string& text)
    {
        KitIniReader reader;
        if (IniOpenMemory(&reader, text.data(), text.size()) != 0)
            return nullptr;
        SceneVideo* scene = QE_NEW(SceneVideo)(number, &reader, renderer, nullptr);
        IniClose(&reader);
        return scene;
    }

    // One frame of the application: the clock moves, then the scene updates.
    void Frame(CScene* scene)
    {
        KitClockAdvance(uint64_t(kFrameMs) * 1000);
        globals->frameTime = kFrameMs;
        scene->Update();
    }

    // Updates until the scene finishes (at most limit); the number of updates.
    int RunToEnd(CScene* scene, int limit)
    {
        int updates = 0;
        while (!scene->finished && updates < limit) {
            Frame(scene);
            ++updates;
        }
        return updates;
    }

    // The narration band as it should look: the current line's wrapped lines
    // drawn on black, as nothing else is below the picture.
    void ExpectBandShowsOnly(const SceneVideo& scene, int update)
    {
        KitSurface expected;
        ASSERT_EQ(SurfaceCreate(&expected, 320, 240), 0);
        std::vector<SubtitleLine> lines;
        if (scene.dialogId >= 0)
            WrapSubtitle(&globals->font, scene.dialogText, 302, 1, &lines);
        int32_t count = int32_t(lines.size());
        for (int32_t j = 0; j < count; ++j) {
            std::string line(scene.dialogText + lines[size_t(j)].offset, lines[size_t(j)].length);
            SurfaceDrawText(&expected, &globals->font, 12, 230 - (count - j) * 15, line.c_str());
        }
        const KitSurface& back = display.backBuffer;
        for (int32_t y = 200; y < 240; ++y)
            ASSERT_EQ(memcmp(&back.pixels[y * back.pitch], &expected.pixels[y * expected.pitch], 320 * 2), 0)
                << "update " << update << ", row " << y << ", line \"" << scene.dialogText << '"';
        SurfaceFree(&expected);
    }

    TempDir dir;
    KitLaunchConfig launch;
    Globals* globals = nullptr;
    QeSound* sound = nullptr;
    KitDisplay display;
    QeRendererKit* renderer = nullptr;
};

// What a player watching the intro sees, update by update: a black first
// update; then the letterboxed picture on rows 40-199 with black above it, and
// below it only the narration line being spoken, each line on a clean band; the
// lines in the order of dialog 900, each while its voice plays; the stream's
// 500 pictures; and at the end stage 3 with the following scene, after a number
// of updates that is the same in every run.
TEST_F(SceneVideoTest, TheIntroPlaysWithItsNarration)
{
    int endedAfter[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        CScene* built = Build(90000);
        ASSERT_NE(built, nullptr);
        ASSERT_EQ(SceneKind(built), 2);
        SceneVideo* scene = dynamic_cast<SceneVideo*>(built);
        ASSERT_NE(scene, nullptr);
        EXPECT_TRUE(scene->streamOk);
        EXPECT_EQ(scene->followingScene, 90500u);
        EXPECT_EQ(scene->dialogId, 900);

        for (int32_t i = 0; i < 320 * 240; ++i)
            display.backBuffer.pixels[i] = 0xFFFF;
        Frame(scene);
        EXPECT_EQ(scene->stage, 2);
        // The first update is black but for the narration's first line.
        EXPECT_EQ(std::string(scene->dialogText), globals->dialogs[900].lines[0].text);
        EXPECT_TRUE(RowsAre(display.backBuffer, 0, 200, 0x0000));
        ExpectBandShowsOnly(*scene, 1);

        std::vector<std::string> spoken;
        int32_t lastCount = 0;
        int updates = 1;
        while (!scene->finished && updates < 3000) {
            Frame(scene);
            ++updates;
            if (scene->dialogId >= 0 && (spoken.empty() || spoken.back() != scene->dialogText))
                spoken.push_back(scene->dialogText);
            // Pictures come in order, never more than the clock allows.
            EXPECT_GE(globals->videoFrameCount, lastCount);
            lastCount = globals->videoFrameCount;
            if (scene->player.HasPicture() && !scene->finished) {
                ASSERT_EQ(scene->player.PictureHeight(), 160);
                ASSERT_TRUE(RowsAre(display.backBuffer, 0, 40, 0x0000)) << "update " << updates;
                ASSERT_FALSE(RowsAre(display.backBuffer, 40, 200, 0x0000)) << "update " << updates;
                ExpectBandShowsOnly(*scene, updates);
            }
            if (run == 0 && updates == 360)
                ExpectGolden(display.backBuffer, "intro_update_360");
        }
        EXPECT_TRUE(scene->finished);
        EXPECT_EQ(scene->stage, 3);
        EXPECT_EQ(scene->nextScene, 90500u);
        EXPECT_EQ(lastCount, 501);   // 500 pictures and the decode that met the end
        // Every line of the dialog was spoken, in order (trailing CR and all).
        const DialogLines& lines = globals->dialogs[900];
        ASSERT_EQ(spoken.size(), lines.lines.size());
        for (size_t i = 0; i < spoken.size(); ++i)
            EXPECT_EQ(spoken[i], lines.lines[i].text) << i;
        endedAfter[run] = updates;
        // Music started over the video's end (as the next scene's would be).
        const std::wstring music = std::wstring(kDemo.begin(), kDemo.end()) + L"/MainMenu.wav";
        sound->PlayMusic(music.c_str(), true);
        bool playing = false;
        for (int32_t channel = 1; channel <= 8; ++channel)
            playing = playing || ChannelGetSample(channel) != nullptr;
        EXPECT_EQ(playing, sound->open);
        QeDelete(built);
        // Leaving the scene stops the voice and every channel.
        for (int32_t channel = 1; channel <= 8; ++channel)
            EXPECT_EQ(ChannelGetSample(channel), nullptr) << channel;
    }
    // 500 pictures at 30 per second take 16.7 s, 1042 frames of 16 ms, and the
    // next update finishes.
    EXPECT_EQ(endedAfter[0], endedAfter[1]);
    EXPECT_GE(endedAfter[0], 1042);
    EXPECT_LE(endedAfter[0], 1046);
}

// Skip (Escape) ends the video where it is, as its stream's end does: the next
// update finishes it on its Next, the last picture left on the screen; and the
// narration it cut short is read from its first line wherever it is read next.
TEST_F(SceneVideoTest, ASkipEndsTheVideoAsTheEndOfItsStreamDoes)
{
    CScene* built = Build(90000);
    SceneVideo* scene = dynamic_cast<SceneVideo*>(built);
    ASSERT_NE(scene, nullptr);
    const std::vector<LangLine>& narration = globals->dialogs[900].lines;
    for (int i = 0; i < 400; ++i)
        Frame(scene);
    ASSERT_FALSE(scene->finished);
    ASSERT_NE(scene->dialogText, narration[0].text) << "the narration has moved on";
    const std::vector<uint16_t> picture(display.backBuffer.pixels, display.backBuffer.pixels + 320 * 240);

    scene->Skip();
    EXPECT_FALSE(scene->finished) << "the scene ends at its next update, as at the stream's end";
    Frame(scene);
    EXPECT_TRUE(scene->finished);
    EXPECT_EQ(scene->stage, 3);
    EXPECT_EQ(scene->nextScene, 90500u);
    EXPECT_TRUE(std::equal(picture.begin(), picture.end(), display.backBuffer.pixels));

    char text[8192];
    ASSERT_TRUE(globals->NextDialogLine(900, text, sizeof text, nullptr));
    EXPECT_EQ(std::string(text), narration[0].text);
    QeDelete(built);
}

// With effects off a narration line lasts two seconds per wrapped line instead
// of one update; and a video scene without Next replays itself, its narration
// from the first line again even though it was left unfinished.
TEST_F(SceneVideoTest, SilentNarrationIsTimedAndAReplayStartsAtTheFirstLine)
{
    sound->SetEffectsVolume(0);
    const std::string text = "Dialog = 900\r\n";   // the stairs' stream, the intro's words
    const std::vector<LangLine>& dialog = globals->dialogs[900].lines;
    SceneVideo* scene = BuildFromText(10450, text);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->followingScene, 10450u);
    for (int i = 0; i < 400; ++i)
        Frame(scene);
    ASSERT_GE(scene->dialogId, 0);
    ASSERT_NE(scene->dialogText, dialog[0].text) << "six seconds in, the narration has moved on";
    QeDelete(scene);

    // Shown again, from the first line; each line as long as its wrapped lines.
    scene = BuildFromText(10450, text);
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> shown;
    std::vector<int> shownFor;
    std::vector<size_t> wrapped;
    for (int updates = 0; !scene->finished && updates < 2000; ++updates) {
        Frame(scene);
        if (scene->dialogId < 0)
            continue;
        if (shown.empty() || shown.back() != scene->dialogText) {
            shown.push_back(scene->dialogText);
            shownFor.push_back(0);
            std::vector<SubtitleLine> lines;
            WrapSubtitle(&globals->font, scene->dialogText, 302, 1, &lines);
            wrapped.push_back(lines.size());
        }
        ++shownFor.back();
    }
    EXPECT_TRUE(scene->finished);
    EXPECT_EQ(scene->nextScene, 10450u) << "without Next the scene follows itself";
    QeDelete(scene);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], dialog[0].text);
    for (size_t i = 0; i + 1 < shown.size(); ++i) {
        int expected = int(wrapped[i]) * 2000 / kFrameMs;
        EXPECT_GE(shownFor[i], expected) << '"' << shown[i] << '"';
        EXPECT_LE(shownFor[i], expected + 2) << '"' << shown[i] << '"';
    }
}

// A video's narration is broken at 302 pixels, the fitting prefix taken one
// character shorter: a line of exactly 302 pixels is one line (two seconds with
// effects off), one more pixel makes two.
TEST_F(SceneVideoTest, TheNarrationBreaksAt302Pixels)
{
    sound->SetEffectsVolume(0);
    for (int32_t width : {302, 303}) {
        SCOPED_TRACE(width);
        const std::string text = TwoWordsOfWidth(&globals->font, width);
        ASSERT_FALSE(text.empty());
        const std::string table = "78 0 +9 " + text + "\r\n";
        globals->dialogs.erase(78);
        ParseLanguageTable(table.data(), table.size(), &globals->dialogs);
        SceneVideo* scene = BuildFromText(10450, "Dialog = 78\r\n");
        ASSERT_NE(scene, nullptr);
        Frame(scene);
        EXPECT_EQ(std::string(scene->dialogText), text + "\r");
        EXPECT_EQ(sound->silentLines, width == 302 ? 1 : 2);
        QeDelete(scene);
    }
}

// A narration line whose text is "." plays its voice with no subtitle; the
// next line waits for that voice to end.
TEST_F(SceneVideoTest, ANarrationLineWithoutASubtitlePlaysItsVoiceAlone)
{
    const std::string voice = globals->dialogs[900].lines[0].voice;
    const std::string table = "77 0 " + voice + " .\r\n77 1 " + voice + " Second line.\r\n";
    ParseLanguageTable(table.data(), table.size(), &globals->dialogs);
    SceneVideo* scene = BuildFromText(10450, "Dialog = 77\r\n");
    ASSERT_NE(scene, nullptr);
    Frame(scene);
    int updates = 1;
    for (; updates < 3000 && scene->dialogId == 77 && scene->dialogText[0] == '\0'; ++updates) {
        if (updates < 30) {
            EXPECT_FALSE(sound->IsLineFinished()) << "update " << updates;
        }
        Frame(scene);
    }
    EXPECT_GT(updates, 30) << "the voice of the \".\" line did not hold the next line back";
    EXPECT_EQ(std::string(scene->dialogText), "Second line.\r");
    QeDelete(scene);
}

// A stream that is truncated, garbage, empty or missing ends the scene within a
// bounded number of updates and moves on to the following scene.
TEST_F(SceneVideoTest, BadStreamsEndTheScene)
{
    std::string intro;
    {
        std::FILE* f = std::fopen((kDemo + "/DATA/90000.krv").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            intro.append(buffer, got);
        std::fclose(f);
    }
    std::string garbage(40000, '\0');
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 2654435761u) >> 11);
    struct Case { uint32_t scene; const char* what; std::string bytes; bool write; };
    const Case cases[] = {
        {51, "truncated", intro.substr(0, intro.size() / 4 + 333), true},
        {52, "garbage", garbage, true},
        {53, "empty", "", true},
        {54, "missing", "", false},
    };
    for (const Case& c : cases) {
        if (c.write) {
            char name[32];
            snprintf(name, sizeof name, "DATA/%05u.krv", unsigned(c.scene));
            dir.Write(name, c.bytes);
        }
        SceneVideo* scene = BuildFromText(c.scene, "Next = 10100\r\nDialog = 900\r\n");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->streamOk, c.write) << c.what;
        int updates = RunToEnd(scene, 1000);
        EXPECT_TRUE(scene->finished) << c.what;
        EXPECT_EQ(scene->stage, 3) << c.what;
        EXPECT_EQ(scene->nextScene, 10100u) << c.what;
        if (!c.write) {
            EXPECT_EQ(updates, 2) << "a missing file: one black update, then the end";
        }
        QeDelete(scene);
    }
}

// A picture larger than the screen (352 x 272, a fixture made by ffmpeg's test
// source) is clipped: the screen shows its columns from the left and its middle
// rows, y = (240 - 272) / 2 = -16, and nothing is written outside the screen.
TEST_F(SceneVideoTest, APictureLargerThanTheScreenIsClipped)
{
    std::filesystem::copy_file(std::string(K2_TEST_DATA_DIR) + "/video/oversize_352x272.krv",
                               dir / "DATA/00060.krv");
    SceneVideo* scene = BuildFromText(60, "Next = 10100\r\nDialog = 900\r\n");
    ASSERT_NE(scene, nullptr);
    Frame(scene);
    while (!scene->player.HasPicture() && !scene->finished)
        Frame(scene);
    ASSERT_TRUE(scene->player.HasPicture());
    EXPECT_EQ(scene->player.PictureWidth(), 352);
    EXPECT_EQ(scene->player.PictureHeight(), 272);
    KitSurface whole;
    ASSERT_EQ(SurfaceCreate(&whole, 352, 272), 0);
    ASSERT_TRUE(scene->player.CopyPicture(&whole, 0, 0));
    const KitSurface& back = display.backBuffer;
    for (int32_t y = 0; y < 240; ++y)
        ASSERT_EQ(memcmp(&back.pixels[y * back.pitch], &whole.pixels[(y + 16) * whole.pitch], 320 * 2), 0)
            << "row " << y << ": the picture wins over the narration drawn before it";
    SurfaceFree(&whole);
    EXPECT_LE(RunToEnd(scene, 100), 100);
    EXPECT_TRUE(scene->finished);
    QeDelete(scene);
}

// The description's keys, in any letter case, after SceneType.
TEST_F(SceneVideoTest, ReadsItsDescription)
{
    globals->ResetStates();
    globals->SetState(5);
    SceneVideo* scene = BuildFromText(90000, "next = 77\r\nDIALOG = 4501\r\nSetStates = 8,-1 9\r\nUnknown = 3\r\n");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->followingScene, 77u);
    EXPECT_EQ(scene->dialogId, 4501);
    EXPECT_TRUE(globals->TestState(8));
    EXPECT_TRUE(globals->TestState(5));
    EXPECT_FALSE(globals->TestState(9));   // "%s" stops at the blank
    QeDelete(scene);

    struct Case { const char* value; bool resets; };
    const Case cases[] = {{"1", true}, {"0", false}, {"x", false}, {"", false}, {"99999999999999999999", true}};
    for (const Case& c : cases) {
        globals->SetState(5);
        scene = BuildFromText(90000, std::string("ResetStates = ") + c.value + "\r\n");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(globals->TestState(5), !c.resets) << '"' << c.value << '"';
        QeDelete(scene);
    }
}

// Subtitle lines: break at the last space that leaves a fitting line (minus the
// narration's one character), drop that space, cut a word too long for a line.
TEST_F(SceneVideoTest, WrapsSubtitles)
{
    const KitSurface* font = &globals->font;
    const std::string lamp = "For sixty years its lamp has guided the boats home through the fog.";
    std::vector<SubtitleLine> lines;
    WrapSubtitle(font, lamp.c_str(), 302, 1, &lines);
    ASSERT_GE(lines.size(), 2u);
    size_t covered = 0;
    for (const SubtitleLine& line : lines) {
        std::string text = lamp.substr(line.offset, line.length);
        EXPECT_LE(SurfaceTextWidth(font, text.c_str()), 302) << text;
        EXPECT_NE(text.back(), ' ');
        covered += line.length;
    }
    EXPECT_EQ(covered + lines.size() - 1, lamp.size()) << "only the breaking spaces are dropped";

    std::string word(400, 'm');
    WrapSubtitle(font, word.c_str(), 302, 1, &lines);
    ASSERT_GE(lines.size(), 2u);
    size_t total = 0;
    for (const SubtitleLine& line : lines) {
        EXPECT_GT(line.length, 0u);
        total += line.length;
    }
    EXPECT_EQ(total, word.size()) << "a word without spaces is cut, not lost";

    WrapSubtitle(font, "", 302, 1, &lines);
    EXPECT_TRUE(lines.empty());
    WrapSubtitle(font, nullptr, 302, 1, &lines);
    EXPECT_TRUE(lines.empty());
    WrapSubtitle(font, "Tonight.", 302, 1, &lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].length, 8u);
}

} // namespace
