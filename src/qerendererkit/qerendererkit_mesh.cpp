// QeRendererKit's mesh slots: the heroine's meshes loaded from the application
// directory, drawn into the display's back buffer and freed, with meshCount
// counting those loaded and not yet freed.
#include <string>

#include "kit/dataname.h"
#include "kit/file.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"

QeMeshKit* QeRendererKit::LoadMesh(const char* name)
{
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh)
        return nullptr;
    const std::wstring path = KitWiden((appDirectory + (name ? name : "")).c_str());
    // Textures come from the engine's data directory, which the renderer sets to
    // the application directory when the display is ready.
    QeCore* core = QeCore::Instance();
    const std::wstring textures = core && core->BasePath()[0] ? std::wstring(core->BasePath()) : KitWiden(appDirectory.c_str());
    if (!mesh->Load(path.c_str())) {
        const char* why = mesh->problem ? mesh->problem : "cannot be read";
        if (!FileExists(path.c_str()))
            why = "missing";
        KitRefuseFile(KitDataFileName("", name).c_str(), why);
        QeDelete(mesh);
        return nullptr;
    }
    if (!mesh->BuildFrames(display, textures.c_str())) {
        KitRefuseFile(KitDataFileName("", name).c_str(), "out of memory");
        QeDelete(mesh);
        return nullptr;
    }
    meshCount += 1;
    return mesh;
}

void QeRendererKit::DrawMesh(QeMeshKit* mesh, int32_t frame)
{
    if (!mesh || !display)
        return;
    // The frame is compared unsigned: a negative one is past the last.
    mesh->Draw(&display->backBuffer, uint32_t(frame));
}

void QeRendererKit::FreeMesh(QeMeshKit* mesh)
{
    QeDelete(mesh);
    meshCount -= 1;
}
