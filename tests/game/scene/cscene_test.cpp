// CreateScene on a scene package of its own: the description's name, the
// SceneType table, and what the built scene continues to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/cscene.h"
#include "game/sound.h"
#include "game/scene/scenegame.h"
#include "support/temp_dir.h"
#include "qecore/qecore.h"

namespace {

struct Description {
    const char* name;
    std::string text;
};

// Descriptions stored under the names "%5u.ini" gives (and some it does not).
const Description kDescriptions[] = {
    {"    7.ini", "SceneType=0\r\nSetStates=5\r\n"},
    {"123456.ini", "SceneType = 4\r\nMusic=m.wav\r\n"},
    {"   12.ini", "; the intro\r\nscenetype = 2\r\nNext = 90500\r\n"},
    {"   13.ini", "Music=m_island.wav\r\nSceneType=0\r\n"},
    {"   14.ini", "SceneType=3\r\n"},
    {"   15.ini", "SceneType=1\r\n"},
    {"   16.ini", "SCENETYPE=17\r\n"},
    {"   17.ini", "SceneType=x\r\n"},
    {"   18.ini", "SceneType\r\nDialog=4\r\n"},
    {"   19.ini", ""},
    {"   20.ini", "; nothing but comments\r\n# and blanks\r\n\r\n"},
    {"00021.ini", "SceneType=0\r\n"},
    {"   22.ini", "SceneType=-1\r\n"},
    {"   23.ini", "SceneType=0 \r\n=orphan value\r\nSetStates=6"},
    {"   24.ini", "# a comment first\r\n\r\n  sceneTYPE=\"4\" ; quoted\r\n"},
};

class CreateSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.MakeDir("SCENE");
        PackageBuilder builder;
        ASSERT_EQ(PackageBuildBegin(&builder, (dir / "SCENE/Demo_Scenes.epk").c_str(), 0), 0);
        for (const Description& d : kDescriptions)
            ASSERT_EQ(PackageBuildAdd(&builder, d.name, d.text.data(), uint32_t(d.text.size()), PACKAGE_STORE, 0), 0);
        ASSERT_EQ(PackageBuildFinish(&builder), 0);

        QeCore::Create();
        std::string base = dir.Path() + "/";
        QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
        Globals::Instance()->MountPackage(GLOBALS_SLOT_SCENE);
    }
    // Every scene's construction reaches the inventory and the sound object.
    void TearDown() override
    {
        Inventory::Destroy();
        QeSound::Destroy();
        Globals::Destroy();
        QeCore::Destroy();
    }

    TempDir dir;
};

TEST_F(CreateSceneTest, TheSceneTypeTable)
{
    struct Case {
        uint32_t scene;
        bool game;              // a SceneGame was built
        bool interfaceEnabled;  // for game scenes
        int32_t kind;           // GetSceneType
        int32_t lastType;       // lastCreatedSceneType
    };
    const Case cases[] = {
        {7, true, true, 0, 0},          // "    7.ini": padded with spaces to five characters
        {123456, true, false, 0, 4},    // six digits, no padding; SceneType 4 reports kind 0
        {12, false, false, 2, 2},       // SceneType 2 in lower case after a comment: a video scene
        {24, true, false, 0, 4},        // a comment first, the key in any case, a quoted value
        {13, false, false, -1, -1},     // a first key other than SceneType
        {14, false, false, -1, -1},     // SceneType 3 names no class
        {15, false, false, -1, -1},
        {16, false, false, -1, -1},
        {17, true, true, 0, 0},         // not a clean number: 0
        {18, true, true, 0, 0},         // no '=': an empty value, 0
        {19, false, false, -1, -1},     // an empty description
        {20, false, false, -1, -1},     // no entry at all
        {21, false, false, -1, -1},     // only "00021.ini" exists, which is not scene 21's name
        {22, false, false, -1, -1},
        {99, false, false, -1, -1},     // no description
    };
    for (const Case& c : cases) {
        lastCreatedSceneType = 55;
        KitIniReader reader;
        CScene* scene = CreateScene(c.scene, &reader, nullptr, nullptr);
        ASSERT_NE(scene, nullptr) << c.scene;
        SceneGame* game = dynamic_cast<SceneGame*>(scene);
        EXPECT_EQ(game != nullptr, c.game) << c.scene;
        if (game) {
            EXPECT_EQ(game->interfaceEnabled, c.interfaceEnabled) << c.scene;
            EXPECT_EQ(game->sceneNumber, c.scene);
            EXPECT_EQ(game->nextScene, c.scene);
        }
        EXPECT_EQ(scene->GetSceneType(), c.kind) << c.scene;
        EXPECT_EQ(SceneKind(scene), c.kind) << c.scene;
        EXPECT_EQ(lastCreatedSceneType, c.lastType) << c.scene;
        EXPECT_EQ(scene->stage, 0);
        EXPECT_FALSE(scene->finished);
        if (!game) {
            EXPECT_EQ(scene->GetLevel(), nullptr);
        }
        // The factory closes the reader it was given and gives the entry back.
        EXPECT_FALSE(reader.open) << c.scene;
        EXPECT_EQ(Globals::Instance()->packages[GLOBALS_SLOT_SCENE].data, nullptr) << c.scene;
        QeDelete(scene);
    }
    EXPECT_EQ(SceneKind(nullptr), -1);
}

TEST_F(CreateSceneTest, TheSceneReadsOnAfterTheSceneTypeEntry)
{
    // The game scene reads the rest of its description while it is built.
    struct Case {
        uint32_t scene;
        int32_t flag;
    } cases[] = {{7, 5}, {23, 6}};  // 23: the pair without a key is skipped
    for (const Case& c : cases) {
        Globals::Instance()->ResetStates();
        KitIniReader reader;
        CScene* scene = CreateScene(c.scene, &reader, nullptr, nullptr);
        SceneGame* game = dynamic_cast<SceneGame*>(scene);
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(Globals::Instance()->TestState(c.flag)) << c.scene;
        char key[512], value[512];
        EXPECT_FALSE(IniReadPair(&game->gameDescription, key, sizeof key, value, sizeof value));
        QeDelete(scene);
    }
}

TEST_F(CreateSceneTest, EveryConstructionClosesTheInventoryBar)
{
    for (uint32_t number : {7u, 99u}) {
        Inventory::Instance()->Toggle();
        ASSERT_FALSE(Inventory::Instance()->IsClosed());
        KitIniReader reader;
        CScene* scene = CreateScene(number, &reader, nullptr, nullptr);
        EXPECT_TRUE(Inventory::Instance()->IsClosed()) << number;
        QeDelete(scene);
    }
}

TEST_F(CreateSceneTest, WithoutAScenePackageEverySceneIsEmpty)
{
    Globals::Destroy();
    QeCore::Instance()->SetBasePath(L"/no/such/directory/");
    Globals::Instance()->MountPackage(GLOBALS_SLOT_SCENE);
    KitIniReader reader;
    CScene* scene = CreateScene(7, &reader, nullptr, nullptr);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(SceneKind(scene), -1);
    QeDelete(scene);
}

TEST(CScene, TheEmptySceneKeepsACopyOfItsReader)
{
    const std::string text = "A=1\r\nB=2\r\n";
    KitIniReader reader;
    ASSERT_EQ(IniOpenMemory(&reader, text.data(), text.size()), 0);
    char key[16], value[16];
    ASSERT_TRUE(IniReadPair(&reader, key, sizeof key, value, sizeof value));
    CScene scene(&reader);
    IniClose(&reader);
    ASSERT_TRUE(IniReadPair(&scene.description, key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "B");
    EXPECT_EQ(scene.clipRect.right, 320);
    EXPECT_EQ(scene.clipRect.bottom, 240);
    Inventory::Destroy();
    QeSound::Destroy();
}

} // namespace
