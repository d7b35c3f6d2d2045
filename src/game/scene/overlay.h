#pragma once
// The author's view: what a game scene is made of, drawn over the finished
// frame (--overlay, F2 in the window). It only reads the scene, its level and
// the heroine; nothing in the game changes whether it is drawn or not.
//
// On the screen (320 x 240 pixels; level points are divided by the world scale):
//   zones        outlined rectangles coloured by kind, labelled with the kind's
//                letter and the zone's number (E Exit, O Object, V Video,
//                S Sound, D Dialog, P Drop, R RemoveObj); zones that fire by
//                themselves (no rectangle) are listed along the bottom edge
//   walk graph   grey edges between waypoints, each waypoint a dot with its index
//   exits        half-transparent circles with the target level and, when the
//                exit has one, its condition ("if N")
//   heroine      a white ring where she stands and her remaining route in yellow
//   tap          a red cross on the last tapped point
//
// The same view is given as text by SceneOverlayText (the console's `zones`):
// both are made from one OverlayView, so the text names what the picture shows.
#include <cstdint>
#include <string>
#include <vector>

struct KitSurface;
struct Heroine;
class SceneGame;
struct zone_t;

// The colour of the level's exits in the view (0x00BBGGRR); the player's marks
// (usablezones.h) show exits in it too.
constexpr uint32_t kOverlayExitColor = 0x0000FF40;

// A level coordinate as a screen pixel: divided by the world scale, truncated
// toward zero (saturated, NaN as 0).
int32_t LevelToScreen(float levelValue, float worldScale);
// A zone's tap rectangle on a width x height screen, inclusive, each side past
// the screen (-1 among them) at the screen's edge. True when a tap on the screen
// can hit it: the rectangle, taken as unsigned, starts on the screen and does
// not end before it starts.
bool ZoneScreenRect(const zone_t& zone, int32_t width, int32_t height, int32_t* x1, int32_t* y1, int32_t* x2,
                    int32_t* y2);

// What the view shows, in screen pixels (level points divided by the world
// scale, truncated toward zero as the game does).
struct OverlayZone {
    int32_t type = 0;
    std::string name;             // kind letter and number: "E10300"
    bool automatic = false;       // no rectangle: it fires by itself
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // the rectangle, sides past the screen at its edge
    std::string condition;        // the zone's state lists as written
    std::string states;
};
struct OverlayExit {
    int32_t x = 0, y = 0, radius = 0;
    std::string label;            // the target level, and " if N" for its condition
};
struct OverlayWaypoint {
    int32_t x = 0, y = 0;
    std::vector<uint32_t> neighbours;   // the waypoints it leads to (within the level)
};
struct OverlayView {
    std::vector<OverlayZone> zones;     // description order
    bool hasLevel = false;
    std::vector<OverlayExit> exits;
    std::vector<OverlayWaypoint> waypoints;   // by index
    bool heroine = false;         // she stands in the scene
    int32_t heroineX = 0, heroineY = 0;
    bool walking = false;
    std::vector<std::pair<int32_t, int32_t>> route;   // the waypoints she still walks to
};

// The view of scene on a width x height screen; heroine may be null.
OverlayView ComputeSceneOverlay(const SceneGame& scene, const Heroine* heroine, int32_t width, int32_t height);

// The colour (0x00BBGGRR) and letter of a zone kind in the view; grey and '?'
// for a kind the game does not know.
uint32_t OverlayZoneColor(int32_t type);
char OverlayZoneLetter(int32_t type);

// Draws the view of scene onto target. heroine may be null (no route, no ring);
// she is drawn only while the scene has a level. (tapX, tapY) is the last
// tapped screen point, negative for none.
void DrawSceneOverlay(KitSurface* target, const SceneGame& scene, const Heroine* heroine, int32_t tapX,
                      int32_t tapY);

// The view as text, one item a line: the zones (name, kind, rectangle or
// "automatic", condition and states), the level's exits, its waypoints with
// their edges, and where she stands.
std::string SceneOverlayText(const SceneGame& scene, const Heroine* heroine);
