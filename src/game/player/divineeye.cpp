/*
 * Runs the hint pointer and the help page as one small state machine held in mode. Activate and
 * OpenDocument switch it on, the pen handlers refresh the pen position and pass presses to the
 * page, and Draw shows the cursor or the page. Reset is the common way back to off, and it also
 * deletes the page.
 */
#include "game/player/divineeye.h"

#include <cstdio>
#include <string>

#include "game/scene/helpdocument.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qerendererkit.h"

namespace {

DivineEye* gDivineEye = nullptr;

const char* const kCursorPictures[DivineEye::kCursors] = {
    "inv_cursor_eye.png",    "inv_cursor_exit.png",    "inv_cursor_hand.png", "inv_action_cursor.png",
    "inv_action_cursor.png", "inv_cursor_diag.png", "inv_action_cursor.png",
};

constexpr int32_t kPenAway = 10000;

} // namespace

DivineEye* DivineEye::Instance()
{
    if (!gDivineEye)
        gDivineEye = QE_NEW(DivineEye)();
    return gDivineEye;
}

void DivineEye::Destroy()
{
    QeDelete(gDivineEye);
    gDivineEye = nullptr;
}

DivineEye::DivineEye()
{
    Reset();
}

DivineEye::~DivineEye()
{
    QeDelete(document);
    document = nullptr;
}

void DivineEye::LoadCursors(QeRendererKit* eyeRenderer)
{
    renderer = eyeRenderer;
    // Stays false until the whole table has loaded, so Draw cannot use a partly loaded set.
    cursorsLoaded = false;
    for (int i = 0; i < kCursors; ++i)
        if (!cursors[i].Load(kCursorPictures[i], renderer))
            return;
    cursorsLoaded = true;
}

void DivineEye::Reset()
{
    QeDelete(document);
    document = nullptr;
    mode = 0;
    penX = penY = kPenAway;
    cursorKind = -1;
}

void DivineEye::Activate(int32_t kind)
{
    mode = 1;
    cursorKind = kind;
}

void DivineEye::OpenDocument(int32_t n)
{
    if (!renderer)
        return;
    char name[32];
    snprintf(name, sizeof name, "%d.ini", n);
    const std::string narrow = name;
    // Widening char by char is enough here, since the name holds only ASCII digits, a possible
    // minus sign and ".ini".
    const std::wstring wide(narrow.begin(), narrow.end());
    QeDelete(document);
    document = QE_NEW(HelpDocument)(wide.c_str(), renderer);
    // A page that was created but did not load is deleted again by Reset, which also leaves mode
    // 0.
    if (document && document->loaded)
        mode = 2;
    else
        Reset();
}

void DivineEye::ReadPen()
{
    if (renderer)
        renderer->GetPenPosition(&penX, &penY);
}

void DivineEye::PenDown()
{
    ReadPen();
    if (mode == 2 && document)
        document->OnPenDown(uint32_t(penX), uint32_t(penY));
}

int32_t DivineEye::PenUp()
{
    ReadPen();
    if (mode == 1) {
        // Reset also moves the pen away and clears cursorKind, so a caller that needs the release
        // position must read it elsewhere.
        Reset();
        return -1;
    }
    if (mode == 2 && document)
        return document->OnPenUp(uint32_t(penX), uint32_t(penY));
    return 0;
}

void DivineEye::Draw()
{
    if (mode == 1 && cursorsLoaded) {
        // Kind -1 gives index 0 and kind 5 gives 6, the last; kind 6 would give 7 and falls back
        // to the eye.
        int index = cursorKind + 1;
        if (index < 0 || index >= kCursors)
            index = 0; // a kind of zone no tap reacts to: nothing to see there
        cursors[index].SetPosition(penX, penY, true);
        cursors[index].Draw();
    } else if (mode == 2) {
        // Drawn with or without cursors: a page that has closed itself must
        // switch the eye off, or it would take every press from then on.
        if (document)
            document->Draw();
        if (!document || !document->loaded)
            Reset();
    }
}

const char* DivineEye::ReturnScene() const
{
    // Only a living page can answer, so ask before the Draw that resets a closed one.
    return document ? document->GetReturnScene() : "";
}
