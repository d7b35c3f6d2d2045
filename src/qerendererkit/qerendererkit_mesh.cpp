// QeRendererKit's mesh slots. The heroine's mesh files are not read by the
// renderer yet: LoadMesh finds no mesh, so the game runs without the heroine
// (a missing model is skipped everywhere), and DrawMesh and FreeMesh receive
// only null.
#include "qerendererkit/qerendererkit.h"

QeMeshKit* QeRendererKit::LoadMesh(const char*)
{
    return nullptr;
}

void QeRendererKit::DrawMesh(QeMeshKit*, int32_t)
{
}

void QeRendererKit::FreeMesh(QeMeshKit*)
{
}
