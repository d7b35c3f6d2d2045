#pragma once
// DivineEye: the hint pointer of the inventory bar, and the help pages it opens.
//
// Modes: 0 off; 1 pointing: the stylus is held down after a press on the eye
// button and the cursor under it shows the kind of hot spot there (cursorKind:
// -1 nothing, else the zone type, 0 exit, 1 object, 2 video, 3 sound, 4 dialog,
// 5 drop); 2 a help page (HelpDocument) runs over the scene and takes every
// press and release. The game scene drives it from its pen handlers (setting
// penX, penY before each call) and draws it last; a release while pointing
// switches it off, unless it is over a carried object, whose page
// "%d.ini" (the object's number) then opens. The page runs until it closes
// itself (seen at the next Draw), which switches the eye off again.
//
// Cursors, index cursorKind + 1, from the graphics package: "inv_cursor_eye.png",
// "inv_cursor_exit.png", "inv_cursor_hand.png", "inv_action_cursor.png" (video,
// sound), "inv_cursor_diag.png", "inv_action_cursor.png" (drop). A kind outside
// the table shows the eye. Cursors that do not load leave cursorsLoaded false:
// the eye then draws no cursor, but its modes and its pages work and are drawn.
//
// A process-wide singleton, created on first use under "DivineEye" and
// destroyed at the application's exit (Destroy); it owns its page.
#include <cstdint>

#include "game/player/animatedsprite.h"

class HelpDocument;
class QeRendererKit;

class DivineEye {
public:
    static constexpr int kCursors = 7;

    // The singleton; null only when memory runs out.
    static DivineEye* Instance();
    // Frees the page, the cursors and the object.
    static void Destroy();

    // At every start-up: keeps the renderer and loads the seven cursors in
    // order, stopping at the first that fails.
    void LoadCursors(QeRendererKit* renderer);

    // Pointing with the cursor of that kind.
    void Activate(int32_t kind);
    // Opens page "%d.ini" of object n over the scene (mode 2); off when it does
    // not load, or without a renderer (LoadCursors not run), nothing at all.
    void OpenDocument(int32_t n);
    // A press while the eye is on: the page takes it. penX, penY: the renderer's
    // pen position.
    void PenDown();
    // A release: pointing, the eye goes off (-1); a page takes it (0); off, 0.
    int32_t PenUp();
    // Last of the scene's frame: the cursor centred on the pen while pointing,
    // the page while one runs (and off once it has closed itself).
    void Draw();
    // Off: the page freed, pen far away (10000, 10000), no cursor.
    void Reset();
    // The scene the running page asks for ("" when none or no page).
    const char* ReturnScene() const;

    int32_t mode = 0;
    int32_t cursorKind = -1;
    int32_t penX = 10000;
    int32_t penY = 10000;
    AnimatedSprite cursors[kCursors];
    QeRendererKit* renderer = nullptr;   // not owned
    bool cursorsLoaded = false;
    HelpDocument* document = nullptr;    // owned

    DivineEye(const DivineEye&) = delete;
    DivineEye& operator=(const DivineEye&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    DivineEye();
    ~DivineEye();

    void ReadPen();
};
