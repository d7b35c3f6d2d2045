// QeMeshKit::Draw (the renderer's DrawMesh): the demo's walking heroine, 986 faces,
// at frame 5 where level 10100 places her, into a 320 x 240 back buffer. The
// reference draws the same frame's front faces, already projected, with SDL's
// software renderer (SDL_RenderGeometry) into an RGB565 surface.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/mesh.h"
#include "kit/raster.h"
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
    const KitSurface& skin = h.mesh->subMeshes[0].texture;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(skin.pixels, skin.width, skin.height, 16,
                                                             skin.pitch * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    RasterTransform transform;
    RasterMakeTransform(mesh, &transform);
    std::vector<SDL_Vertex> vertices;
    for (int32_t f = 0; f < mesh->faceCount; f++) {
        const KitMeshFace& face = mesh->faces[f];
        SDL_Vertex corner[3];
        for (int i = 0; i < 3; i++) {
            int64_t p[3], sx, sy;
            RasterTransformPoint(transform, mesh->vertices[face.index[i]], p);
            RasterProject(p[0], p[1], p[2], 320, 240, 240, &sx, &sy);
            corner[i] = {{float(sx) / 1024.0f, float(sy) / 1024.0f}, {255, 255, 255, 255},
                         {float(face.uv[2 * i]) / 256.0f, float(face.uv[2 * i + 1]) / 256.0f}};
        }
        const float area = (corner[1].position.x - corner[0].position.x) * (corner[2].position.y - corner[0].position.y) -
                           (corner[1].position.y - corner[0].position.y) * (corner[2].position.x - corner[0].position.x);
        if (area > 0)
            vertices.insert(vertices.end(), corner, corner + 3);
    }
    for (auto _ : state) {
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = double(vertices.size() / 3);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SDL_RenderGeometry)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
