// Fuzz target: the heroine's mesh file reader over any bytes, then building the
// kit's meshes, switching skins and drawing the first and a far frame. What the
// mesh holds stays within the data memory budget and is given back whole.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/surface.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    if (size > (1u << 20))
        return 0;
    static KitDisplay display;
    if (!display.backBuffer.pixels && SurfaceCreate(&display.backBuffer, 320, 240) != 0)
        return 0;
    const uint64_t before = KitDataMemoryHeld();
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh)
        return 0;
    if (mesh->LoadMemory(data, uint32_t(size))) {
        Check(KitDataMemoryHeld() - before <= KIT_DATA_MEMORY_BUDGET_BYTES);
        Check(mesh->subMeshCount != 0 && !mesh->problem);
        for (uint32_t k = 0; k < mesh->subMeshCount; ++k) {
            const QeSubMesh& s = mesh->subMeshes[k];
            Check(s.frameCount != 0);
            for (uint32_t i = 0; i < s.faceCount * 3; ++i)
                Check(s.indices[i] >= 0 && uint32_t(s.indices[i]) < s.vertexCount);
        }
        // Textures from a directory that does not exist: faces are drawn flat.
        if (mesh->BuildFrames(&display, L"\x01no-such-directory/")) {
            Check(KitDataMemoryHeld() - before <= KIT_DATA_MEMORY_BUDGET_BYTES);
            mesh->SetRotation(2144, 1876, 0);
            mesh->SetPosition(-196605, 65535, 1966050);
            mesh->Draw(&display.backBuffer, 0);
            mesh->SetSkin(1);
            mesh->SetPosition(0, 0, 0);
            mesh->Draw(&display.backBuffer, 0xFFFFFFFFu);
        }
    } else {
        Check(mesh->subMeshCount == 0 && !mesh->subMeshes && mesh->problem);
        Check(KitDataMemoryHeld() == before);
    }
    QeDelete(mesh);
    Check(KitDataMemoryHeld() == before);
    return 0;
}
