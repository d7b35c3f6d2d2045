// KitMesh: creation, the setters, the model transform and the render loop that
// transforms, projects, culls and sorts the faces before raster.cpp fills them.
#include "kit/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/raster.h"

// A vertex of the current render in camera space.
struct RasterVertex {
    int64_t x, y, z;
};

// Single bits, so that the codes of three corners can be ANDed: a bit that survives names a side
// that all of them lie beyond. kBehind is stored alone, since such a vertex has no projection to
// compare with the sides.
constexpr uint32_t kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8, kBehind = 16;

// Where a vertex of the current render lies against the view, packed: its
// projection (1/1024 pixel, offset applied) when it is guarded, that is in front
// and within the guard band, so that its faces can be filled directly (0
// otherwise); and its outcode (kBehind, or the sides of the target it lies
// beyond) with kGuarded when guarded.
struct RasterScreenPoint {
    int32_t sx, sy;
    uint32_t flags;
};
constexpr uint32_t kGuarded = 32;

// A face in depth order: its corners' vertex indices and its index.
struct RasterDepthFace {
    int32_t corner[3];
    int32_t face;
};

// Scratch space of the renderer, sized once with the mesh so that a render
// allocates nothing, and the work that depends only on the mesh's vertices and
// faces and on its rotation and scale, kept from one render to the next: while
// only the translation changes (a figure walking), a render neither rotates a
// vertex nor sorts a face.
struct KitMeshWork {
    RasterVertex* vertices;   // vertexCount
    uint64_t* order;          // faceCount sort keys: depth above, face index in the low bits
    uint64_t* spare;          // faceCount, the sort's second buffer
    int64_t (*rotated)[3];    // vertexCount: (m v) >> 16, the camera position less the translation
    RasterScreenPoint* screen;   // vertexCount
    RasterDepthFace* byDepth; // faceCount: every face, farther first, equal depths in face order
    int32_t* shown;           // faceCount: the faces of this render that may show, in that order
    uint64_t revision;        // the mesh's revision the two above were made for; 0: none
    int64_t matrix[3][3];     // and the transform's matrix
};

static constexpr int32_t kMaxSide = 4096;   // the largest picture the kit makes
static constexpr int kIndexBits = 21;   // face indices below kKitMeshMaxCount fit
static_assert((int64_t(1) << kIndexBits) > kKitMeshMaxCount, "face index bits");

// The shared source of KitMesh::revision.
static uint64_t NextRevision()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

uint64_t MeshMemoryBytes(int32_t vertexCount, int32_t faceCount)
{
    const uint64_t v = uint64_t(vertexCount > 0 ? vertexCount : 0) + 1, f = uint64_t(faceCount > 0 ? faceCount : 0) + 1;
    return v * (sizeof(KitMeshVertex) + sizeof(RasterVertex) + sizeof(int64_t[3]) + sizeof(RasterScreenPoint)) +
           f * (sizeof(KitMeshFace) + 2 * sizeof(uint64_t) + sizeof(RasterDepthFace) + sizeof(int32_t)) +
           sizeof(KitMeshWork);
}

int DisplayCreateMesh(KitDisplay* display, KitMesh* mesh, int32_t vertexCount, int32_t faceCount)
{
    if (!mesh)
        return 4;
    MeshFree(mesh);
    if (vertexCount < 0 || faceCount < 0 || vertexCount > kKitMeshMaxCount || faceCount > kKitMeshMaxCount ||
        (faceCount > 0 && vertexCount == 0))
        return 4;
    KitMeshVertex* vertices = static_cast<KitMeshVertex*>(calloc(size_t(vertexCount) + 1, sizeof(KitMeshVertex)));
    KitMeshFace* faces = static_cast<KitMeshFace*>(calloc(size_t(faceCount) + 1, sizeof(KitMeshFace)));
    KitMeshWork* work = static_cast<KitMeshWork*>(calloc(1, sizeof(KitMeshWork)));
    RasterVertex* workVertices = static_cast<RasterVertex*>(calloc(size_t(vertexCount) + 1, sizeof(RasterVertex)));
    uint64_t* order = static_cast<uint64_t*>(calloc(size_t(faceCount) + 1, sizeof(uint64_t)));
    uint64_t* spare = static_cast<uint64_t*>(calloc(size_t(faceCount) + 1, sizeof(uint64_t)));
    int64_t(*rotated)[3] = static_cast<int64_t(*)[3]>(calloc(size_t(vertexCount) + 1, sizeof(int64_t[3])));
    RasterScreenPoint* screen =
        static_cast<RasterScreenPoint*>(calloc(size_t(vertexCount) + 1, sizeof(RasterScreenPoint)));
    RasterDepthFace* byDepth = static_cast<RasterDepthFace*>(calloc(size_t(faceCount) + 1, sizeof(RasterDepthFace)));
    int32_t* shown = static_cast<int32_t*>(calloc(size_t(faceCount) + 1, sizeof(int32_t)));
    if (!vertices || !faces || !work || !workVertices || !order || !spare || !rotated || !screen || !byDepth || !shown) {
        free(vertices);
        free(faces);
        free(work);
        free(workVertices);
        free(order);
        free(spare);
        free(rotated);
        free(screen);
        free(byDepth);
        free(shown);
        return 2;
    }
    for (int32_t i = 0; i < faceCount; i++)
        faces[i].color = 0xFFFFFF;
    work->vertices = workVertices;
    work->order = order;
    work->spare = spare;
    work->rotated = rotated;
    work->screen = screen;
    work->byDepth = byDepth;
    work->shown = shown;
    mesh->vertices = vertices;
    mesh->faces = faces;
    mesh->vertexCount = vertexCount;
    mesh->faceCount = faceCount;
    mesh->work = work;
    if (display && display->backBuffer.pixels)
        mesh->focalSide = std::min(display->backBuffer.width, display->backBuffer.height);
    mesh->revision = NextRevision();
    KitDataMemoryTake(MeshMemoryBytes(vertexCount, faceCount));
    return 0;
}

void MeshFree(KitMesh* mesh)
{
    if (!mesh)
        return;
    free(mesh->vertices);
    free(mesh->faces);
    if (mesh->work) {
        free(mesh->work->vertices);
        free(mesh->work->order);
        free(mesh->work->spare);
        free(mesh->work->rotated);
        free(mesh->work->screen);
        free(mesh->work->byDepth);
        free(mesh->work->shown);
        free(mesh->work);
        KitDataMemoryGive(MeshMemoryBytes(mesh->vertexCount, mesh->faceCount));
    }
    *mesh = KitMesh();
    mesh->revision = NextRevision();
}

static bool CoordInRange(int32_t c)
{
    return c >= -kKitMeshMaxCoord && c <= kKitMeshMaxCoord;
}

int MeshSetVertex(KitMesh* mesh, int32_t index, int32_t x, int32_t y, int32_t z)
{
    if (!mesh || index < 0 || index >= mesh->vertexCount || !CoordInRange(x) || !CoordInRange(y) ||
        !CoordInRange(z))
        return 4;
    mesh->vertices[index] = {x, y, z};
    mesh->revision = NextRevision();
    return 0;
}

int MeshSetFace(KitMesh* mesh, int32_t face, int32_t v0, int32_t v1, int32_t v2, uint32_t color)
{
    if (!mesh || face < 0 || face >= mesh->faceCount)
        return 4;
    const int32_t n = mesh->vertexCount;
    if (v0 < 0 || v0 >= n || v1 < 0 || v1 >= n || v2 < 0 || v2 >= n)
        return 4;
    KitMeshFace& f = mesh->faces[face];
    f.index[0] = v0;
    f.index[1] = v1;
    f.index[2] = v2;
    f.color = color & 0xFFFFFF;
    mesh->revision = NextRevision();
    return 0;
}

int MeshSetFaceTexture(KitMesh* mesh, int32_t face, const KitSurface* texture,
                       int32_t u0, int32_t v0, int32_t u1, int32_t v1, int32_t u2, int32_t v2)
{
    if (!mesh || face < 0 || face >= mesh->faceCount)
        return 4;
    KitMeshFace& f = mesh->faces[face];
    f.texture = texture;
    const int32_t uv[6] = {u0, v0, u1, v1, u2, v2};
    std::copy(uv, uv + 6, f.uv);
    mesh->revision = NextRevision();
    return 0;
}

int MeshBeginUpdate(KitMesh* mesh)
{
    if (!mesh)
        return 4;
    mesh->updateDepth++;
    mesh->revision = NextRevision();
    return 0;
}

int MeshEndUpdate(KitMesh* mesh)
{
    if (!mesh || mesh->updateDepth <= 0)
        return 4;
    mesh->updateDepth--;
    mesh->revision = NextRevision();
    return 0;
}

int MeshResetTransform(KitMesh* mesh)
{
    if (!mesh)
        return 4;
    for (int i = 0; i < 3; i++) {
        mesh->scale[i] = 65536;
        mesh->rotation[i] = 0;
        mesh->translation[i] = 0;
    }
    return 0;
}

int MeshScale(KitMesh* mesh, int32_t sx, int32_t sy, int32_t sz)
{
    if (!mesh)
        return 4;
    const int32_t factor[3] = {sx, sy, sz};
    int64_t result[3];
    // All three results are checked before any is stored, so a refused call leaves the scale as it
    // was. The product needs 64 bits: 65536 (1.0) times 32768 (0.5) is 2^31, and the shift brings
    // it to 32768.
    for (int i = 0; i < 3; i++) {
        result[i] = (int64_t(mesh->scale[i]) * factor[i]) >> 16;
        if (result[i] < -kKitMeshMaxScale || result[i] > kKitMeshMaxScale)
            return 4;
    }
    for (int i = 0; i < 3; i++)
        mesh->scale[i] = int32_t(result[i]);
    return 0;
}

int MeshRotate(KitMesh* mesh, int32_t ax, int32_t ay, int32_t az)
{
    if (!mesh)
        return 4;
    const int32_t add[3] = {ax, ay, az};
    // Adding as unsigned wraps without overflow, and the mask keeps the angle in 0..4095: turning
    // by -1024 from 0 gives 3072.
    for (int i = 0; i < 3; i++)
        mesh->rotation[i] = int32_t((uint32_t(mesh->rotation[i]) + uint32_t(add[i])) & 4095u);
    return 0;
}

int MeshTranslate(KitMesh* mesh, int32_t tx, int32_t ty, int32_t tz)
{
    if (!mesh)
        return 4;
    const int32_t add[3] = {tx, ty, tz};
    for (int i = 0; i < 3; i++) {
        // Summed in 64 bits and then held at the int32_t limits, so a far translation stops at the
        // limit instead of wrapping to the other side.
        const int64_t t = int64_t(mesh->translation[i]) + add[i];
        mesh->translation[i] = int32_t(std::clamp<int64_t>(t, INT32_MIN, INT32_MAX));
    }
    return 0;
}

static constexpr double kPi = 3.14159265358979323846;

// sin in 1/65536 for each 1/4096 of a turn, built once.
struct SineTable {
    int32_t value[4096];
    SineTable()
    {
        for (int i = 0; i < 4096; i++)
            value[i] = int32_t(std::lround(std::sin(double(i) * (2.0 * kPi / 4096.0)) * 65536.0));
    }
};

int32_t KitSin(int32_t angle)
{
    // Built on the first call. The mask below also serves negative angles: -1024 reads entry 3072,
    // which is -65536.
    static const SineTable table;
    return table.value[uint32_t(angle) & 4095u];
}

int32_t KitCos(int32_t angle)
{
    // The cosine is the sine a quarter turn (1024) further on; the unsigned sum cannot overflow
    // for angles near INT32_MAX.
    return KitSin(int32_t(uint32_t(angle) + 1024u));
}

// a * b for 3 x 3 matrices in 1/65536.
static void Multiply(const int64_t a[3][3], const int64_t b[3][3], int64_t out[3][3])
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            out[i][j] = (a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j]) >> 16;
}

void RasterMakeTransform(const KitMesh* mesh, RasterTransform* out)
{
    const int64_t cx = KitCos(mesh->rotation[0]), sx = KitSin(mesh->rotation[0]);
    const int64_t cy = KitCos(mesh->rotation[1]), sy = KitSin(mesh->rotation[1]);
    const int64_t cz = KitCos(mesh->rotation[2]), sz = KitSin(mesh->rotation[2]);
    // The rotations as matrices on column vectors (see kit/mesh.h); the vertex meets z first.
    const int64_t rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 65536}};
    const int64_t ry[3][3] = {{cy, 0, -sy}, {0, 65536, 0}, {sy, 0, cy}};
    const int64_t rx[3][3] = {{65536, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    int64_t yz[3][3], xyz[3][3];
    Multiply(ry, rz, yz);
    Multiply(rx, yz, xyz);
    // Scale first: column j carries the scale of axis j. 1/65536 * 16.16 -> 2^-24.
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++)
            out->m[i][j] = (xyz[i][j] * mesh->scale[j]) >> 8;
        out->t[i] = mesh->translation[i];
    }
}

void RasterTransformPoint(const RasterTransform& transform, const KitMeshVertex& v, int64_t out[3])
{
    // A matrix entry of 1.0 is 2^24, so after the shift a coordinate of 1 comes out as 256. The
    // translation is added unscaled and is therefore in these finer units too.
    for (int i = 0; i < 3; i++)
        out[i] = ((transform.m[i][0] * v.x + transform.m[i][1] * v.y + transform.m[i][2] * v.z) >> 16) +
                 transform.t[i];
}

// Sorts count face keys, in face order, whose depths (the bits above
// the index) lie within nearest .. farthest; returns the buffer holding them
// sorted (keys or spare). A stable radix sort on the depth less nearest, from the
// lowest digit, in as few passes of at most 11 bits as the depths' spread needs
// (two of 10 bits for a figure like the heroine's, whose depths spread over 2^19):
// equal depths keep face order, which is the keys' order, and nothing in it
// branches on the data.
static uint64_t* SortKeys(uint64_t* keys, uint64_t* spare, int32_t count, uint64_t nearest, uint64_t farthest)
{
    constexpr int kMaxDigitBits = 11, kMaxPasses = (42 + kMaxDigitBits - 1) / kMaxDigitBits;
    int bits = 0;
    for (uint64_t range = farthest - nearest; range != 0; range >>= 1)
        bits++;
    const int passes = (bits + kMaxDigitBits - 1) / kMaxDigitBits;
    if (passes == 0)
        return keys;
    const int digitBits = (bits + passes - 1) / passes;
    const uint64_t digitMask = (uint64_t(1) << digitBits) - 1;
    // The digits' counts, then where each digit's keys go: 32 KB, kept per
    // thread rather than on the stack, and cleared only as far as used.
    static thread_local int32_t start[kMaxPasses][1 << kMaxDigitBits];
    for (int p = 0; p < passes; p++)
        std::fill(start[p], start[p] + digitMask + 1, 0);
    for (int32_t i = 0; i < count; i++) {
        const uint64_t depth = (keys[i] >> kIndexBits) - nearest;
        for (int p = 0; p < passes; p++)
            start[p][(depth >> (digitBits * p)) & digitMask]++;
    }
    uint64_t* from = keys;
    uint64_t* to = spare;
    for (int p = 0; p < passes; p++) {
        int32_t sum = 0;
        for (uint64_t d = 0; d <= digitMask; d++) {
            const int32_t n = start[p][d];
            start[p][d] = sum;
            sum += n;
        }
        for (int32_t i = 0; i < count; i++) {
            const uint64_t depth = (from[i] >> kIndexBits) - nearest;
            to[start[p][(depth >> (digitBits * p)) & digitMask]++] = from[i];
        }
        std::swap(from, to);
    }
    return from;
}

// Rotates and scales every vertex and sorts every face by depth, when the
// vertices, the faces or the transform's matrix changed since the last render.
// A face's depth is the sum of its corners' camera z; the translation adds the
// same to every sum, so the order does not depend on it.
static void PrepareRotation(KitMesh* mesh, const RasterTransform& transform)
{
    KitMeshWork* work = mesh->work;
    if (work->revision == mesh->revision && memcmp(work->matrix, transform.m, sizeof work->matrix) == 0)
        return;
    RasterTransform rotation = transform;
    rotation.t[0] = rotation.t[1] = rotation.t[2] = 0;
    for (int32_t i = 0; i < mesh->vertexCount; i++)
        RasterTransformPoint(rotation, mesh->vertices[i], work->rotated[i]);
    // Rotated depth sums lie within +-2^41; the key keeps 42 bits of depth above the index.
    const int64_t depthBias = int64_t(1) << 41;
    uint64_t nearest = UINT64_MAX, farthest = 0;
    for (int32_t f = 0; f < mesh->faceCount; f++) {
        const int32_t* index = mesh->faces[f].index;
        const int64_t depth = work->rotated[index[0]][2] + work->rotated[index[1]][2] + work->rotated[index[2]][2];
        const uint64_t farness = uint64_t((depthBias - 1) - depth);
        nearest = std::min(nearest, farness);
        farthest = std::max(farness, farthest);
        work->order[f] = (farness << kIndexBits) | uint64_t(f);
    }
    const uint64_t* sorted = work->order;
    if (mesh->faceCount > 1)
        sorted = SortKeys(work->order, work->spare, mesh->faceCount, nearest, farthest);
    const uint64_t indexMask = (uint64_t(1) << kIndexBits) - 1;
    for (int32_t n = 0; n < mesh->faceCount; n++) {
        const int32_t f = int32_t(sorted[n] & indexMask);
        const int32_t* index = mesh->faces[f].index;
        work->byDepth[n] = {{index[0], index[1], index[2]}, f};
    }
    work->revision = mesh->revision;
    memcpy(work->matrix, transform.m, sizeof work->matrix);
}

// Moves every rotated vertex by the translation, projects it and classifies it
// against the view.
static void PrepareVertices(KitMesh* mesh, const RasterTransform& transform, const RasterView& view)
{
    const int64_t right = int64_t(view.width) * 1024, bottom = int64_t(view.height) * 1024;
    for (int32_t i = 0; i < mesh->vertexCount; i++) {
        RasterVertex& out = mesh->work->vertices[i];
        RasterScreenPoint& screen = mesh->work->screen[i];
        const int64_t* r = mesh->work->rotated[i];
        out = {r[0] + transform.t[0], r[1] + transform.t[1], r[2] + transform.t[2]};
        if (out.z + (int64_t(1) << 19) < kRasterNearDepth) {
            screen = {0, 0, kBehind};
            continue;
        }
        int64_t sx, sy;
        RasterProject(out.x, out.y, out.z, view.width, view.height, view.focal, &sx, &sy);
        sx += view.offsetX;
        sy += view.offsetY;
        const uint32_t outcode =
            (sx < 0 ? kLeft : 0) | (sx > right ? kRight : 0) | (sy < 0 ? kAbove : 0) | (sy > bottom ? kBelow : 0);
        const bool guarded = sx >= -kRasterGuard && sx <= kRasterGuard && sy >= -kRasterGuard && sy <= kRasterGuard;
        screen = guarded ? RasterScreenPoint{int32_t(sx), int32_t(sy), outcode | kGuarded}
                         : RasterScreenPoint{0, 0, outcode};
    }
}

// Lists in work->shown, in depth order, the faces that may show: not wholly
// behind the camera or beyond one side of the target, and, when they can be
// filled directly, running clockwise on the screen (front faces). About half a
// figure's faces are back faces in no order, so the test does not branch.
// Returns how many.
static int32_t CollectFaces(const KitMesh* mesh)
{
    const RasterScreenPoint* screen = mesh->work->screen;
    const RasterDepthFace* byDepth = mesh->work->byDepth;
    int32_t* shown = mesh->work->shown;
    int32_t count = 0;
    for (int32_t n = 0; n < mesh->faceCount; n++) {
        const RasterDepthFace& face = byDepth[n];
        const RasterScreenPoint& a = screen[face.corner[0]];
        const RasterScreenPoint& b = screen[face.corner[1]];
        const RasterScreenPoint& c = screen[face.corner[2]];
        // Within the guard band the products fit 64 bits; outside it the
        // points are 0 and the area is not used.
        const int64_t area = int64_t(b.sx - a.sx) * int64_t(c.sy - a.sy) - int64_t(b.sy - a.sy) * int64_t(c.sx - a.sx);
        const uint32_t all = a.flags & b.flags & c.flags;
        const int32_t guarded = int32_t(all >> 5) & 1;
        const int32_t inside = int32_t((all & ~kGuarded) == 0);
        shown[count] = face.face;
        count += inside & ((guarded ^ 1) | int32_t(area > 0));
    }
    return count;
}

static RasterPaint FacePaint(const KitMeshFace& face, bool textured)
{
    const KitSurface* texture = face.texture;
    if (textured && texture && texture->pixels && texture->width > 0 && texture->height > 0)
        return {0, texture->pixels, texture->width, texture->height, texture->pitch};
    return {KitColorTo565(face.color), nullptr, 0, 0, 0};
}

int SurfaceRenderMesh(KitSurface* target, KitMesh* mesh, int32_t offsetX, int32_t offsetY, uint32_t flags)
{
    return SurfaceRenderMeshCoverage(target, mesh, offsetX, offsetY, flags, nullptr);
}

int SurfaceRenderMeshCoverage(KitSurface* target, KitMesh* mesh, int32_t offsetX, int32_t offsetY, uint32_t flags,
                              uint8_t* coverage)
{
    if (!target || !mesh)
        return 4;
    if (mesh->updateDepth > 0)
        return 1;
    // Sides up to the kit's largest picture keep the projection within 64 bits.
    if (target->width > kMaxSide || target->height > kMaxSide)
        return 4;
    if (!target->pixels || target->width <= 0 || target->height <= 0 || mesh->faceCount == 0)
        return 0;
    RasterView view;
    view.width = target->width;
    view.height = target->height;
    view.focal = std::min(mesh->focalSide > 0 ? mesh->focalSide : std::min(target->width, target->height), kMaxSide);
    view.offsetX = int64_t(offsetX) * 1024;
    view.offsetY = int64_t(offsetY) * 1024;
    RasterTransform transform;
    RasterMakeTransform(mesh, &transform);
    PrepareRotation(mesh, transform);
    PrepareVertices(mesh, transform, view);
    const int32_t count = CollectFaces(mesh);
    const bool textured = (flags & KIT_MESH_TEXTURED) != 0;
    const RasterVertex* vertices = mesh->work->vertices;
    const RasterScreenPoint* screen = mesh->work->screen;
    const int32_t* shown = mesh->work->shown;
    for (int32_t n = 0; n < count; n++) {
        // The faces come in depth order, far apart in memory: the one a few
        // places on is fetched while this one is drawn.
        if (n + 4 < count)
            __builtin_prefetch(&mesh->faces[shown[n + 4]]);
        const KitMeshFace& face = mesh->faces[shown[n]];
        const RasterScreenPoint* point[3] = {&screen[face.index[0]], &screen[face.index[1]], &screen[face.index[2]]};
        const bool guarded = (point[0]->flags & point[1]->flags & point[2]->flags & kGuarded) != 0;
        RasterPaint paint = FacePaint(face, textured);
        paint.coverage = coverage;
        double u[3] = {0, 0, 0}, v[3] = {0, 0, 0};
        if (paint.texels)
            for (int i = 0; i < 3; i++) {
                u[i] = double(face.uv[2 * i]) * paint.width / 256.0;
                v[i] = double(face.uv[2 * i + 1]) * paint.height / 256.0;
            }
        if (guarded) {
            RasterScreenCorner corners[3];
            for (int i = 0; i < 3; i++)
                corners[i] = {point[i]->sx, point[i]->sy, u[i], v[i]};
            RasterFillTriangle(target, corners, paint);
        } else {
            RasterCameraCorner camera[3];
            for (int i = 0; i < 3; i++) {
                const RasterVertex& corner = vertices[face.index[i]];
                camera[i] = {corner.x, corner.y, corner.z, u[i], v[i]};
            }
            RasterClippedFace(target, view, camera, paint);
        }
    }
    return 0;
}

int SurfaceCutOut(const KitSurface* source, const uint8_t* coverage, KitAlphaSurface* out, KitRect* box)
{
    if (!source || !coverage || !out || !box)
        return 4;
    AlphaSurfaceFree(out);
    *box = {0, 0, 0, 0};
    const int32_t width = source->pixels ? source->width : 0, height = source->pixels ? source->height : 0;
    KitRect found = {width, height, 0, 0};
    for (int32_t y = 0; y < height; y++) {
        const uint8_t* row = coverage + size_t(y) * size_t(width);
        int32_t left = 0, right = width;
        while (left < right && !row[left])
            left++;
        if (left == right)
            continue;
        while (!row[right - 1])
            right--;
        found = {std::min(found.left, left), std::min(found.top, y), std::max(found.right, right), y + 1};
    }
    if (found.left >= found.right)
        return 0;
    const int32_t w = found.right - found.left, h = found.bottom - found.top;
    uint8_t* alpha = static_cast<uint8_t*>(malloc(size_t(w) * size_t(h)));
    if (!alpha || SurfaceCreate(&out->color, w, h) != 0) {
        free(alpha);
        return 2;
    }
    AlphaSurfaceAdoptAlpha(out, alpha);
    for (int32_t y = 0; y < h; y++) {
        const size_t at = size_t(found.top + y) * size_t(width) + size_t(found.left);
        const uint16_t* from = source->pixels + size_t(found.top + y) * size_t(source->pitch) + size_t(found.left);
        uint16_t* to = out->color.pixels + size_t(y) * size_t(out->color.pitch);
        uint8_t* a = alpha + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; x++) {
            const bool marked = coverage[at + size_t(x)] != 0;
            to[x] = marked ? from[x] : 0;
            a[x] = marked ? 255 : 0;
        }
    }
    *box = found;
    return 0;
}
