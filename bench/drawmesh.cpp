// QeMeshKit::Draw (the renderer's DrawMesh): the demo's walking heroine, 986 faces,
// at frame 5 where level 10100 places her, into a 320 x 240 back buffer. The
// reference draws the same frame's front faces, already projected, with SDL's
// software renderer (SDL_RenderGeometry) into an RGB565 surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "sdl_geometry.h"

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/surface.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"

namespace {

constexpr uint32_t kFrame = 5;

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

struct Heroine {
    KitDisplay display;
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    bool ok = false;

    Heroine()
    {
        SurfaceCreate(&display.backBuffer, 320, 240);
        const std::string root = std::string(K2_SOURCE_DIR) + "/demo/assets/root/";
        ok = mesh->Load(Widen(root + "Maren_anim.Qem").c_str()) && mesh->BuildFrames(&display, Widen(root).c_str());
        // PlaceAt (537, 440) of level 10100, facing 270 degrees.
        mesh->SetRotation(2267, 2970, 0);
        mesh->SetPosition(287000, 291288, 1980109);
    }
    ~Heroine()
    {
        QeDelete(mesh);
        SurfaceFree(&display.backBuffer);
    }
};

void BM_DrawMesh(benchmark::State& state)
{
    Heroine h;
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_anim.Qem does not load");
        return;
    }
    for (auto _ : state) {
        h.mesh->Draw(&h.display.backBuffer, kFrame);
        benchmark::ClobberMemory();
    }
    int32_t drawn = 0;
    for (int32_t i = 0; i < 320 * 240; i++)
        drawn += h.display.backBuffer.pixels[i] != 0;
    state.counters["pixels"] = drawn;
    state.counters["faces"] = h.mesh->subMeshes[0].faceCount;
}
BENCHMARK(BM_DrawMesh)->Unit(benchmark::kMicrosecond);

// The same front faces of the same frame, projected once outside the loop, drawn by SDL.
void BM_SDL_RenderGeometry(benchmark::State& state)
{
    Heroine h;
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_anim.Qem does not load");
        return;
    }
    KitMesh* mesh = &h.mesh->subMeshes[0].frames[kFrame];
    MeshResetTransform(mesh);
    MeshScale(mesh, h.mesh->scale[0], h.mesh->scale[1], h.mesh->scale[2]);
    MeshRotate(mesh, h.mesh->rotation[0], h.mesh->rotation[1], h.mesh->rotation[2]);
    MeshTranslate(mesh, h.mesh->position[0], h.mesh->position[1], h.mesh->position[2]);
    RenderGeometryLoop(state, mesh, h.mesh->subMeshes[0].texture);
}
BENCHMARK(BM_SDL_RenderGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
