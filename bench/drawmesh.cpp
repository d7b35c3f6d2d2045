// QeMeshKit::Draw (the renderer's DrawMesh) on the demo's heroine (986 faces),
// into a 320 x 240 back buffer, as the game draws her:
//   walking   the walking mesh as the game walks her at its 16 ms frames: a draw
//             a frame, her position a little further on each time (where level
//             10100 walks her, facing 270 degrees), the animation a frame on
//             every 50 ms (20 a second, so each drawn about three times):
//             nothing can be reused, every draw transforms, projects, culls,
//             sorts and fills;
//   standing  the standing mesh at the start-up placement, unchanged from draw
//             to draw, as on every frame in which she stands still.
// "faces" counts the front faces drawn per draw and "per_face" the time per
// front face. The references draw the same front faces, already projected, with
// SDL's software renderer (SDL_RenderGeometry) into an RGB565 surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sdl_geometry.h"

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/surface.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"

namespace {

// The walk: draw n shows animation frame n * 16 / 50 (of 16) at x = 287000 +
// 4000 n (about 0.9 pixel, her 55 pixels a second), for n = 0 .. 49, then again.
constexpr uint32_t kWalkDraws = 50;
constexpr uint32_t kAnimationFrames = 16;
constexpr int32_t kWalkStep = 4000;

uint32_t WalkFrame(uint32_t n)
{
    return n * kAnimationFrames / kWalkDraws;
}

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

struct Heroine {
    KitDisplay display;
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    bool ok = false;

    explicit Heroine(const char* file)
    {
        SurfaceCreate(&display.backBuffer, 320, 240);
        const std::string root = std::string(K2_SOURCE_DIR) + "/demo/assets/root/";
        ok = mesh->Load(Widen(root + file).c_str()) && mesh->BuildFrames(&display, Widen(root).c_str());
    }
    ~Heroine()
    {
        QeDelete(mesh);
        SurfaceFree(&display.backBuffer);
    }
    // PlaceAt (537, 440) of level 10100, facing 270 degrees, n draws further on.
    void Walk(uint32_t n)
    {
        mesh->SetRotation(2267, 2970, 0);
        mesh->SetPosition(287000 + kWalkStep * int32_t(n), 291288, 1980109);
    }
    // The start-up placement.
    void Stand()
    {
        mesh->SetRotation(2144, 1876, 0);
        mesh->SetPosition(-196605, 65535, 1966050);
    }
    // The front faces of a frame as SDL draws them, at the mesh's transform.
    std::vector<SDL_Vertex> FrontFaces(uint32_t frame)
    {
        KitMesh* kit = &mesh->subMeshes[0].frames[frame];
        MeshResetTransform(kit);
        MeshScale(kit, mesh->scale[0], mesh->scale[1], mesh->scale[2]);
        MeshRotate(kit, mesh->rotation[0], mesh->rotation[1], mesh->rotation[2]);
        MeshTranslate(kit, mesh->position[0], mesh->position[1], mesh->position[2]);
        return SdlFrontFaces(kit);
    }
};

std::vector<std::vector<SDL_Vertex>> WalkFaces(Heroine& h)
{
    std::vector<std::vector<SDL_Vertex>> lists;
    for (uint32_t n = 0; n < kWalkDraws; n++) {
        h.Walk(n);
        lists.push_back(h.FrontFaces(WalkFrame(n)));
    }
    return lists;
}

void BM_DrawMeshWalking(benchmark::State& state)
{
    Heroine h("Maren_anim.Qem");
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_anim.Qem does not load");
        return;
    }
    uint32_t n = 0;
    for (auto _ : state) {
        h.Walk(n);
        h.mesh->Draw(&h.display.backBuffer, WalkFrame(n));
        n = (n + 1) % kWalkDraws;
        benchmark::ClobberMemory();
    }
    FaceCounters(state, WalkFaces(h));
}
BENCHMARK(BM_DrawMeshWalking)->Unit(benchmark::kMicrosecond);

void BM_SDL_RenderGeometryWalking(benchmark::State& state)
{
    Heroine h("Maren_anim.Qem");
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_anim.Qem does not load");
        return;
    }
    RenderGeometryLoop(state, WalkFaces(h), h.mesh->subMeshes[0].texture);
}
BENCHMARK(BM_SDL_RenderGeometryWalking)->Unit(benchmark::kMicrosecond);

void BM_DrawMeshStanding(benchmark::State& state)
{
    Heroine h("Maren_3.Qem");
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_3.Qem does not load");
        return;
    }
    h.Stand();
    for (auto _ : state) {
        h.mesh->Draw(&h.display.backBuffer, 0);
        benchmark::ClobberMemory();
    }
    FaceCounters(state, {h.FrontFaces(0)});
}
BENCHMARK(BM_DrawMeshStanding)->Unit(benchmark::kMicrosecond);

void BM_SDL_RenderGeometryStanding(benchmark::State& state)
{
    Heroine h("Maren_3.Qem");
    if (!h.ok) {
        state.SkipWithError("the demo's Maren_3.Qem does not load");
        return;
    }
    h.Stand();
    RenderGeometryLoop(state, {h.FrontFaces(0)}, h.mesh->subMeshes[0].texture);
}
BENCHMARK(BM_SDL_RenderGeometryStanding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
