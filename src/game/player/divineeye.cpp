#include "game/player/divineeye.h"

#include "qecore/qeallocator.h"

namespace {

DivineEye* gDivineEye = nullptr;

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

void DivineEye::LoadCursors(QeRendererKit* eyeRenderer)
{
    renderer = eyeRenderer;
    cursorsLoaded = false;
}

void DivineEye::Reset()
{
    mode = 0;
    penX = penY = 10000;
    cursorKind = -1;
}

void DivineEye::Activate(int32_t kind)
{
    mode = 1;
    cursorKind = kind;
}

void DivineEye::OpenDocument(int32_t)
{
    Reset(); // no help page can be loaded yet
}

void DivineEye::PenDown() {}

int32_t DivineEye::PenUp()
{
    if (mode == 1) {
        Reset();
        return -1;
    }
    return 0;
}

void DivineEye::Draw() {}
