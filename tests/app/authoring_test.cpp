// Reloading the scene in place (the console's `reload`, --watch) and the
// console's answers, on a copy of the demo whose packages the tests change
// while the game runs.
#include <fstream>

#include "app/app_fixture.h"
#include "epk/package.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/sound.h"
#include "kit/file.h"
#include "kit/screenshot.h"
#include "sound/sound.h"
#include "support/files.h"
#include "support/wav.h"

namespace {

// A pixel of the yard that shows its background: no foreground, heroine or
// interface over it.
constexpr int32_t kOpenX = 160, kOpenY = 40;

// Each test starts from the yard with known state, changes files in the copy while the application
// keeps running in this process, then asks for a reload. What was loaded before and what was read
// again are told apart by marker values: one solid colour for pictures, a fixed length and sample
// value for sounds.
class ReloadTest : public AppTest {
public:
    void SetUp() override
    {
        // This must come before AppTest::SetUp, whose Launch reads the flag to decide on the copy.
        // Without it `copy` stays null and ReplaceEntry would write into the built demo itself.
        copyDemo = true;
        AppTest::SetUp();
    }
    // Runs the command at once and returns the text it wrote, final newline included. No frame
    // runs here, so a test that looks at pixels afterwards has to call Frames first.
    std::string Console(const std::string& command)
    {
        std::string output;
        app->GameConsoleCommand(command, &output);
        return output;
    }
    // Replaces (or adds) an entry of one of the copy's packages while the game runs.
    void ReplaceEntry(const std::string& package, const std::string& name, const std::string& bytes)
    {
        KitFile file;
        ASSERT_EQ(FileOpen(&file, (launch.appDirectory + package).c_str(), KIT_FILE_READWRITE), 0);
        // EXPECT rather than ASSERT, so that a failed write still reaches FileClose below.
        EXPECT_EQ(PackageWriteEntry(&file, name.c_str(), bytes.data(), uint32_t(bytes.size()), true, 0, 0), 0);
        FileClose(&file);
    }
    // A 320 x 240 PNG of one colour.
    std::string SolidPng(uint16_t color)
    {
        KitSurface surface;
        EXPECT_EQ(SurfaceCreate(&surface, 320, 240), 0);
        for (int32_t i = 0; i < 320 * 240; ++i)
            surface.pixels[i] = color;
        // The picture is written beside the copy's data directory, not in it, so the game's own
        // files change only through ReplaceEntry. Each call overwrites the previous one.
        const std::string path = *copy / "solid.png";
        EXPECT_EQ(SurfaceSavePng(&surface, path.c_str()), 0);
        SurfaceFree(&surface);
        return ReadWholeFile(path);
    }
    // The pitch counts pixels here, not bytes: with a pitch of 320, (160, 40) is index 40 * 320 +
    // 160 = 12960. The value is whatever was last drawn into the back buffer.
    uint16_t Pixel(int32_t x, int32_t y) const { return display.backBuffer.pixels[y * display.backBuffer.pitch + x]; }
    // The yard played for a while, with a flag set and an object carried from
    // the console, and flag 71 (which its description sets) cleared.
    void PlayYard()
    {
        ASSERT_EQ(Console("scene 10200"), "scene 10200\n");
        Frames(10);
        ASSERT_EQ(Console("flag 70 1"), "flag 70 is 1\n");
        ASSERT_EQ(Console("carry 3"), "object 3 carried\n");
        // Cleared only after the scene has run, so that the flag works as a detector: 1 after a
        // reload means the description's effects were applied again, 0 means they were not.
        ASSERT_EQ(Console("flag 71 0"), "flag 71 is 0\n");
        Frames(2);
    }
};

// In 5-6-5 bits this is red 31, green 0, blue 31. The tests first check that the pixel has another
// colour, so finding this one proves the new picture was drawn.
constexpr uint16_t kMagenta = 0xF81F;

} // namespace

TEST_F(ReloadTest, ANewPictureShowsInTheSameSceneWithTheSameState)
{
    PlayYard();
    ASSERT_NE(Pixel(kOpenX, kOpenY), kMagenta);
    // Taken before the reload to catch a table that is appended to: n lines would then have become
    // 2n.
    const size_t greeting = Globals::Instance()->dialogs.at(2001).lines.size();
    const float x = app->heroine.heroinePos[0], y = app->heroine.heroinePos[1];
    ReplaceEntry("DATA/Graphics.epk", "back_10200.png", SolidPng(kMagenta));
    Frames(2);
    EXPECT_NE(Pixel(kOpenX, kOpenY), kMagenta) << "the running scene keeps its pictures until the reload";

    EXPECT_EQ(Console("reload"), "reloaded scene 10200\n");
    // Checked before any further frame runs, since the frames already played in the yard would
    // have left a kept scene with a count above 0.
    EXPECT_EQ(app->framesInScene, 0) << "the scene is built anew";
    Frames(3);
    EXPECT_EQ(Pixel(kOpenX, kOpenY), kMagenta);
    // The saved game's state: the scene, the flags, the objects and where she stands...
    EXPECT_EQ(SceneNumber(), 10200u);
    EXPECT_EQ(app->mode, APP_MODE_PLAYING);
    Globals* globals = Globals::Instance();
    EXPECT_EQ(globals->stateFlags[70], 1);
    EXPECT_TRUE(Inventory::Instance()->Has(3));
    EXPECT_EQ(app->heroine.heroinePos[0], x);
    EXPECT_EQ(app->heroine.heroinePos[1], y);
    // The language table read again, not added to.
    EXPECT_EQ(globals->dialogs.at(2001).lines.size(), greeting);
    // ...and then the description's load-time effects, as after a load.
    EXPECT_EQ(globals->stateFlags[71], 1);
    // The scene's music plays again, read anew.
    EXPECT_EQ(QeSound::Instance()->currentMusic, std::wstring(Game()->musicPath));
}

TEST_F(ReloadTest, EverySoundIsReadAgainAndTheMusicStartsAgain)
{
    PlayYard();
    QeSound* sound = QeSound::Instance();
    struct Case {
        const char* file;
        int slot;
        int16_t value;
    } cases[] = {
        {"MUSIC/click.wav", QeSound::SLOT_CLICK, 1100},
        {"MUSIC/TestSound.wav", QeSound::SLOT_EFFECTS_TEST, 1200},
        {"MUSIC/TestMusic.wav", QeSound::SLOT_MUSIC_TEST, 1300},
        {"MUSIC/m_island.wav", QeSound::SLOT_MUSIC, 1400},   // the yard's music
    };
    // Every file gets the same length but its own constant value, so the length shows that a slot
    // was read again and the value shows that it got the right file.
    for (const Case& c : cases)
        copy->Write(std::string("data/") + c.file, wav::Constant16(c.value, 4410));
    Frames(2);
    for (const Case& c : cases)
        ASSERT_NE(sound->samples[c.slot].frames, 4410u) << c.file << ": read before the reload";

    EXPECT_EQ(Console("reload"), "reloaded scene 10200\n");
    Frames(2);
    for (const Case& c : cases) {
        const KitSample& sample = sound->samples[c.slot];
        ASSERT_EQ(sample.frames, 4410u) << c.file;
        EXPECT_EQ(sample.data[0], c.value) << c.file;
    }
    // The music plays the new sound, from its start as after a load; the
    // click plays the new one.
    const int32_t music = sound->LiveMusicChannel();
    // Channels count from 1 here, as in the loop below. The assertion stops the test before a
    // number that is no channel is passed on.
    ASSERT_GT(music, 0);
    EXPECT_EQ(ChannelGetSample(music), &sound->samples[QeSound::SLOT_MUSIC]);
    EXPECT_TRUE(ChannelGetLoop(music));
    sound->PlayClick();
    bool clicked = false;
    // Which channel the click gets is not known to the test, so all eight are searched for the
    // click slot's sample.
    for (int32_t channel = 1; channel <= 8; ++channel)
        clicked = clicked || ChannelGetSample(channel) == &sound->samples[QeSound::SLOT_CLICK];
    EXPECT_TRUE(clicked);
}

TEST_F(ReloadTest, ABrokenSoundKeepsTheOneThatPlays)
{
    PlayYard();
    QeSound* sound = QeSound::Instance();
    const uint32_t frames = sound->samples[QeSound::SLOT_CLICK].frames;
    copy->Write("data/MUSIC/click.wav", "not a sound");
    const std::string told = Console("reload");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix and leaves the wording of the reason open.
    EXPECT_EQ(told.rfind("MUSIC/click.wav: error: ", 0), 0u) << told;
    EXPECT_NE(told.find("not reloaded: scene 10200 goes on as it was\n"), std::string::npos) << told;
    EXPECT_EQ(sound->samples[QeSound::SLOT_CLICK].frames, frames);
}

TEST_F(ReloadTest, ABrokenDescriptionKeepsTheRunningSceneAndSaysWhatIsWrong)
{
    PlayYard();
    const CScene* before = app->currentScene;
    // A good picture goes in together with the bad description, to show that a refused reload
    // takes neither of them.
    ReplaceEntry("DATA/Graphics.epk", "back_10200.png", SolidPng(kMagenta));
    ReplaceEntry("SCENE/Demo_Scenes.epk", "10200.ini", "Music = m_island.wav\r\nSceneType = 0\r\n");

    EXPECT_EQ(Console("reload"), "SCENE/Demo_Scenes.epk/10200.ini:1: error: the first entry must be SceneType, not "
                                 "\"Music\"\nnot reloaded: scene 10200 goes on as it was\n");
    // The same pointer, together with a frame count above 0 below, shows that the scene was
    // neither replaced nor restarted.
    EXPECT_EQ(app->currentScene, before);
    EXPECT_GT(app->framesInScene, 0);
    Frames(3);
    // Nothing was read again: not even the picture that is fine.
    EXPECT_NE(Pixel(kOpenX, kOpenY), kMagenta);
    EXPECT_EQ(Globals::Instance()->stateFlags[71], 0);
    EXPECT_TRUE(Inventory::Instance()->Has(3));

    // Mended, the next reload takes both.
    ReplaceEntry("SCENE/Demo_Scenes.epk", "10200.ini", "SceneType = 0\r\nMusic = m_island.wav\r\n");
    // The magenta picture is still in the package from the first replacement, so mending the
    // description alone is enough for both to appear.
    EXPECT_EQ(Console("reload"), "reloaded scene 10200\n");
    Frames(3);
    EXPECT_EQ(Pixel(kOpenX, kOpenY), kMagenta);
}

TEST_F(ReloadTest, UnderTheMenuTheGameIsRebuiltAndTheMenuStays)
{
    PlayYard();
    app->EnterMainMenu();
    Frames(1);
    ASSERT_NE(Pixel(kOpenX, kOpenY), kMagenta);
    // The menu over a game with a walk area shows its first background.
    ReplaceEntry("DATA/Graphics.epk", "back_MainMenuBackground.png", SolidPng(kMagenta));
    EXPECT_EQ(Console("reload"), "reloaded scene 10200\n");
    EXPECT_EQ(app->framesInScene, 0) << "the scene is built anew";
    EXPECT_EQ(app->mode, APP_MODE_MAIN_MENU);
    Frames(1);
    EXPECT_EQ(Pixel(kOpenX, kOpenY), kMagenta) << "the menu's pictures are read again";
    // The yard underneath has been rebuilt, but its music must not take over while the menu is in
    // front.
    EXPECT_EQ(QeSound::Instance()->currentMusic, FromBase(L"MainMenu.wav"));
    EXPECT_TRUE(Inventory::Instance()->Has(3));
}

TEST_F(ReloadTest, TheNotebookAndTheMenusMusicKeptForTheRunAreReadAgain)
{
    PlayYard();
    ReplaceEntry("DATA/Graphics.epk", "note_notebook.png", SolidPng(kMagenta));
    {
        const std::string bytes = wav::Constant16(1234, 4410);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reload reads it.
        std::ofstream(launch.appDirectory + "MainMenu.wav", std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_EQ(Console("reload"), "reloaded scene 10200\n");
    Notebook* notebook = Notebook::Instance();
    notebook->Offer(1);
    notebook->Open();
    Frames(3);
    EXPECT_EQ(Pixel(2, 150), kMagenta) << "the notebook's panel is read again";
    app->EnterMainMenu();
    const KitSample& music = QeSound::Instance()->samples[QeSound::SLOT_MUSIC];
    // The menu's music sits in the slot that scene music uses too. The data is checked first
    // because its first sample is read below.
    ASSERT_NE(music.data, nullptr);
    EXPECT_EQ(music.frames, 4410u) << "the menu's music is read again";
    EXPECT_EQ(music.data[0], 1234);
}

TEST_F(ReloadTest, AChangeSeenByWatchReloads)
{
    PlayYard();
    // This enters through the renderer instead of the console, so there is no answer to compare;
    // the frame count and scene number have to show the reload.
    app->renderer->OnDataChanged();
    EXPECT_EQ(app->framesInScene, 0) << "the scene is built anew";
    EXPECT_EQ(SceneNumber(), 10200u);
}

TEST_F(ReloadTest, ConsoleCommandsRefuseWhatTheyCannotDo)
{
    // Some rows below rest on this state: object 3 is "carried already" and flag 70 reads 1 only
    // because PlayYard set them.
    PlayYard();
    const CScene* yard = app->currentScene;
    struct Case {
        const char* command;
        const char* output;
    } cases[] = {
        {"scene 99999", "no scene 99999: the scene package holds no description '99999.ini'\n"},
        {"scene", "scene takes a scene number\n"},
        {"scene 10x", "scene takes a scene number\n"},
        {"flag 1000", "flag takes a flag number 0..999 and, to set it, 0 or 1\n"},
        {"flag 5 2", "flag takes a flag number 0..999 and, to set it, 0 or 1\n"},
        {"flag 5 1 1", "flag takes a flag number 0..999 and, to set it, 0 or 1\n"},
        {"carry three", "carry takes an object number\n"},
        {"carry 3", "object 3 is carried already\n"},
        {"drop 1", "object 1 is always carried\n"},
        {"drop 7", "object 7 is not carried\n"},
        {"  FLAG   70  ", "flag 70 is 1\n"},
        {"look", "unknown command 'look' (help lists the commands)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Console(c.command), c.output) << c.command;
    // Compared after all the rows, so a refused `scene` command that had still replaced the yard
    // would show here.
    EXPECT_EQ(app->currentScene, yard);
    EXPECT_NE(Console("help").find("reload "), std::string::npos);

    // Kept for last because it leaves the yard, which the rows and the pointer check above need.
    ASSERT_EQ(Console("scene 10800"), "scene 10800\n");
    EXPECT_EQ(Console("zones"), "scene 10800 is a video scene: it has no zones\n");
}
