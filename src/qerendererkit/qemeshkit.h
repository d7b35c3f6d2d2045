#pragma once
// QeMesh and QeMeshKit: the heroine's meshes, read from ".Qem" files and drawn by
// the kit's software rasteriser (kit/mesh.h).
//
// The ".Qem" file (binary, little-endian, no padding):
//
//   header      4 x s32 (ignored), s32 sub-mesh count N
//   N records:  s32 (ignored)
//               texture file name, 8-bit characters ended by a 0 byte (at most 511)
//               s32 F, the triangle count
//               F x 3 x s16   vertex indices of the first, second and third corner
//               F x 6 x s32   u, v of the first, second and third corner; 256 is the
//                             texture's whole width or height
//               s32 K, the frame count; s32 V, the vertex count of each frame
//               K x V x 3 x s32  x, y, z of each vertex, frame after frame
//               s32 (ignored)
//
// Vertex values are divided by 3 (truncating) as they are read and by 14 once more
// when the kit's meshes are built, so a file value c becomes the model coordinate
// trunc(c / 42). Triangles reach the kit with their corners reversed (third,
// second, first), texture coordinates likewise; the kit culls faces whose
// projected corners do not run clockwise, so this order decides each face's front.
//
// A file is refused as a whole (Load gives false and the mesh stays empty) when it
// is missing or shorter than its counts say, when a count is negative or absurd
// (no sub-meshes, no frames, more than the kit's rasteriser takes), when a corner
// names a vertex outside 0 .. V - 1, or when a vertex lies beyond the rasteriser's
// coordinate range. Every count is checked against the bytes left before anything
// is allocated for it. Bytes after the last record are ignored.
//
// Ownership: everything a mesh holds (sub-meshes, arrays, kit meshes, textures) is
// tracked memory or kit memory owned by the mesh and released by its destructor.
// Meshes themselves are created with QE_NEW(QeMeshKit) and destroyed with QeDelete,
// normally through the renderer's LoadMesh and FreeMesh (qerendererkit.h).
#include <cstdint>
#include <string>

#include "kit/alpha_spans.h"
#include "kit/mesh.h"
#include "kit/surface.h"

struct KitDisplay;

// The file name of the second skin, looked up beside each sub-mesh's own texture.
constexpr const char* kQeMeshSkinTexture = "ma_Skin_Normal.png";

// The most kit elements one mesh may build: the sum over its sub-meshes of
// K x (F + V + 1). The demo's walking mesh needs 26 880; the bound keeps a small
// hostile file from asking for gigabytes of kit meshes.
constexpr uint64_t kQeMeshMaxKitElements = uint64_t(1) << 21;

// The engine's mesh: the model transform the renderer draws it with, and its skin.
class QeMesh {
public:
    QeMesh() = default;
    QeMesh(const QeMesh&) = delete;
    QeMesh& operator=(const QeMesh&) = delete;
    virtual ~QeMesh();

    // Reads the mesh file at path (a game path, see kit/path.h). False when the
    // file is missing or unusable; the mesh is then empty.
    virtual bool Load(const wchar_t* path) = 0;
    // 0 draws every face with its sub-mesh's own texture, anything else with the
    // second skin.
    virtual void SetSkin(int32_t skin) = 0;
    virtual int32_t GetSkin() = 0;

    // The transform fields, as the walker and the application set them.
    void SetScale(int32_t x, int32_t y, int32_t z);
    void SetRotation(int32_t x, int32_t y, int32_t z);
    void SetPosition(int32_t x, int32_t y, int32_t z);

    int32_t scale[3] = {65536, 65536, 65536};  // 16.16 per axis
    int32_t rotation[3] = {0, 0, 0};           // x, y, z in 1/4096 turn; applied z, y, x
    int32_t position[3] = {0, 0, 0};           // 1/256 model unit
    // Animation frames: the last sub-mesh's frame count once the renderer has built
    // the mesh (QeMeshKit::BuildFrames); 0 before. The walker's clock wraps at it.
    uint32_t frameCount = 0;
};

// One sub-mesh of a file: a texture, a triangle list and a vertex set per frame.
struct QeSubMesh {
    QeSubMesh() = default;
    QeSubMesh(const QeSubMesh&) = delete;
    QeSubMesh& operator=(const QeSubMesh&) = delete;
    // Releases the kit meshes, the arrays and both surfaces.
    ~QeSubMesh();

    char textureName[512] = {};        // as in the file, at most 511 characters
    KitMesh* frames = nullptr;         // frameCount kit meshes, owned (tracked array)
    KitSurface texture;                // the sub-mesh's own texture, owned
    KitSurface skinTexture;            // kQeMeshSkinTexture, owned
    uint32_t faceCount = 0;
    int16_t* indices = nullptr;        // faceCount x 3, file corner order; owned
    int32_t* texCoords = nullptr;      // faceCount x 6, file corner order; owned
    uint32_t vertexCount = 0;          // per frame
    uint32_t frameCount = 0;           // at least 1
    int32_t* vertices = nullptr;       // frameCount x vertexCount x 3, file value / 3; owned
};

// One sub-mesh's share of what a Draw's pixels depend on: the kit mesh of the
// frame drawn, its contents' revision and both textures' sizes.
struct QeMeshPictureSource {
    const KitMesh* mesh;
    uint64_t revision;
    int32_t size[2][3];          // width, height, pitch of texture and skinTexture
};

// The heroine stands still for most frames: the picture of the last Draw is kept
// to be blitted by the next identical one. What the pixels depend on is recorded
// with it: the target's size (the projection's centre, its focal length, the
// clipping), the scale, rotation and position, the skin, and per sub-mesh the
// frame's kit mesh, its revision and its textures' sizes. The drawing overwrites
// what it covers, so the kept pixels do not depend on what lies under them.
struct QeMeshPicture {
    QeMeshPicture() = default;
    QeMeshPicture(const QeMeshPicture&) = delete;
    QeMeshPicture& operator=(const QeMeshPicture&) = delete;
    ~QeMeshPicture();
    // Forgets the recorded state and the pixels.
    void Clear();
    // Forgets the pixels and their spans: nothing is kept.
    void ForgetPixels();

    bool known = false;                        // the fields below describe the last Draw
    int32_t targetWidth = 0, targetHeight = 0;
    int32_t scale[3] = {}, rotation[3] = {}, position[3] = {};
    int32_t skin = 0;
    uint32_t sourceCount = 0;
    QeMeshPictureSource* sources = nullptr;    // sourceCount entries, owned (tracked array)
    bool kept = false;                         // pixels and box hold that Draw's drawing
    KitAlphaSurface pixels;                    // alpha 255 where drawn; empty when nothing was
    KitAlphaSpans spans;                       // where pixels show, made with them
    KitRect box = {};                          // where pixels go in the target
};

class QeMeshKit : public QeMesh {
public:
    // Scale 0.5 on each axis, rotation (92160, 92160, 0), position (0, 131070, 0),
    // no sub-meshes, skin 0.
    QeMeshKit();
    ~QeMeshKit() override;

    // Reads the whole file through the kit's file object, then LoadMemory; the
    // file's bytes count in the data memory budget (kit/databudget.h) while the
    // mesh is read from them.
    bool Load(const wchar_t* path) override;
    // Parses a mesh file held in memory (not kept). Replaces what the mesh held;
    // false, with the mesh empty, for an unusable file (see the top of this file).
    // The kit meshes are created but stay empty until BuildFrames.
    bool LoadMemory(const void* data, uint32_t size);

    // Turns every frame of every sub-mesh into a complete kit mesh (vertices
    // divided by 14, corners reversed, white faces, the current skin's texture),
    // loads each sub-mesh's texture and the second skin from directory followed
    // directly by the name (directory ends with a separator, or is empty for the
    // current directory), and sets frameCount. A texture that cannot be loaded,
    // whose name would lead out of the data directory (kit/dataname.h), that is
    // past a mesh texture's limits or would take the mesh's textures past
    // kMeshTexturePixels (kit/datalimits.h) leaves its surface empty, with one
    // line on stderr (kit/refusal.h): those faces are drawn flat white. False when the kit
    // cannot create a frame mesh (out of memory). display may be null (the
    // projection then uses the target's smaller side).
    bool BuildFrames(KitDisplay* display, const wchar_t* directory);

    // Draws every sub-mesh, in file order, into target with the mesh's scale,
    // rotation and position, textured. A frame past a sub-mesh's last draws its
    // last frame (each sub-mesh clamps on its own).
    //
    // The second of two Draws in a row that would give the same pixels keeps
    // them (see QeMeshPicture), and the Draws that follow blit them until
    // anything they depend on changes: the result is the same to the pixel.
    // The textures change through BuildFrames (which builds new frames), SetSkin
    // or SurfaceFree; pictures put into them otherwise at their old size are not
    // seen. Writes straight into a kit mesh's arrays must be followed by a setter
    // call or MeshBeginUpdate / MeshEndUpdate.
    void Draw(KitSurface* target, uint32_t frame);
    // True when the last Draw blitted the kept picture.
    bool LastDrawBlitted() const { return lastDrawBlitted; }

    void SetSkin(int32_t skin) override;
    int32_t GetSkin() override { return skin; }

    uint32_t subMeshCount = 0;
    QeSubMesh* subMeshes = nullptr;    // subMeshCount records, owned (tracked array)
    int32_t skin = 0;
    // Why the last Load or LoadMemory failed, for authors' tools (a static text,
    // or the data memory budget's reason, valid until the next load); null
    // after a successful load and before any.
    const char* problem = nullptr;

private:
    // The sub-meshes' own arrays, counted in the data memory budget
    // (kit/databudget.h) from LoadMemory to FreeSubMeshes; the kit meshes count
    // themselves. A load whose arrays and kit meshes would not fit the budget
    // fails with its reason.
    uint64_t countedBytes = 0;
    std::string budgetProblem;
    // Destroys the sub-meshes and leaves the mesh without any.
    void FreeSubMeshes();
    // True when a Draw into target at frame would give the picture's pixels; when
    // not, records what it would be drawn from instead (known is false when that
    // fails for want of memory).
    bool SameAsPicture(const KitSurface* target, uint32_t frame);
    // Rasterises every sub-mesh; with keep, also keeps the pixels in picture.
    void Render(KitSurface* target, uint32_t frame, bool keep);

    QeMeshPicture picture;
    bool lastDrawBlitted = false;
};
