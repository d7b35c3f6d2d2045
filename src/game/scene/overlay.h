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

// The colour (0x00BBGGRR) and letter of a zone kind in the view; grey and '?'
// for a kind the game does not know.
uint32_t OverlayZoneColor(int32_t type);
char OverlayZoneLetter(int32_t type);

// Draws the view of scene onto target. heroine may be null (no route, no ring);
// she is drawn only while the scene has a level. (tapX, tapY) is the last
// tapped screen point, negative for none.
void DrawSceneOverlay(KitSurface* target, const SceneGame& scene, const Heroine* heroine, int32_t tapX,
                      int32_t tapY);
