#pragma once
// Animations inside a game scene: an MPEG stream played at a position over the
// background and sprites (and under the heroine), once or in a loop, on the
// player the video scenes use (MpegPlayer).
//
// Animation n is the file "GFX\QVGA\ANIMATION\%03u.krv" below BasePath. It is
// paced to Globals' videoFrameRate on the game clock: each update advances the
// clock by the frame time (at most 200 ms), decodes the frames that are due
// and copies the last picture into the back buffer at the animation's
// position, clipped to it; an update that decodes nothing draws the last
// picture again.
//
// When the stream ends:
// - a looping animation (outside IsAVideo scenes) starts again from its first
//   picture, which shows in the same update. One restart per update at most,
//   and a pass that gave no picture at all (an empty or damaged file) is not
//   restarted: the animation stops quietly, as one whose file does not open;
// - otherwise the animation ends: its end states are applied once, the stream
//   is closed and nothing plays; the scene then goes on (UpdateSceneAnimation
//   returns true).
#include <cstdint>

struct KitSurface;
class MpegPlayer;

// The scene's fields an animation runs on; all point into the scene.
struct AnimationFields {
    uint32_t* number;              // animation started last, 0 none
    uint32_t* x;                   // top-left of the picture on the screen; as signed
    uint32_t* y;                   //   numbers, so that -16 lies off the left edge
    bool* playing;                 // a stream is open and playing
    const char** endStates;        // applied when the animation ends, or null
    MpegPlayer* player;
};

// Starts animation `number` at (x, y). The same number already playing is
// left alone (true). Otherwise a stream still open is closed, the frame count
// and the game clock start again, and the file is opened: false, with no
// number and no end states, when it cannot be. The caller sets the end states
// before and *playing to the result.
bool StartSceneAnimation(const AnimationFields& animation, uint32_t number, uint32_t x, uint32_t y);

// One update of the playing animation, drawn onto target; loops: restart at
// the end. True when the animation ended in this update (see above): the scene
// then takes its pending exit and runs its automatic zones.
bool UpdateSceneAnimation(const AnimationFields& animation, bool loops, KitSurface* target);

// Closes the stream and forgets the animation, without its end states.
void StopSceneAnimation(const AnimationFields& animation);
