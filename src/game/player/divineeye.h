#pragma once
// DivineEye: the hint pointer of the inventory bar.
//
// Modes: 0 off, 1 pointing (the stylus shows what lies under it, cursorKind
// being the zone type under it or -1 for nothing), 2 a help document is shown.
// This version has the modes and the pen handling the game scene drives; it has
// no cursor pictures and no help documents yet, so it draws nothing and a
// release over a carried object (OpenDocument) finds no page and switches the
// eye off, as it does for a page that does not load.
//
// A process-wide singleton, created on first use under "DivineEye".
#include <cstdint>

class QeRendererKit;

class DivineEye {
public:
    static DivineEye* Instance();
    static void Destroy();

    // At every start-up: keeps the renderer the eye draws with. The cursor
    // pictures are not loaded yet, so cursorsLoaded stays false.
    void LoadCursors(QeRendererKit* renderer);

    // Pointing with the cursor of that kind.
    void Activate(int32_t kind);
    // Opens the help page "%d.ini" of object n; off when it does not load.
    void OpenDocument(int32_t n);
    // Stylus events while the eye is on; penX, penY are set by the caller.
    void PenDown();
    // Pointing: the eye goes off (-1). A document takes the release.
    int32_t PenUp();
    void Draw();
    // Off, no document, pen far away.
    void Reset();
    // The scene a running document asks for ("" when none or no document).
    const char* ReturnScene() const { return ""; }

    QeRendererKit* renderer = nullptr;   // not owned
    bool cursorsLoaded = false;
    int32_t mode = 0;
    int32_t cursorKind = -1;
    int32_t penX = 10000;
    int32_t penY = 10000;

    DivineEye(const DivineEye&) = delete;
    DivineEye& operator=(const DivineEye&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    DivineEye() = default;
    ~DivineEye() = default;
};
