#pragma once
// The player's marks, shown while Tab is held: where a tap on the game scene
// would make something react now. Drawn over the finished frame; nothing in
// the game changes whether they are drawn or not.
//
//   zones   Object, Video, Sound and Dialog zones that a tap can hit and whose
//           condition holds, and Exit zones too in a scene without a level
//           (with a level, taps never take them). Drop zones answer a dragged
//           object rather than a tap; RemoveObj zones and the automatic zones
//           (no rectangle) never answer one: none of them is marked.
//   exits   the level's exits whose condition holds and that lead to a scene
//           (an arrival point such as "FirstSpawn.krv" leads nowhere), when the
//           level sends the heroine through its exits (it has waypoints).
//
// Nothing is marked while a tap would not reach the zones: before the scene
// shows, while a dialog line plays or a one-shot animation runs, while the
// divine eye is on or the notebook is open. A mark is a small disc, without
// numbers, at the centre of the zone's part on the screen or at the exit's
// centre; zone marks in one colour, exits in the author's view's exit colour.
#include <cstdint>
#include <vector>

struct KitSurface;
class SceneGame;

struct UsableMark {
    int32_t x, y;          // screen pixel of the mark's centre
    bool levelExit;        // one of the level's exits (else a zone)
};

// The marks of scene on a width x height screen, zones in list order, then the
// level's exits in file order; worldScale turns level points into screen pixels.
// Marks whose centre lies off the screen are left out.
std::vector<UsableMark> ListUsableZones(const SceneGame& scene, int32_t width, int32_t height, float worldScale);

// Draws the marks of scene onto target (its size is the screen's).
void DrawUsableZones(KitSurface* target, const SceneGame& scene, float worldScale);
