// Fuzz target: a game scene built from any description bytes, then run for a
// few frames with presses, moves and releases on each of its zones.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "epk/builder.h"
#include "fuzz_check.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "kit/display.h"
#include "kit/ini.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// Scene 10000 has a walk area: two connected waypoints and two exits.
const char kLevel[] =
    "KRVL\nBackground \"b\"\n"
    "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
    "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n"
    "NbDest 2\nExit 100 100 80 \"10020.krv\" 1 0 30\nExit 100 100 80 \"0.krv\" 1 0 1\n"
    "NbWaypoints 2\nWP 100 100 0 1 1 0\nWP 700 500 1 1 0 0\n";

struct World {
    KitLaunchConfig launch;
    QeRendererKit* renderer;
    KitDisplay display;
    std::string dir;   // the scene package's data directory, removed at exit
    ~World()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
    World()
    {
        QeCore::Create();
        std::string pattern = (std::filesystem::temp_directory_path() / "k2-fuzz-scenegame-XXXXXX").string();
        if (const char* made = mkdtemp(&pattern[0])) {
            dir = made;
            std::string base = dir + "/";
            std::string scenes = base + "SCENE";
            mkdir(scenes.c_str(), 0700);
            PackageBuilder builder;
            if (PackageBuildBegin(&builder, (scenes + "/Demo_Scenes.epk").c_str(), 0) == 0 &&
                PackageBuildAdd(&builder, "10000.krv", kLevel, sizeof kLevel - 1, 0, 0) == 0)
                PackageBuildFinish(&builder);
            QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
            Globals::Instance()->MountPackage(0);
        }
        renderer = new QeRendererKit(launch);
        SurfaceCreate(&display.backBuffer, 320, 240);
        renderer->display = &display;
    }
};

void Pen(World& world, SceneGame* scene, uint32_t x, uint32_t y)
{
    world.renderer->penX = int32_t(x);
    world.renderer->penY = int32_t(y);
    scene->OnPenDown();
    scene->OnPenMove();
    scene->OnPenUp();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    static World world;
    if (size < 1 || size > (1u << 16))
        return 0;
    Globals::Instance()->ResetStates();
    Inventory::Instance()->Reset();
    Notebook::Instance()->Clear();
    DivineEye::Instance()->Reset();

    // The first byte chooses the interface and the walk area (scene 10000 has
    // one); the rest is the description after its SceneType entry.
    KitIniReader reader;
    IniOpenMemory(&reader, data + 1, size - 1);
    SceneGame* scene =
        QE_NEW(SceneGame)((data[0] & 2) ? 10001 : 10000, &reader, world.renderer, nullptr, (data[0] & 1) == 0);
    IniClose(&reader);
    if (!scene)
        return 0;
    for (int frame = 0; frame < 3; ++frame) {
        scene->Update();
        scene->Draw();
    }
    Inventory::Instance()->Toggle();
    Pen(world, scene, 100, 10);   // an object slot of the open bar: starts a drag
    for (zone_t* z = scene->zones; z; z = z->next) {
        Pen(world, scene, z->x1, z->y1);
        Pen(world, scene, z->x2, z->y2);
        scene->ActivatePendingTap(int32_t(z->x1), int32_t(z->y1));
        scene->ActivatePendingTap(40, 40); // on the level's exits
    }
    scene->RunAutomaticZones();
    scene->Update();
    scene->Draw();
    QeDelete(static_cast<CScene*>(scene));
    return 0;
}
