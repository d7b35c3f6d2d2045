#pragma once
// KitPointer: the pointer that a game controller or the keyboard moves over the
// picture, and the controller's buttons as the kit's keys.
//
// The kit's loop owns one (kit/app.cpp), shared by the window and the headless
// drivers: the window gives it SDL's game-controller input and the keyboard, a
// headless script its `stick`, `button` and `key` lines, and both then make the
// same pen and key events on the same frames, so that a recorded play replays.
//
// - Moving: the left stick, the pad (PAD_UP .. PAD_RIGHT) and the arrow keys.
//   Full tilt (or a pad button, or an arrow key) moves the pointer 160 screen
//   pixels a second of the kit's clock, in any direction; a diagonal of two
//   keys goes as fast as one. A stick nearer the centre than KIT_STICK_DEAD_ZONE
//   does not move it; beyond, the speed grows evenly to full at KIT_STICK_FULL.
//   The position is kept in millionths of a pixel and stops at the screen's edges.
// - Tapping: A, Space or Return press the pen where the pointer stands and
//   release it there; while one is held the pointer drags (pen moves as it
//   goes). While any of them is held the others do nothing.
// - Keys: B and Start are the Escape key, Y the Tab key (held as long as the
//   button). The keyboard's own Escape and Tab count with them: the key goes
//   down with the first holder and up with the last.
// - Showing: the pointer is hidden at first and appears, where the pen last
//   was (the screen's centre before any press), when it is moved or a tap
//   button is pressed; that first press only shows it. A press of the mouse or
//   a touch (a pen press from the driver) hides it again, ending a press of the
//   pointer's first (one pen at a time); while such a pen is down the tap
//   buttons do nothing.
// Keys (arrows, Space, Return, Escape, Tab) still reach the application as the
// keyboard gives them; the controller's buttons and stick do not, except as
// the events listed above.
#include <cstdint>
#include <vector>

#include "kit/driver.h"
#include "kit/surface.h"

// Stick positions are SDL's: -32768..32767 per axis, 0 0 centred, y down.
constexpr int32_t KIT_STICK_DEAD_ZONE = 8000;
constexpr int32_t KIT_STICK_FULL = 30000;
// Full speed, in screen pixels per second of the kit's clock.
constexpr int64_t KIT_POINTER_SPEED = 160;

class KitPointer {
public:
    // Hidden, at the centre of a width x height screen, nothing held.
    void Reset(int32_t width, int32_t height);

    // Takes what the pointer needs of an event the loop is about to act on
    // (after OnWindowMessage let it through) and appends the events it makes to
    // *made, to be delivered before it. Returns whether the event itself goes on
    // to the application: false for the controller's own events (buttons, the
    // stick) and for an Escape or Tab key that another holder keeps down.
    bool Take(const KitEvent& event, std::vector<KitEvent>* made);

    // Once a frame, before it: moves the pointer by elapsedMs of the kit's clock
    // and, while it presses, appends the pen move to where it went.
    void Step(uint32_t elapsedMs, std::vector<KitEvent>* made);

    // InputClearEvents: a press in progress (the pointer's or the pen's) is
    // forgotten; its release later makes nothing.
    void ForgetPress();

    // Draws the pointer over a presented picture when it is shown: an arrow
    // whose tip is the pixel a tap presses, filled yellow while it presses.
    void Draw(KitSurface* picture) const;

    bool Visible() const { return m_visible; }
    bool Pressing() const { return m_pressing; }
    int32_t X() const { return int32_t(m_x / kMicro); }
    int32_t Y() const { return int32_t(m_y / kMicro); }

private:
    static constexpr int64_t kMicro = 1000000;

    // Holders of the pointer's tap, and of the two keys the controller gives.
    static constexpr uint32_t TAP_A = 1, TAP_SPACE = 2, TAP_RETURN = 4;
    static constexpr uint32_t HOLD_KEYBOARD = 1, HOLD_B = 2, HOLD_START = 4, HOLD_Y = 2;
    // Directions held, one bit each, by the keyboard's arrows and by the pad.
    static constexpr uint32_t DIR_LEFT = 1, DIR_RIGHT = 2, DIR_UP = 4, DIR_DOWN = 8;

    // The direction bit of a key or button code, given the codes of the four; 0 for none.
    static uint32_t Direction(uint32_t code, uint32_t left, uint32_t right, uint32_t up, uint32_t down);
    void Press(uint32_t holder, bool down, std::vector<KitEvent>* made);
    // Adds or removes one holder of a key; makes the key event on the first and
    // last. Returns whether the holder changed the key's state.
    bool Hold(uint32_t* holders, uint32_t holder, bool down, uint32_t key, std::vector<KitEvent>* made);
    void Show();
    void MakePen(uint32_t type, std::vector<KitEvent>* made) const;

    int32_t m_width = 320;
    int32_t m_height = 240;
    int64_t m_x = 0;             // millionths of a screen pixel
    int64_t m_y = 0;
    bool m_visible = false;
    bool m_pressing = false;     // the pointer's pen is down
    bool m_penDown = false;      // the driver's pen (mouse, touch) is down
    uint32_t m_tapHolders = 0;
    uint32_t m_escapeHolders = 0;
    uint32_t m_tabHolders = 0;
    uint32_t m_keyDirections = 0;
    uint32_t m_padDirections = 0;
    int32_t m_stickX = 0;
    int32_t m_stickY = 0;
};
