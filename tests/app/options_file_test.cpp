// The options file the options screen leaves is the one the renderer turns the
// display by at the next start.
#include <gtest/gtest.h>

#include "app/gameapplication.h"
#include "game/globals.h"
#include "game/sound.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "support/temp_dir.h"

namespace {

class OptionsFileTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_FALSE(dir.Path().empty());
        launch.appDirectory = dir.Path() + "/";
        QeCore::Create();
        application = new GameApplication(launch);
    }
    void TearDown() override
    {
        application->GameExit();
        delete application->renderer;
        delete application;
    }

    // The rotation a renderer configures when the game starts on the directory.
    int32_t RotationAtStart()
    {
        QeRendererKit next(launch);
        KitConfig config;
        next.OnConfigure(config);
        return config.rotation;
    }

    std::string Text() const { return dir.Read("Options.ini"); }

    TempDir dir;
    KitLaunchConfig launch;
    GameApplication* application = nullptr;
};

} // namespace

TEST_F(OptionsFileTest, LeftHandedPlayTurnsTheDisplayAtTheNextStart)
{
    dir.Write("Options.ini", "LeftWriter = 0\r\n; an old note that is longer\r\n");
    ASSERT_EQ(RotationAtStart(), 1);
    application->ReadOptions();
    EXPECT_FALSE(application->leftHanded);

    application->leftHanded = true;
    ASSERT_TRUE(application->WriteOptions());
    EXPECT_EQ(Text(), "SoundVolume = 64\r\nMusicVolume = 64\r\nLeftWriter = 1\r\n");
    EXPECT_EQ(RotationAtStart(), 3);

    application->leftHanded = false;
    ASSERT_TRUE(application->WriteOptions());
    EXPECT_EQ(RotationAtStart(), 1);
    application->ReadOptions();
    EXPECT_FALSE(application->leftHanded);
}
