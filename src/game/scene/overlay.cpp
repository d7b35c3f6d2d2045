/*
 * Turns a scene, its level and the heroine into an OverlayView in screen pixels, then paints that
 * view or prints it. ComputeSceneOverlay is the one place that reads the game's data;
 * DrawSceneOverlay and SceneOverlayText both begin by calling it and work from its result.
 * Painting goes from back to front: walk graph, exits, zones, heroine, tap, so later marks cover
 * earlier ones. Exits and zones share one LabelBoxes per frame; exits place their labels first and
 * zone labels give way to them. Nothing is kept from one call to the next.
 */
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

// Colours are 0x00BBGGRR, with red in the low byte: 0x0000FFFF is red plus green, hence yellow.
constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kGrey = 0x00A0A0A0;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kYellow = 0x0000FFFF;
constexpr uint32_t kRed = 0x000000FF;
// Opacity of the boxes behind labels and of the exit circles.
constexpr uint32_t kLabelShade = 160;
constexpr uint32_t kExitShade = 80;
// The screen the text view is made for.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;

// Labels already placed this frame, so that a label that would cover another
// (zones sharing a corner) moves down below it.
struct LabelBoxes {
    // Labels past this many are still drawn but no longer recorded, so later ones may land on
    // them.
    static constexpr int kMax = 128;
    KitRect boxes[kMax];
    // Only the first count entries of boxes hold a placed label; the others must not be read.
    int count = 0;

    bool Overlaps(const KitRect& box) const
    {
        for (int i = 0; i < count; ++i) {
            const KitRect& other = boxes[i];
            // Right and bottom are exclusive, so boxes that merely touch do not overlap: a box
            // ending at 50 leaves room for one starting at 50.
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
    // Empty text leaves neither a box on the picture nor an entry in boxes.
    if (width <= 0)
        return;
    // The exact height of a label's box (font height plus one pixel above and below), so one step
    // puts a label flush under another at the same height.
    const int32_t step = font->height + 2;
    // The right and bottom limits come before the left and top ones, so text too wide for the
    // target keeps its beginning visible. On a 320 pixel target, 60 pixel text starts at 259 at
    // most and its box ends at 320.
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
        // Runs after the limits above and takes at most count steps, so the search ends however
        // crowded the spot is.
        for (int tries = 0; tries < boxes->count && boxes->Overlaps(box); ++tries) {
            box.top += step;
            box.bottom += step;
        }
        if (boxes->count < LabelBoxes::kMax)
            boxes->boxes[boxes->count++] = box;
    }
    SurfaceFillRect(target, &box, kBlack, KIT_BLT_OPACITY, kLabelShade);
    // Placed from box, not from x and y, which no longer match once the box has moved down.
    SurfaceDrawText(target, font, box.left + 1, box.top + 1, text, KIT_BLT_COLORKEY | KIT_BLT_PAINT, color);
}

// Both corners belong to the rectangle, as ZoneScreenRect gives them: a zone filling a 320 x 240
// screen runs from 0,0 to 319,239.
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
    // d takes -1 and 1, putting black diagonals one pixel left and right of the coloured ones,
    // which are drawn last to stay on top.
    for (int32_t d = -1; d <= 1; d += 2) {
        SurfaceDrawLine(target, x - size + d, y - size, x + size + d, y + size, kBlack);
        SurfaceDrawLine(target, x - size + d, y + size, x + size + d, y - size, kBlack);
    }
    SurfaceDrawLine(target, x - size, y - size, x + size, y + size, color);
    SurfaceDrawLine(target, x - size, y + size, x + size, y - size, color);
}

void DrawZones(KitSurface* target, const OverlayView& view, LabelBoxes* boxes)
{
    // Zones without a place on screen gather in a single line, such as "AUTO V12 S40".
    std::string automatic;
    for (const OverlayZone& zone : view.zones) {
        if (zone.automatic) {
            automatic += automatic.empty() ? "AUTO " : " ";
            automatic += zone.name;
            continue;
        }
        const uint32_t color = OverlayZoneColor(zone.type);
        Outline(target, zone.x1, zone.y1, zone.x2, zone.y2, color);
        // The offset of 2, less the box's margin of 1, keeps the label just inside the outline
        // instead of over it.
        Label(target, zone.x1 + 2, zone.y1 + 2, zone.name.c_str(), color, boxes);
    }
    // Passed without boxes, so this line stays at the bottom edge whatever labels were placed
    // there.
    if (!automatic.empty())
        Label(target, 2, target->height - KitDebugFont()->height - 2, automatic.c_str(), kWhite);
}

void DrawWalkGraph(KitSurface* target, const OverlayView& view)
{
    // Edges go first so that the dots and indices lie over them. Indexing by j relies on
    // ComputeSceneOverlay having dropped neighbours outside the level.
    for (const OverlayWaypoint& from : view.waypoints)
        for (uint32_t j : from.neighbours)
            SurfaceDrawLine(target, from.x, from.y, view.waypoints[j].x, view.waypoints[j].y, kGrey);
    for (size_t i = 0; i < view.waypoints.size(); ++i) {
        const OverlayWaypoint& waypoint = view.waypoints[i];
        SurfaceDrawEllipse(target, waypoint.x - 1, waypoint.y - 1, 1, 1, kWhite);
        Label(target, waypoint.x + 3, waypoint.y - 2, std::to_string(i).c_str(), kGrey);
    }
}

void DrawExits(KitSurface* target, const OverlayView& view, LabelBoxes* boxes)
{
    for (const OverlayExit& exit : view.exits) {
        // The ellipse takes its top-left corner and radii, hence the subtraction. Its low opacity
        // lets the walk graph drawn before show through; the solid dot after it marks the exact
        // centre.
        SurfaceDrawEllipse(target, exit.x - exit.radius, exit.y - exit.radius, exit.radius, exit.radius, kOverlayExitColor,
                           KIT_BLT_OPACITY, kExitShade);
        SurfaceDrawEllipse(target, exit.x - 1, exit.y - 1, 1, 1, kOverlayExitColor);
        // Half the text width centres the label under the exit, and 3 pixels down its box just
        // clears the centre dot.
        Label(target, exit.x - SurfaceTextWidth(KitDebugFont(), exit.label.c_str()) / 2, exit.y + 3,
              exit.label.c_str(), kOverlayExitColor, boxes);
    }
}

void DrawHeroineRoute(KitSurface* target, const OverlayView& view)
{
    if (view.walking) {
        // x and y trail the last point reached, so the lines join up from the heroine through each
        // waypoint and the yellow dot lands on the final one.
        int32_t x = view.heroineX, y = view.heroineY;
        for (const auto& point : view.route) {
            SurfaceDrawLine(target, x, y, point.first, point.second, kYellow);
            x = point.first;
            y = point.second;
        }
        SurfaceDrawEllipse(target, x - 2, y - 2, 2, 2, kYellow);
    }
    // A small black disc over a larger white one makes the ring, visible on light and dark
    // pictures. Drawn after the route, it covers the route's start.
    SurfaceDrawEllipse(target, view.heroineX - 3, view.heroineY - 3, 3, 3, kWhite);
    SurfaceDrawEllipse(target, view.heroineX - 1, view.heroineY - 1, 1, 1, kBlack);
}

// Builds the name, the kind, then "automatic" or a rectangle such as "at 10,20-50,60". Empty
// condition and state lists are left out along with their "if" and "sets".
std::string ZoneLine(const OverlayZone& zone)
{
    std::string line = zone.name + " " + ZoneTypeName(zone.type);
    if (zone.automatic)
        line += " automatic";
    else
        line += " at " + std::to_string(zone.x1) + "," + std::to_string(zone.y1) + "-" + std::to_string(zone.x2) +
                "," + std::to_string(zone.y2);
    if (!zone.condition.empty())
        line += " if " + zone.condition;
    if (!zone.states.empty())
        line += " sets " + zone.states;
    return line;
}

} // namespace

// A scale of zero, below zero or NaN fails the test and leaves the value undivided. With a scale
// of 2.5, 500 becomes 200 and -3 becomes -1.
int32_t LevelToScreen(float levelValue, float worldScale)
{
    return IntOf(worldScale > 0.0f ? levelValue / worldScale : levelValue);
}

bool ZoneScreenRect(const zone_t& zone, int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                    int32_t* y2)
{
    // Taken as unsigned, -1 is 4294967295, so on a 320 pixel wide screen it becomes 319. Width and
    // height must be at least 1, or the limit itself wraps round.
    auto clampSide = [](uint32_t side, int32_t limit) { return side > uint32_t(limit) ? limit : int32_t(side); };
    *x1 = clampSide(zone.x1, width - 1);
    *y1 = clampSide(zone.y1, height - 1);
    *x2 = clampSide(zone.x2, width - 1);
    *y2 = clampSide(zone.y2, height - 1);
    // Tests the zone's own sides, not the clamped ones: a zone from 400 to 500 clamps to 319 to
    // 319 on a 320 pixel screen, yet no tap hits it. One from 10 to -1 passes and reaches the
    // right edge.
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
    // The letters must stay distinct, since labels and text identify a zone by letter and number;
    // ZONE_DROP takes P because ZONE_DIALOG has D.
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

OverlayView ComputeSceneOverlay(const SceneGame& scene, const Heroine* heroine, int32_t width, int32_t height)
{
    OverlayView view;
    // Without a heroine to give the scale, 800 level units are spread over the screen width: 2.5
    // units a pixel at 320.
    const float worldScale = heroine ? heroine->worldScale : 800.0f / float(width);
    // Zones that ZoneScreenRect reports as out of reach of taps are kept too, so the author still
    // sees them.
    for (const zone_t* zone = scene.zones; zone; zone = zone->next) {
        OverlayZone item;
        item.type = zone->type;
        char name[24];
        snprintf(name, sizeof(name), "%c%u", OverlayZoneLetter(zone->type), zone->id);
        item.name = name;
        item.automatic = ZoneIsAutomatic(*zone);
        // A side of -1 (or any side past the screen) is drawn at the screen's
        // edge; the rectangle is the one taps are compared with.
        ZoneScreenRect(*zone, width, height, &item.x1, &item.y1, &item.x2, &item.y2);
        item.condition = zone->condition;
        item.states = zone->states;
        view.zones.push_back(item);
    }
    // Without a level the view ends at the zones, and a heroine passed in is ignored.
    const CLevel* level = scene.hasLevel ? scene.level : nullptr;
    if (!level)
        return view;
    view.hasLevel = true;
    for (uint32_t i = 0; i < level->exitCount; ++i) {
        const LevelExit& exit = level->exits[i];
        OverlayExit item;
        item.x = LevelToScreen(exit.x, worldScale);
        item.y = LevelToScreen(exit.y, worldScale);
        item.radius = LevelToScreen(exit.radius, worldScale);
        // A small radius truncates to 0 (2 / 2.5 gives 0); at least 1 keeps the exit visible.
        if (item.radius < 1)
            item.radius = 1;
        item.label = exit.targetCopy;
        if (exit.condition != 0)
            item.label += " if " + std::to_string(exit.condition);
        view.exits.push_back(item);
    }
    for (uint32_t i = 0; i < level->waypointCount; ++i) {
        const LevelWaypoint& from = level->waypoints[i];
        OverlayWaypoint item;
        item.x = LevelToScreen(from.x, worldScale);
        item.y = LevelToScreen(from.y, worldScale);
        // The count is capped so the read stays within the neighbour array, and indices outside
        // the level are dropped. A waypoint is added even when it has no neighbours left, so
        // positions in the view match the level's indices.
        for (uint32_t n = 0; n < from.neighbourCount && n < kLevelMaxNeighbours; ++n)
            if (from.neighbours[n] < level->waypointCount)
                item.neighbours.push_back(from.neighbours[n]);
        view.waypoints.push_back(item);
    }
    if (!heroine)
        return view;
    view.heroine = true;
    view.heroineX = LevelToScreen(heroine->heroinePos[0], worldScale);
    view.heroineY = LevelToScreen(heroine->heroinePos[1], worldScale);
    view.walking = heroine->walking;
    if (heroine->walking) {
        // The route is a non-owning list of the level's waypoints; its first
        // entry is the one she walks to.
        for (const QeListNode* node = heroine->walkPath.Head(); node; node = node->next)
            if (const LevelWaypoint* waypoint = static_cast<const LevelWaypoint*>(node->item))
                view.route.emplace_back(LevelToScreen(waypoint->x, worldScale), LevelToScreen(waypoint->y, worldScale));
    }
    return view;
}

void DrawSceneOverlay(KitSurface* target, const SceneGame& scene, const Heroine* heroine, int32_t tapX,
                      int32_t tapY)
{
    // Checked first because the view is computed from the target's size.
    if (!target || !target->pixels)
        return;
    const OverlayView view = ComputeSceneOverlay(scene, heroine, target->width, target->height);
    // Exit and zone labels move apart; waypoint indices stay on their waypoints.
    LabelBoxes boxes;
    DrawWalkGraph(target, view);
    DrawExits(target, view, &boxes);
    DrawZones(target, view, &boxes);
    if (view.heroine)
        DrawHeroineRoute(target, view);
    // Either coordinate being negative suppresses the cross.
    if (tapX >= 0 && tapY >= 0)
        Cross(target, tapX, tapY, 4, kRed);
}

std::string SceneOverlayText(const SceneGame& scene, const Heroine* heroine)
{
    // There is no surface to measure here, so positions are given for the fixed screen size even
    // if the picture is drawn at another.
    const OverlayView view = ComputeSceneOverlay(scene, heroine, kScreenWidth, kScreenHeight);
    std::string text = "scene " + std::to_string(scene.sceneNumber) + ": " + std::to_string(view.zones.size()) +
                       (view.zones.size() == 1 ? " zone\n" : " zones\n");
    for (const OverlayZone& zone : view.zones)
        text += "  " + ZoneLine(zone) + "\n";
    // Tells a scene without a level apart from a level that has zero exits or waypoints.
    if (!view.hasLevel)
        return text + "no walk area\n";
    text += std::to_string(view.exits.size()) + (view.exits.size() == 1 ? " exit\n" : " exits\n");
    for (const OverlayExit& exit : view.exits)
        text += "  to " + exit.label + " at " + std::to_string(exit.x) + "," + std::to_string(exit.y) + " radius " +
                std::to_string(exit.radius) + "\n";
    text += std::to_string(view.waypoints.size()) + (view.waypoints.size() == 1 ? " waypoint\n" : " waypoints\n");
    // The printed number is the one shown beside the dot and used in the neighbour lists: "3 at
    // 120,80 to 2 4" has edges to waypoints 2 and 4.
    for (size_t i = 0; i < view.waypoints.size(); ++i) {
        const OverlayWaypoint& waypoint = view.waypoints[i];
        text += "  " + std::to_string(i) + " at " + std::to_string(waypoint.x) + "," + std::to_string(waypoint.y);
        if (!waypoint.neighbours.empty()) {
            text += " to";
            for (uint32_t j : waypoint.neighbours)
                text += " " + std::to_string(j);
        }
        text += "\n";
    }
    if (view.heroine)
        text += "the heroine at " + std::to_string(view.heroineX) + "," + std::to_string(view.heroineY) +
                (view.walking ? ", walking\n" : "\n");
    return text;
}
