#pragma once
// The reference the mesh benchmarks measure against: a mesh's front faces,
// transformed and projected once by the kit's raster helpers outside the timing,
// drawn each iteration by SDL's software renderer (SDL_RenderGeometry) with the
// mesh's RGB565 texture into a 320 x 240 RGB565 surface. It fills only: the
// kit's render also transforms, projects, culls and sorts every time. (The
// game-frame reference, bench/game_app.cpp, transforms and projects every frame
// with AppendFrontFaces, as the game does.)
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "kit/mesh.h"
#include "kit/raster.h"
#include "kit/surface.h"

// Appends the front faces of the mesh (its transform must be set; corners
// running clockwise on a 320 x 240 target) to out as SDL vertices, each vertex
// transformed and projected once; corners is scratch space.
inline void AppendFrontFaces(KitMesh* mesh, std::vector<SDL_FPoint>* corners, std::vector<SDL_Vertex>* out)
{
    RasterTransform transform;
    RasterMakeTransform(mesh, &transform);
    corners->resize(size_t(mesh->vertexCount));
    for (int32_t v = 0; v < mesh->vertexCount; v++) {
        int64_t p[3], sx, sy;
        RasterTransformPoint(transform, mesh->vertices[v], p);
        RasterProject(p[0], p[1], p[2], 320, 240, 240, &sx, &sy);
        (*corners)[size_t(v)] = {float(sx) / 1024.0f, float(sy) / 1024.0f};
    }
    for (int32_t f = 0; f < mesh->faceCount; f++) {
        const KitMeshFace& face = mesh->faces[f];
        SDL_Vertex corner[3];
        for (int i = 0; i < 3; i++)
            corner[i] = {(*corners)[size_t(face.index[i])], {255, 255, 255, 255},
                         {float(face.uv[2 * i]) / 256.0f, float(face.uv[2 * i + 1]) / 256.0f}};
        const float area = (corner[1].position.x - corner[0].position.x) * (corner[2].position.y - corner[0].position.y) -
                           (corner[1].position.y - corner[0].position.y) * (corner[2].position.x - corner[0].position.x);
        if (area > 0)
            out->insert(out->end(), corner, corner + 3);
    }
}

// The front faces of the mesh (its transform must be set) as SDL vertices.
inline std::vector<SDL_Vertex> SdlFrontFaces(KitMesh* mesh)
{
    std::vector<SDL_FPoint> corners;
    std::vector<SDL_Vertex> vertices;
    AppendFrontFaces(mesh, &corners, &vertices);
    return vertices;
}

// An SDL texture of renderer holding the kit texture's RGB565 pixels.
inline SDL_Texture* CreateSdlTexture(SDL_Renderer* renderer, const KitSurface& texture)
{
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormatFrom(texture.pixels, texture.width, texture.height, 16,
                                                             texture.pitch * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Texture* out = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_FreeSurface(pixels);
    return out;
}

// The counters of a mesh benchmark that draws the lists' faces in turn: front
// faces per draw ("faces") and the time per front face ("per_face").
inline void FaceCounters(benchmark::State& state, const std::vector<std::vector<SDL_Vertex>>& lists)
{
    double faces = 0;
    for (const std::vector<SDL_Vertex>& vertices : lists)
        faces += double(vertices.size() / 3);
    faces /= double(lists.size());
    state.counters["faces"] = faces;
    state.counters["per_face"] =
        benchmark::Counter(faces, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Draws the lists in turn, one per iteration, all with texture; FaceCounters.
inline void RenderGeometryLoop(benchmark::State& state, const std::vector<std::vector<SDL_Vertex>>& lists,
                               const KitSurface& texture)
{
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* sdlTexture = CreateSdlTexture(renderer, texture);
    size_t n = 0;
    for (auto _ : state) {
        const std::vector<SDL_Vertex>& vertices = lists[n++ % lists.size()];
        SDL_RenderGeometry(renderer, sdlTexture, vertices.data(), int(vertices.size()), nullptr, 0);
        SDL_RenderFlush(renderer);
        benchmark::ClobberMemory();
    }
    FaceCounters(state, lists);
    SDL_DestroyTexture(sdlTexture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
