// Fuzz target: a game scene built from any description bytes, then run for a
// few frames with presses, moves and releases on each of its zones.
#include <cstddef>
#include <cstdint>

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

struct World {
    KitLaunchConfig launch;
    QeRendererKit* renderer;
    KitDisplay display;
    World()
    {
        QeCore::Create();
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
    static World world;
    if (size < 1 || size > (1u << 16))
        return 0;
    Globals::Instance()->ResetStates();
    Inventory::Instance()->Reset();
    Notebook::Instance()->Clear();
    DivineEye::Instance()->Reset();

    // The first byte chooses the interface; the rest is the description after
    // its SceneType entry.
    KitIniReader reader;
    IniOpenMemory(&reader, data + 1, size - 1);
    SceneGame* scene = QE_NEW(SceneGame)(10000 + data[0], &reader, world.renderer, nullptr, (data[0] & 1) == 0);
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
    }
    scene->RunAutomaticZones();
    scene->Update();
    scene->Draw();
    QeDelete(static_cast<CScene*>(scene));
    return 0;
}
