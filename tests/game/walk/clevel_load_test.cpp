// CLevel::Load: a level is an entry of the scene package, read through the game
// globals' level slot, which is given back afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "epk/builder.h"
#include "game/globals.h"
#include "game/walk/clevel.h"
#include "game/walk/level_fixture.h"
#include "support/temp_dir.h"
#include "qecore/qecore.h"

namespace {

// Each load is checked for its result and for what it leaves behind, both in the level object and
// in the shared globals slot, which must be empty after failures as well.
TEST(CLevelLoadFromPackage, ReadsTheEntryAndReleasesTheSlot)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "SCENE");
    const std::string level = LevelSource("NbDest 1\nExit 90 480 45 \"FirstSpawn.krv\" 1 0 1",
                                          "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 200 100 1 1 0 0");
    // Only the first four bytes differ from the good level, so this entry is found in the package
    // but refused for its content.
    const std::string notLevel = "krvl" + level.substr(4);
    PackageBuilder builder;
    ASSERT_EQ(PackageBuildBegin(&builder, (dir / "SCENE/Demo_Scenes.epk").c_str(), 0), 0);
    ASSERT_EQ(PackageBuildAdd(&builder, "10100.krv", level.data(), uint32_t(level.size()), 1, 0), 0);
    ASSERT_EQ(PackageBuildAdd(&builder, "10200.krv", notLevel.data(), uint32_t(notLevel.size()), 0, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);

    QeCore::Create();
    std::wstring base;
    // The cast through uint8_t keeps a path byte above 127 from turning into a negative character.
    for (char c : dir.Path() + "/")
        base += wchar_t(uint8_t(c));
    QeCore::Instance()->SetBasePath(base.c_str());
    Globals* globals = Globals::Instance();
    ASSERT_NE(globals, nullptr);
    globals->MountPackage(0);

    struct Case {
        const wchar_t* name;
        bool loads;
    } cases[] = {
        {L"10100.krv", true},
        {L"10200.krv", false},
        {L"10300.krv", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        // A new object for each case keeps the first level's two waypoints and file name from
        // hiding what a failed load leaves.
        CLevel walkArea(nullptr);
        EXPECT_EQ(walkArea.Load(c.name), c.loads);
        EXPECT_EQ(walkArea.waypointCount, c.loads ? 2u : 0u);
        EXPECT_EQ(walkArea.fileName, c.loads ? std::wstring(c.name) : std::wstring());
        EXPECT_EQ(globals->packages[GLOBALS_SLOT_LEVEL].data, nullptr) << "the entry is given back";
    }

    // Torn down in the reverse of the order in which they were created.
    Globals::Destroy();
    QeCore::Destroy();
}

} // namespace
