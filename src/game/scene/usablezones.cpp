// The player's marks: where a tap would make something react now (usablezones.h).
#include "game/scene/usablezones.h"

#include "game/globals.h"
#include "game/scene/overlay.h"
#include "game/scene/scenegame.h"
#include "game/walk/clevel.h"
#include "kit/surface.h"

namespace {

// A mark: a disc of the mark's colour on a darker ring, so that it shows on
// any picture. Colours are 0x00BBGGRR.
constexpr uint32_t kZoneMarkColor = 0x0080FFFF;   // pale yellow
constexpr uint32_t kRingColor = 0x00000000;
constexpr uint32_t kRingOpacity = 160;
constexpr int32_t kRingRadius = 5;
constexpr int32_t kDiscRadius = 3;

// Zones a tap makes react (in a scene without a level, Exit zones too).
bool AnswersTaps(int32_t type, bool hasLevel)
{
    switch (type) {
    case ZONE_OBJECT:
    case ZONE_VIDEO:
    case ZONE_SOUND:
    case ZONE_DIALOG: return true;
    case ZONE_EXIT: return !hasLevel;
    default: return false;
    }
}

bool OnScreen(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

} // namespace

std::vector<UsableMark> ListUsableZones(const SceneGame& scene, int32_t width, int32_t height, float worldScale)
{
    std::vector<UsableMark> marks;
    const Globals* globals = Globals::Instance();
    if (!globals || !scene.TapsReachZones())
        return marks;
    for (const zone_t* zone = scene.zones; zone; zone = zone->next) {
        int32_t x1, y1, x2, y2;
        // An automatic zone (all four sides -1) lies off the screen.
        if (!AnswersTaps(zone->type, scene.hasLevel) || !ZoneScreenRect(*zone, width, height, &x1, &y1, &x2, &y2) ||
            !globals->TestStates(zone->condition))
            continue;
        marks.push_back(UsableMark{x1 + (x2 - x1) / 2, y1 + (y2 - y1) / 2, false});
    }
    if (scene.hasLevel && scene.LevelExitsWork()) {
        const CLevel& level = *scene.level;
        for (uint32_t i = 0; i < level.exitCount && i < kLevelMaxExits; ++i) {
            const LevelExit& exit = level.exits[i];
            const int32_t x = LevelToScreen(exit.x, worldScale), y = LevelToScreen(exit.y, worldScale);
            if (globals->TestState(exit.condition) && LevelExitScene(exit) != 0 && OnScreen(x, y, width, height))
                marks.push_back(UsableMark{x, y, true});
        }
    }
    return marks;
}

void DrawUsableZones(KitSurface* target, const SceneGame& scene, float worldScale)
{
    if (!target || !target->pixels)
        return;
    for (const UsableMark& mark : ListUsableZones(scene, target->width, target->height, worldScale)) {
        SurfaceDrawEllipse(target, mark.x - kRingRadius, mark.y - kRingRadius, kRingRadius, kRingRadius, kRingColor,
                           KIT_BLT_OPACITY, kRingOpacity);
        SurfaceDrawEllipse(target, mark.x - kDiscRadius, mark.y - kDiscRadius, kDiscRadius, kDiscRadius,
                           mark.levelExit ? kOverlayExitColor : kZoneMarkColor);
    }
}
