// GameApplication in the test's own process: the options it reads at start-up,
// and the order in which its exit releases the game's singletons after a run
// of the demo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/gameapplication.h"
#include "game/sound.h"
#include "kit/main.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct OptionsCase {
    const char* name;
    const char* file;          // Options.ini; null: none
    int32_t effectsVolume;
    int32_t musicVolume;
    bool leftHanded;
};

const OptionsCase kOptionsCases[] = {
    {"no file", nullptr, 64, 64, false},
    {"as the game writes it", "SoundVolume = 10\r\nMusicVolume = 20\r\nLeftWriter = 0\r\n", 10, 20, false},
    {"keys in any case", "soundvolume=5\nMUSICVOLUME=6\nleftwriter=1\n", 5, 6, true},
    {"only exactly 0 is right-handed", "LeftWriter = 00\n", 64, 64, true},
    {"a word is left-handed", "LeftWriter = false\n", 64, 64, true},
    {"volumes clamped", "SoundVolume = -5\nMusicVolume = 100\n", 0, 64, false},
    // Read as the C library reads a decimal: a sign, then the digits up to the
    // first other character.
    {"a sign and a fraction", "SoundVolume = +40\r\nMusicVolume = 40.5\r\n", 40, 40, false},
    {"a unit after the digits", "SoundVolume = 40dB\r\nMusicVolume = -3 dB\r\n", 40, 0, false},
    {"no digits", "SoundVolume = loud\r\nMusicVolume = dB40\r\n", 0, 0, false},
    {"digits beyond 32 bits clamp", "SoundVolume = 99999999999\r\nMusicVolume = -99999999999\r\n", 64, 0,
     false},
    // Without a LeftWriter pair the hand stays as it was.
    {"no LeftWriter keeps a left hand", "SoundVolume = 3\r\n", 3, 64, true},
    {"no file keeps a left hand", nullptr, 64, 64, true},
    {"unknown keys ignored", "Volume = 3\n; SoundVolume = 1\nMusicVolume = 7\n", 64, 7, false},
};

} // namespace

TEST(GameApplicationTest, ReadOptionsTakesTheVolumesAndTheHandFromTheOptionsFile)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (const OptionsCase& c : kOptionsCases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.file)
            dir.Write("Options.ini", c.file);
        KitLaunchConfig launch;
        launch.appDirectory = dir.Path() + "/";
        QeCore::Create();
        GameApplication* app = new GameApplication(launch);
        // A file that names the hand sets it either way; others leave it.
        const bool namesHand = c.file && strcasestr(c.file, "leftwriter") != nullptr;
        app->leftHanded = namesHand ? !c.leftHanded : c.leftHanded;
        app->rebootMessage = true;
        app->ReadOptions();
        QeSound* sound = QeSound::Instance();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->effectsVolume, c.effectsVolume);
        EXPECT_EQ(sound->musicVolume, c.musicVolume);
        EXPECT_EQ(app->leftHanded, c.leftHanded);
        EXPECT_FALSE(app->rebootMessage);
        // What the exit and the kit's entry point do after a run.
        app->GameExit();
        delete app->renderer;
        delete app;
    }
}

namespace {

std::vector<std::string> g_destroyed;

KitApplication* ObservedFactory(KitLaunchConfig& config)
{
    QeCore::Create();
    GameApplication* app = new GameApplication(config);
    app->onSingletonDestroyed = [](const char* name) {
        g_destroyed.push_back(name);
        // The core goes last: everything before it still has it.
        EXPECT_EQ(QeCore::Instance() == nullptr, std::string(name) == "QeCore") << name;
    };
    KitApplication* kit = app->GameRun();
    delete app;
    return kit;
}

} // namespace

TEST(GameApplicationTest, ExitReleasesTheSingletonsInOrderAfterTheMenusExit)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    TempDir dir;
    fs::copy(std::string(K2_DEMO_DIR), dir / "data", fs::copy_options::recursive);
    // Through the intro to the menu, then Exit.
    dir.Write("script.txt", "wait 1046\ndown 150 200\nwait 1\nup 150 200\nwait 100\n");
    std::string data = dir / "data", script = dir / "script.txt";
    std::vector<std::string> args = {"korvane2", "--data", data, "--headless", "--script", script,
                                     "--frames", "5000"};
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    g_destroyed.clear();
    EXPECT_EQ(KitMain(int(argv.size()), argv.data(), ObservedFactory), 0);
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"Notebook", "Inventory", "DivineEye", "QeSound", "Globals",
                                                     "QeCore"}));
    EXPECT_EQ(QeCore::Instance(), nullptr);
    EXPECT_EQ(QeGetGameListener(), nullptr);
}
