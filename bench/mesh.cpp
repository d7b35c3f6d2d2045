// SurfaceRenderMesh: a 1000-triangle textured figure about 80 pixels tall, placed
// as the game places the heroine, drawn into a 320 x 240 back buffer. The
// reference draws the same front faces, already projected, with SDL's software
// renderer (SDL_RenderGeometry) into an RGB565 surface.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "sdl_geometry.h"

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/surface.h"

namespace {

constexpr int32_t kRows = 20, kColumns = 25;   // 20 x 25 quads = 1000 faces
constexpr double kPi = 3.14159265358979323846;

struct Scene {
    KitSurface backBuffer;
    KitSurface texture;
    KitMesh mesh;

    Scene()
    {
        SurfaceCreate(&backBuffer, 320, 240);
        SurfaceCreate(&texture, 128, 128);
        for (int32_t y = 0; y < 128; y++)
            for (int32_t x = 0; x < 128; x++)
                texture.pixels[y * texture.pitch + x] = uint16_t((x * 2) << 11 | (y * 4) << 5 | ((x ^ y) & 31));
        KitDisplay display;
        display.backBuffer = backBuffer;
        // A body of revolution 3240 model units tall (80 pixels at the heroine's
        // depth and scale), y up as the game's models are.
        DisplayCreateMesh(&display, &mesh, (kRows + 1) * (kColumns + 1), kRows * kColumns * 2);
        MeshBeginUpdate(&mesh);
        for (int32_t r = 0; r <= kRows; r++) {
            const double t = double(r) / kRows;
            const double radius = 120.0 + 560.0 * std::sin(kPi * t);
            for (int32_t c = 0; c <= kColumns; c++) {
                const double a = 2.0 * kPi * c / kColumns;
                MeshSetVertex(&mesh, r * (kColumns + 1) + c, int32_t(radius * std::cos(a)), int32_t(3240.0 * t),
                              int32_t(radius * std::sin(a)));
            }
        }
        int32_t face = 0;
        for (int32_t r = 0; r < kRows; r++)
            for (int32_t c = 0; c < kColumns; c++) {
                const int32_t i0 = r * (kColumns + 1) + c, i1 = i0 + 1, i2 = i0 + kColumns + 1, i3 = i2 + 1;
                MeshSetFace(&mesh, face++, i0, i2, i1, 0xFFFFFF);
                MeshSetFace(&mesh, face++, i1, i2, i3, 0xFFFFFF);
            }
        MeshEndUpdate(&mesh);
        face = 0;
        for (int32_t r = 0; r < kRows; r++)
            for (int32_t c = 0; c < kColumns; c++) {
                const int32_t u0 = c * 256 / kColumns, u1 = (c + 1) * 256 / kColumns;
                const int32_t v0 = r * 256 / kRows, v1 = (r + 1) * 256 / kRows;
                MeshSetFaceTexture(&mesh, face++, &texture, u0, v0, u0, v1, u1, v0);
                MeshSetFaceTexture(&mesh, face++, &texture, u1, v0, u0, v1, u1, v1);
            }
        // The heroine's placement: scale 0.5, rotation and position as at start-up.
        MeshResetTransform(&mesh);
        MeshScale(&mesh, 0x8000, 0x8000, 0x8000);
        MeshRotate(&mesh, 2144, 1876, 0);
        MeshTranslate(&mesh, -196605, 65535, 1966050);
    }
    ~Scene()
    {
        MeshFree(&mesh);
        SurfaceFree(&texture);
        SurfaceFree(&backBuffer);
    }
};

void BM_SurfaceRenderMesh(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        SurfaceRenderMesh(&scene.backBuffer, &scene.mesh, 0, 0, KIT_MESH_TEXTURED);
        benchmark::ClobberMemory();
    }
    int32_t drawn = 0;
    int32_t top = 240, bottom = -1;
    for (int32_t y = 0; y < 240; y++)
        for (int32_t x = 0; x < 320; x++)
            if (scene.backBuffer.pixels[y * 320 + x]) {
                drawn++;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    state.counters["pixels"] = drawn;
    state.counters["height"] = bottom - top + 1;
    FaceCounters(state, {SdlFrontFaces(&scene.mesh)});
}
BENCHMARK(BM_SurfaceRenderMesh)->Unit(benchmark::kMicrosecond);

// The same front faces, projected once outside the loop, drawn by SDL.
void BM_SDL_RenderGeometry(benchmark::State& state)
{
    Scene scene;
    RenderGeometryLoop(state, {SdlFrontFaces(&scene.mesh)}, scene.texture);
}
BENCHMARK(BM_SDL_RenderGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
