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
#include <cstdint>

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

// The colour (0x00BBGGRR) and letter of a zone kind in the view; grey and '?'
// for a kind the game does not know.
uint32_t OverlayZoneColor(int32_t type);
char OverlayZoneLetter(int32_t type);

// Draws the view of scene onto target. heroine may be null (no route, no ring);
// she is drawn only while the scene has a level. (tapX, tapY) is the last
// tapped screen point, negative for none.
void DrawSceneOverlay(KitSurface* target, const SceneGame& scene, const Heroine* heroine, int32_t tapX,
                      int32_t tapY);
