#pragma once
// KitMesh: a triangle mesh for the kit's software rasteriser, its model transform,
// and SurfaceRenderMesh, which draws it in perspective into a surface.
//
// Units. Vertices are integer model coordinates. The model transform turns them
// into camera coordinates in 1/256 of a model unit: first the scale (16.16, per
// axis), then the rotation (1/4096 turn per axis, about z, then y, then x), then the
// translation (1/256 model unit). Camera space has x to the right, y downwards and
// z away from the viewer; the camera sits 2048 model units in front of the origin
// (z = -524288) and looks along +z.
//
// Rotation by an angle a (c = cos a, s = sin a) turns a point
//   about z: x' = x c - y s,  y' = x s + y c
//   about y: x' = x c - z s,  z' = x s + z c
//   about x: y' = y c - z s,  z' = y s + z c
// so a model built upright (y up) and facing -z, turned half a turn about x and by
// the heroine's facing about y, walks the way it faces; and an x angle a little
// over half a turn (the levels' 2144) leans her head towards the camera, as a
// camera looking down on the floor sees her.
//
// Projection. With (x, y, z) a camera-space point, W and H the target's size and F
// the smaller side of the display the mesh was created for (of the target when it
// was created without a display):
//   k  = (F * trunc(2^27 / (z + 2^19))) >> 5     (a divisor of 0 counts as 1)
//   px = (W * 2^15 + k * (x >> 5)) / 2^16,  py = (H * 2^15 + k * (y >> 5)) / 2^16
// in pixels, which the rasteriser keeps to 1/1024 pixel (the division by 64 that
// gives 1/1024 pixel rounds down), then moves by the render offset.
//
// Faces. A face is front-facing when its corners, projected, run clockwise on the
// screen (x right, y down); other faces are not drawn. Pixels are drawn whose
// centres lie inside the face, with the top-left rule on edges, so faces that share
// an edge neither leave a gap nor draw a pixel twice. Faces are drawn back to front
// (by the sum of their corners' depths; equal depths keep face order). Parts of
// faces nearer than one model unit to the camera, and outside the target, are
// clipped away.
//
// Textures. In textured mode (KIT_MESH_TEXTURED) a face with a texture is drawn
// with it, nearest texel, no shading; u, v are in 1/256 of the texture's width and
// height (256 = the whole side), interpolated linearly across the screen, and
// clamped to the texture's edge texels. A face with no texture or an empty one,
// and every face outside textured mode, is drawn flat in its face colour.
#include <cstdint>

#include "kit/surface.h"

struct KitDisplay;
struct KitMeshWork;

// SurfaceRenderMesh flags; other bits are ignored.
enum : uint32_t {
    KIT_MESH_TEXTURED = 0x800,
};

// Limits: counts up to kKitMeshMaxCount, vertex coordinates within
// +-kKitMeshMaxCoord model units, scale factors within +-kKitMeshMaxScale (16.16).
constexpr int32_t kKitMeshMaxCount = 1 << 20;
constexpr int32_t kKitMeshMaxCoord = 1 << 20;
constexpr int32_t kKitMeshMaxScale = 1 << 24;

struct KitMeshVertex {
    int32_t x, y, z;                 // model units
};

struct KitMeshFace {
    int32_t index[3];                // vertex indices of the three corners
    uint32_t color;                  // 0x00BBGGRR
    const KitSurface* texture;       // not owned; null or empty draws flat
    int32_t uv[6];                   // u, v of corners 0, 1, 2; 1/256 of the texture's size
};

struct KitMesh {
    KitMeshVertex* vertices = nullptr;   // owned, vertexCount entries
    KitMeshFace* faces = nullptr;        // owned, faceCount entries
    int32_t vertexCount = 0;
    int32_t faceCount = 0;

    // The smaller side of the display the mesh was created for; 0 when created
    // without a display (the target's smaller side is used).
    int32_t focalSide = 0;

    // Model transform (see the top of this file).
    int32_t scale[3] = {65536, 65536, 65536};  // 16.16
    int32_t rotation[3] = {0, 0, 0};           // x, y, z in 1/4096 turn, 0..4095
    int32_t translation[3] = {0, 0, 0};        // 1/256 model unit

    int32_t updateDepth = 0;             // open MeshBeginUpdate calls
    KitMeshWork* work = nullptr;         // owned scratch space of the renderer

    // A new value (from one counter shared by all meshes, never repeated) each
    // time DisplayCreateMesh, MeshFree, a setter or an update call changes the
    // vertices, faces or textures or whether the mesh can be drawn; the
    // transform does not count. A drawing kept from the mesh, and what the
    // renderer keeps from its last render (the rotated vertices and the faces'
    // depth order), are stale when this differs. Writes straight into the
    // arrays are seen only when made between MeshBeginUpdate and MeshEndUpdate.
    uint64_t revision = 0;
};

// DisplayCreateMesh (kit/display.h) allocates the arrays: vertices at (0, 0, 0),
// faces with corners (0, 0, 0), colour white and no texture, an identity
// transform. A mesh with faces needs at least one vertex. The arrays, and the
// renderer's scratch space sized with them, count in the data memory budget
// (kit/databudget.h) until MeshFree: MeshMemoryBytes(vertexCount, faceCount).
uint64_t MeshMemoryBytes(int32_t vertexCount, int32_t faceCount);

// Releases what the mesh owns and empties it; safe on an empty mesh.
void MeshFree(KitMesh* mesh);

// Status 0; 4 for an index outside the mesh or a coordinate out of range (the
// mesh is then unchanged).
int MeshSetVertex(KitMesh* mesh, int32_t index, int32_t x, int32_t y, int32_t z);
int MeshSetFace(KitMesh* mesh, int32_t face, int32_t v0, int32_t v1, int32_t v2, uint32_t color);
// The texture is not owned and must outlive the drawing of the face; it may be
// emptied or reloaded in between.
int MeshSetFaceTexture(KitMesh* mesh, int32_t face, const KitSurface* texture,
                       int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2);

// A batch of MeshSetVertex and MeshSetFace calls sits between these two; they
// nest. SurfaceRenderMesh refuses a mesh whose update is still open (status 1).
// MeshEndUpdate without a begin gives status 4.
int MeshBeginUpdate(KitMesh* mesh);
int MeshEndUpdate(KitMesh* mesh);

// Transform operations accumulate onto the current transform; the render applies
// them in the fixed order scale, rotation z, y, x, translation.
int MeshResetTransform(KitMesh* mesh);
// Multiplies the scale (16.16 factors). Status 4, nothing changed, when a result
// would leave +-kKitMeshMaxScale.
int MeshScale(KitMesh* mesh, int32_t sx, int32_t sy, int32_t sz);
// Adds to the angles (1/4096 turn, any value; kept modulo a turn).
int MeshRotate(KitMesh* mesh, int32_t ax, int32_t ay, int32_t az);
// Adds to the translation (1/256 model unit), saturating at the 32-bit range.
int MeshTranslate(KitMesh* mesh, int32_t tx, int32_t ty, int32_t tz);

// Draws the mesh into target, the projection moved by (offsetX, offsetY) pixels.
// Status 0 (also when nothing is visible or the target is empty); 1 while an
// update is open; 4 for a null target or mesh, or a target wider or taller than
// 4096 pixels.
int SurfaceRenderMesh(KitSurface* target, KitMesh* mesh, int32_t offsetX, int32_t offsetY, uint32_t flags);

// SurfaceRenderMesh that also marks every pixel it draws with 255 in coverage
// (null: none), the target's width x height bytes row after row without padding;
// other bytes are left as they are.
int SurfaceRenderMeshCoverage(KitSurface* target, KitMesh* mesh, int32_t offsetX, int32_t offsetY, uint32_t flags,
                              uint8_t* coverage);

// Cuts out of source the pixels that coverage marks (non-zero bytes; source's
// width x height of them, row after row without padding): out becomes a picture
// the size of their bounding box holding them, with alpha 255 where marked and 0
// elsewhere, and *box that box in source's coordinates. SurfaceBltAlpha of out at
// (box->left, box->top) then puts exactly the marked pixels back, onto any
// surface. Nothing marked: out is emptied and *box is empty. Status 0, 2 out of
// memory (out emptied), 4 bad arguments.
int SurfaceCutOut(const KitSurface* source, const uint8_t* coverage, KitAlphaSurface* out, KitRect* box);
