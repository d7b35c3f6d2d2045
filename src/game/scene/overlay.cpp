#include "game/scene/overlay.h"

#include <cstdio>
#include <string>

#include "game/scene/scenegame.h"
#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "game/walk/walk_numbers.h"
#include "kit/font.h"
#include "kit/surface.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kGrey = 0x00A0A0A0;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kYellow = 0x0000FFFF;
constexpr uint32_t kRed = 0x000000FF;
// Opacity of the boxes behind labels and of the exit circles.
constexpr uint32_t kLabelShade = 160;
constexpr uint32_t kExitShade = 80;

// Labels already placed this frame, so that a label that would cover another
// (zones sharing a corner) moves down below it.
struct LabelBoxes {
    static constexpr int kMax = 128;
    KitRect boxes[kMax];
    int count = 0;

    bool Overlaps(const KitRect& box) const
    {
        for (int i = 0; i < count; ++i) {
            const KitRect& other = boxes[i];
            if (box.left < other.right && other.left < box.right && box.top < other.bottom && other.top < box.bottom)
                return true;
        }
        return false;
    }
};

// Text in the debug font, in colour, on a dark box one pixel larger all round,
// kept inside the target. With boxes, moved down past the labels placed before.
void Label(KitSurface* target, int32_t x, int32_t y, const char* text, uint32_t color, LabelBoxes* boxes = nullptr)
{
    const KitSurface* font = KitDebugFont();
    const int32_t width = SurfaceTextWidth(font, text);
    if (width <= 0)
        return;
    const int32_t step = font->height + 2;
    if (x > target->width - width - 1)
        x = target->width - width - 1;
    if (x < 1)
        x = 1;
    if (y > target->height - font->height - 1)
        y = target->height - font->height - 1;
    if (y < 1)
        y = 1;
    KitRect box = {x - 1, y - 1, x + width + 1, y + font->height + 1};
    if (boxes) {
        for (int tries = 0; tries < boxes->count && boxes->Overlaps(box); ++tries) {
            box.top += step;
            box.bottom += step;
        }
        if (boxes->count < LabelBoxes::kMax)
            boxes->boxes[boxes->count++] = box;
    }
    SurfaceFillRect(target, &box, kBlack, KIT_BLT_OPACITY, kLabelShade);
    SurfaceDrawText(target, font, box.left + 1, box.top + 1, text, KIT_BLT_COLORKEY | KIT_BLT_PAINT, color);
}

void Outline(KitSurface* target, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color)
{
    SurfaceDrawLine(target, x1, y1, x2, y1, color);
    SurfaceDrawLine(target, x1, y2, x2, y2, color);
    SurfaceDrawLine(target, x1, y1, x1, y2, color);
    SurfaceDrawLine(target, x2, y1, x2, y2, color);
}

// A cross of two diagonals, on a black one a pixel wider so it shows on any picture.
void Cross(KitSurface* target, int32_t x, int32_t y, int32_t size, uint32_t color)
{
    for (int32_t d = -1; d <= 1; d += 2) {
        SurfaceDrawLine(target, x - size + d, y - size, x + size + d, y + size, kBlack);
        SurfaceDrawLine(target, x - size + d, y + size, x + size + d, y - size, kBlack);
    }
    SurfaceDrawLine(target, x - size, y - size, x + size, y + size, color);
    SurfaceDrawLine(target, x - size, y + size, x + size, y - size, color);
}

void DrawZones(KitSurface* target, const SceneGame& scene, LabelBoxes* boxes)
{
    std::string automatic;
    for (const zone_t* zone = scene.zones; zone; zone = zone->next) {
        char name[24];
        snprintf(name, sizeof(name), "%c%u", OverlayZoneLetter(zone->type), zone->id);
        const uint32_t color = OverlayZoneColor(zone->type);
        if (ZoneIsAutomatic(*zone)) {
            automatic += automatic.empty() ? "AUTO " : " ";
            automatic += name;
            continue;
        }
        // A side of -1 (or any side past the screen) is drawn at the screen's
        // edge; the rectangle is the one taps are compared with.
        int32_t x1, y1, x2, y2;
        ZoneScreenRect(*zone, target->width, target->height, &x1, &y1, &x2, &y2);
        Outline(target, x1, y1, x2, y2, color);
        Label(target, x1 + 2, y1 + 2, name, color, boxes);
    }
    if (!automatic.empty())
        Label(target, 2, target->height - KitDebugFont()->height - 2, automatic.c_str(), kWhite);
}

void DrawWalkGraph(KitSurface* target, const CLevel& level, float worldScale)
{
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        const LevelWaypoint& from = level.waypoints[i];
        for (uint32_t n = 0; n < from.neighbourCount && n < kLevelMaxNeighbours; ++n) {
            const uint32_t j = from.neighbours[n];
            if (j >= level.waypointCount)
                continue;
            const LevelWaypoint& to = level.waypoints[j];
            SurfaceDrawLine(target, LevelToScreen(from.x, worldScale), LevelToScreen(from.y, worldScale),
                            LevelToScreen(to.x, worldScale), LevelToScreen(to.y, worldScale), kGrey);
        }
    }
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        const int32_t x = LevelToScreen(level.waypoints[i].x, worldScale);
        const int32_t y = LevelToScreen(level.waypoints[i].y, worldScale);
        SurfaceDrawEllipse(target, x - 1, y - 1, 1, 1, kWhite);
        char index[12];
        snprintf(index, sizeof(index), "%u", i);
        Label(target, x + 3, y - 2, index, kGrey);
    }
}

void DrawExits(KitSurface* target, const CLevel& level, float worldScale, LabelBoxes* boxes)
{
    for (uint32_t i = 0; i < level.exitCount; ++i) {
        const LevelExit& exit = level.exits[i];
        const int32_t x = LevelToScreen(exit.x, worldScale), y = LevelToScreen(exit.y, worldScale);
        int32_t radius = LevelToScreen(exit.radius, worldScale);
        if (radius < 1)
            radius = 1;
        SurfaceDrawEllipse(target, x - radius, y - radius, radius, radius, kOverlayExitColor, KIT_BLT_OPACITY,
                           kExitShade);
        SurfaceDrawEllipse(target, x - 1, y - 1, 1, 1, kOverlayExitColor);
        std::string text = exit.targetCopy;
        if (exit.condition != 0)
            text += " if " + std::to_string(exit.condition);
        Label(target, x - SurfaceTextWidth(KitDebugFont(), text.c_str()) / 2, y + 3, text.c_str(), kOverlayExitColor,
              boxes);
    }
}

void DrawHeroineRoute(KitSurface* target, const Heroine& heroine, float worldScale)
{
    int32_t x = LevelToScreen(heroine.heroinePos[0], worldScale);
    int32_t y = LevelToScreen(heroine.heroinePos[1], worldScale);
    if (heroine.walking) {
        // The route is a non-owning list of the level's waypoints; its first entry
        // is the one she walks to.
        for (const QeListNode* node = heroine.walkPath.Head(); node; node = node->next) {
            const LevelWaypoint* waypoint = static_cast<const LevelWaypoint*>(node->item);
            if (!waypoint)
                continue;
            const int32_t nx = LevelToScreen(waypoint->x, worldScale), ny = LevelToScreen(waypoint->y, worldScale);
            SurfaceDrawLine(target, x, y, nx, ny, kYellow);
            x = nx;
            y = ny;
        }
        SurfaceDrawEllipse(target, x - 2, y - 2, 2, 2, kYellow);
    }
    const int32_t hx = LevelToScreen(heroine.heroinePos[0], worldScale);
    const int32_t hy = LevelToScreen(heroine.heroinePos[1], worldScale);
    SurfaceDrawEllipse(target, hx - 3, hy - 3, 3, 3, kWhite);
    SurfaceDrawEllipse(target, hx - 1, hy - 1, 1, 1, kBlack);
}

} // namespace

int32_t LevelToScreen(float levelValue, float worldScale)
{
    return IntOf(worldScale > 0.0f ? levelValue / worldScale : levelValue);
}

bool ZoneScreenRect(const zone_t& zone, int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                    int32_t* y2)
{
    auto clampSide = [](uint32_t side, int32_t limit) { return side > uint32_t(limit) ? limit : int32_t(side); };
    *x1 = clampSide(zone.x1, width - 1);
    *y1 = clampSide(zone.y1, height - 1);
    *x2 = clampSide(zone.x2, width - 1);
    *y2 = clampSide(zone.y2, height - 1);
    return zone.x1 < uint32_t(width) && zone.y1 < uint32_t(height) && zone.x1 <= zone.x2 && zone.y1 <= zone.y2;
}

uint32_t OverlayZoneColor(int32_t type)
{
    switch (type) {
    case ZONE_EXIT: return 0x0000FF00;      // green
    case ZONE_OBJECT: return 0x0000FFFF;    // yellow
    case ZONE_VIDEO: return 0x00FF00FF;     // magenta
    case ZONE_SOUND: return 0x00FFFF00;     // cyan
    case ZONE_DIALOG: return 0x000090FF;    // orange
    case ZONE_DROP: return 0x00FF8040;      // blue
    case ZONE_REMOVEOBJ: return 0x004040FF; // red
    default: return kGrey;
    }
}

char OverlayZoneLetter(int32_t type)
{
    switch (type) {
    case ZONE_EXIT: return 'E';
    case ZONE_OBJECT: return 'O';
    case ZONE_VIDEO: return 'V';
    case ZONE_SOUND: return 'S';
    case ZONE_DIALOG: return 'D';
    case ZONE_DROP: return 'P';
    case ZONE_REMOVEOBJ: return 'R';
    default: return '?';
    }
}

void DrawSceneOverlay(KitSurface* target, const SceneGame& scene, const Heroine* heroine, int32_t tapX,
                      int32_t tapY)
{
    if (!target || !target->pixels)
        return;
    const float worldScale = heroine ? heroine->worldScale : 800.0f / float(target->width);
    // Exit and zone labels move apart; waypoint indices stay on their waypoints.
    LabelBoxes boxes;
    if (scene.hasLevel && scene.level) {
        DrawWalkGraph(target, *scene.level, worldScale);
        DrawExits(target, *scene.level, worldScale, &boxes);
    }
    DrawZones(target, scene, &boxes);
    if (heroine && scene.hasLevel && scene.level)
        DrawHeroineRoute(target, *heroine, worldScale);
    if (tapX >= 0 && tapY >= 0)
        Cross(target, tapX, tapY, 4, kRed);
}
