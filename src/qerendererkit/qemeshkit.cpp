// QeMeshKit: reading ".Qem" files, building the kit's meshes, drawing and skins.
#include "qerendererkit/qemeshkit.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <new>

#include "kit/databudget.h"
#include "kit/datalimits.h"
#include "kit/dataname.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "qecore/qeallocator.h"
#include "qecore/qestreammembuffer.h"

namespace {

// The smallest sub-mesh record: the first word, an empty name's 0 byte, F, K, V
// and the last word.
constexpr uint32_t kMinRecordBytes = 4 + 1 + 4 + 4 + 4 + 4;
// The bytes of one triangle: three s16 indices and six s32 texture coordinates.
constexpr uint32_t kFaceBytes = 3 * 2 + 6 * 4;
// Load's refusal text spells the limit out in words, so changing the constant alone stops the
// build here until both agree.
static_assert(kMeshFileLimit.maxBytes == 16u << 20, "Load's message gives the limit as 16 MiB");
// The bytes of one vertex of one frame.
constexpr uint32_t kVertexBytes = 3 * 4;
// The longest texture name, without its 0 byte.
constexpr uint32_t kMaxNameLength = 511;
// The largest file value whose model coordinate trunc(c / 42) the kit takes.
constexpr int64_t kMaxFileCoord = int64_t(kKitMeshMaxCoord) * 42 + 41;

// A tracked array of count default-constructed objects of a non-trivial type;
// null when out of memory. FreeObjects destroys them and releases the block.
template <class T>
T* NewObjects(uint32_t count)
{
    // Keeps the block's byte count within 32 bits, so sizeof(T) * count below cannot wrap.
    if (count > UINT32_MAX / sizeof(T))
        return nullptr;
    void* block = QeAllocator::TrackedNewArray(sizeof(T) * count, count, nullptr);
    if (!block)
        return nullptr;
    T* objects = static_cast<T*>(block);
    for (uint32_t i = 0; i < count; ++i)
        new (&objects[i]) T();
    return objects;
}

// count must be the number the array was made with: the objects were built by placement new, so
// their destructors have to be called by hand before the block goes. Null is accepted, which lets
// FreeSubMeshes run on a mesh that holds nothing.
template <class T>
void FreeObjects(T* objects, uint32_t count)
{
    if (!objects)
        return;
    for (uint32_t i = 0; i < count; ++i)
        objects[i].~T();
    QeAllocator::TrackedDeleteArray(objects);
}

// The subtraction is unsigned, so it relies on the position never passing the size. An attached
// memory stream keeps to that: its capacity equals its size, and Seek refuses anything beyond.
uint32_t Left(QeStream& stream)
{
    return stream.Size() - stream.Tell();
}

// Loads directory + name into surface, counting its pixels into *used (all the
// mesh's textures together, at most kMeshTexturePixels). A name leading out of
// the data directory, a texture that cannot be loaded or one past the limits
// leaves the surface empty and is refused (an empty name silently).
void LoadTexture(KitDisplay* display, KitSurface* surface, const wchar_t* directory, const char* name,
                 uint64_t* used)
{
    // Emptying the surface first means each early return below leaves it empty, also when
    // BuildFrames runs a second time.
    SurfaceFree(surface);
    if (!name[0])
        return;
    const std::string file = KitDataFileName("", name);
    if (const char* problem = KitDataNameProblem("", name)) {
        KitRefuseFile(file.c_str(), problem);
        return;
    }
    const std::wstring path = std::wstring(directory) + KitWiden(name);
    std::string why;
    if (DisplayLoadSurfaceFile(display, surface, path.c_str(), kMeshTextureLimit, &why) != 0) {
        KitRefuseFile(file.c_str(), why.c_str());
        return;
    }
    const uint64_t pixels = uint64_t(SurfaceWidth(surface)) * uint64_t(SurfaceHeight(surface));
    // The size is known only after loading, so a texture that breaks the total is released again.
    // *used stays as it was, and a smaller texture later on can still fit.
    if (*used + pixels > kMeshTexturePixels) {
        SurfaceFree(surface);
        KitRefuseFileF(file.c_str(), "a mesh's textures would hold more than %llu pixels with it",
                       static_cast<unsigned long long>(kMeshTexturePixels));
        return;
    }
    *used += pixels;
}

// Reads one sub-mesh record into s; false for an unusable one, with *why telling
// what is wrong. *budget is what is left of kQeMeshMaxKitElements and shrinks by
// this record's share.
bool ReadSubMesh(QeStream& in, QeSubMesh* s, uint64_t* budget, const char** why)
{
    *why = "the file ends inside a sub-mesh";
    // At least 21 bytes must remain, which covers the first word and the start of the name. The
    // variable parts are checked again as their counts become known.
    if (Left(in) < kMinRecordBytes)
        return false;
    in.ReadInt();

    // The name: a 0 byte within the first 512 bytes left.
    const uint32_t start = in.Tell();
    uint32_t length = 0;
    bool ended = false;
    // Up to 512 bytes are examined: 511 characters and the 0 byte. A 0 byte at index 511 still
    // ends a valid name, while 512 bytes without one leave length at 512, which selects the
    // "longer than 511" message below.
    for (uint32_t limit = Left(in); length < limit && length <= kMaxNameLength; ++length) {
        uint8_t b;
        if (!in.Read(&b, 1))
            return false;
        if (b == 0) {
            ended = true;
            break;
        }
    }
    // The scan only measured the name. The stream goes back to its start and copies length + 1
    // bytes, so the terminator comes along and the position ends just after it.
    if (!ended || !in.Seek(start) || !in.Read(s->textureName, length + 1)) {
        if (length > kMaxNameLength)
            *why = "a texture name is longer than 511 characters";
        return false;
    }

    // A long name may have used up the bytes that the minimum record check counted on.
    if (Left(in) < 4)
        return false;
    const int32_t faces = in.ReadInt();
    if (faces < 0 || faces > kKitMeshMaxCount) {
        *why = "a triangle count is negative or too large";
        return false;
    }
    // The 12 bytes are the frame count, the vertex count and the last word, which follow the
    // triangle data. Two triangles need 2 * 30 + 12 = 72 bytes. Checking before allocating keeps a
    // false count from asking for more memory than the file can back.
    if (uint64_t(faces) * kFaceBytes + 12 > Left(in))
        return false;
    s->faceCount = uint32_t(faces);
    s->indices = QeNewArray<int16_t>(size_t(faces) * 3);
    s->texCoords = QeNewArray<int32_t>(size_t(faces) * 6);
    *why = "out of memory";
    // Nothing is released on failure here or below: the arrays already belong to s, and LoadMemory
    // frees all sub-meshes when this function returns false.
    if (!s->indices || !s->texCoords)
        return false;
    for (uint32_t i = 0; i < s->faceCount * 3; ++i)
        s->indices[i] = in.ReadShort();
    for (uint32_t i = 0; i < s->faceCount * 6; ++i)
        s->texCoords[i] = in.ReadInt();

    const int32_t frames = in.ReadInt();
    const int32_t vertices = in.ReadInt();
    *why = "a frame count is 0 or negative, or a vertex count negative or too large";
    if (frames < 1 || vertices < 0 || vertices > kKitMeshMaxCount)
        return false;
    const uint64_t values = uint64_t(frames) * uint64_t(vertices);
    *why = "the file ends inside a sub-mesh";
    // The 4 bytes are the record's last word, so neither the vertex loop nor the final ReadInt can
    // run short.
    if (values * kVertexBytes + 4 > Left(in))
        return false;
    // Ten frames of 100 triangles and 80 vertices cost 10 * 181 = 1810 elements. The extra 1 makes
    // empty frames cost something too; without it a record with no triangles and no vertices could
    // claim a huge frame count for free.
    const uint64_t elements = uint64_t(frames) * (uint64_t(faces) + uint64_t(vertices) + 1);
    *why = "the frames hold more triangles and vertices than the rasteriser is given";
    if (elements > *budget)
        return false;
    *budget -= elements;
    s->frameCount = uint32_t(frames);
    s->vertexCount = uint32_t(vertices);
    *why = "a triangle corner names a vertex outside the vertex count";
    // The indices precede the vertex count in the file, so they can be checked only now. With a
    // vertex count of 0, any triangle is refused.
    for (uint32_t i = 0; i < s->faceCount * 3; ++i)
        if (s->indices[i] < 0 || s->indices[i] >= vertices)
            return false;

    *why = "out of memory";
    s->vertices = QeNewArray<int32_t>(size_t(values) * 3);
    if (!s->vertices)
        return false;
    for (uint64_t i = 0; i < values * 3; ++i) {
        const int32_t c = in.ReadInt();
        if (c > kMaxFileCoord || c < -kMaxFileCoord) {
            *why = "a vertex lies beyond the rasteriser's range";
            return false;
        }
        // This is the first half of a division by 42; BuildFrames divides by 14. Truncating twice
        // gives the same as truncating once: 100 becomes 33 and then 2, and -100 becomes -33 and
        // then -2.
        s->vertices[i] = c / 3;
    }
    // The frames are only default-constructed here. BuildFrames gives them their geometry, since
    // that needs a display.
    s->frames = NewObjects<KitMesh>(s->frameCount);
    if (!s->frames)
        return false;
    in.ReadInt();
    *why = nullptr;
    return true;
}

// Sets the texture of every face of every built frame of s to surface, with the
// corners' coordinates in the kit's (reversed) order.
void SetFaceTextures(QeSubMesh* s, const KitSurface* surface)
{
    if (!s->frames)
        return;
    for (uint32_t j = 0; j < s->frameCount; ++j) {
        KitMesh* mesh = &s->frames[j];
        // SetSkin may come before BuildFrames, when the frames exist but have no faces to texture.
        if (uint32_t(mesh->faceCount) != s->faceCount)
            continue; // not built yet
        for (uint32_t i = 0; i < s->faceCount; ++i) {
            const int32_t* uv = &s->texCoords[i * 6];
            // The third corner goes first, matching the t[2], t[1], t[0] order that BuildFrames
            // gives MeshSetFace. Changing one order without the other would attach coordinates to
            // the wrong corners.
            MeshSetFaceTexture(mesh, int32_t(i), surface, uv[4], uv[5], uv[2], uv[3], uv[0], uv[1]);
        }
    }
}

} // namespace

QeMesh::~QeMesh() = default;

void QeMesh::SetScale(int32_t x, int32_t y, int32_t z)
{
    scale[0] = x;
    scale[1] = y;
    scale[2] = z;
}

void QeMesh::SetRotation(int32_t x, int32_t y, int32_t z)
{
    rotation[0] = x;
    rotation[1] = y;
    rotation[2] = z;
}

void QeMesh::SetPosition(int32_t x, int32_t y, int32_t z)
{
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

QeSubMesh::~QeSubMesh()
{
    // The frames go before the surfaces, because their faces were given those surfaces as
    // textures. frames is null when reading the record failed early, even though frameCount may
    // already be set.
    if (frames) {
        for (uint32_t j = 0; j < frameCount; ++j)
            MeshFree(&frames[j]);
        FreeObjects(frames, frameCount);
    }
    SurfaceFree(&texture);
    SurfaceFree(&skinTexture);
    QeDeleteArray(indices);
    QeDeleteArray(texCoords);
    QeDeleteArray(vertices);
}

QeMeshKit::QeMeshKit()
{
    SetScale(0x8000, 0x8000, 0x8000);
    SetRotation(92160, 92160, 0);
    SetPosition(0, 131070, 0);
}

QeMeshKit::~QeMeshKit()
{
    FreeSubMeshes();
}

// Returns the mesh to its unloaded state, and may be called repeatedly: countedBytes is zeroed, so
// the budget gets its bytes back once. The picture is cleared first because its sources point at
// the frames about to be destroyed. problem is left alone, so a reason set before the call
// survives it.
void QeMeshKit::FreeSubMeshes()
{
    picture.Clear();
    KitDataMemoryGive(countedBytes);
    countedBytes = 0;
    FreeObjects(subMeshes, subMeshCount);
    subMeshes = nullptr;
    subMeshCount = 0;
    frameCount = 0;
}

// Reads the whole file into a temporary buffer and has LoadMemory copy out what the mesh needs.
// The previous mesh is released at the start, so a failed load leaves an empty mesh, with problem
// telling why.
bool QeMeshKit::Load(const wchar_t* path)
{
    FreeSubMeshes();
    problem = "the file cannot be opened";
    if (!path)
        return false;
    KitFile file;
    if (FileOpen(&file, path, KIT_FILE_READ) != 0)
        return false;
    const uint64_t size = FileSize(&file);
    if (size == 0 || size > kMeshFileLimit.maxBytes) {
        FileClose(&file);
        problem = size ? "larger than a mesh file may be (16 MiB)" : "the file is empty";
        return false;
    }
    // The file's bytes count in the data memory budget while the mesh is read
    // from them.
    if (!KitDataMemoryFits(size, &budgetProblem)) {
        FileClose(&file);
        // problem points into budgetProblem's characters, so it is good only while that string is
        // unchanged.
        problem = budgetProblem.c_str();
        return false;
    }
    uint8_t* buffer = QeNewArray<uint8_t>(size_t(size));
    bool ok = buffer && FileRead(&file, buffer, uint32_t(size)) == size;
    FileClose(&file);
    // Set ahead of LoadMemory, which replaces it with its own reason, or with null on success. It
    // therefore stands only when the buffer or the read failed.
    problem = buffer ? "the file cannot be read" : "out of memory";
    // Taken before parsing so that LoadMemory's budget check sees the file's bytes and the new
    // arrays together. The matching give below runs on success and failure alike.
    KitDataMemoryTake(size);
    ok = ok && LoadMemory(buffer, uint32_t(size));
    KitDataMemoryGive(size);
    QeDeleteArray(buffer);
    return ok;
}

bool QeMeshKit::LoadMemory(const void* data, uint32_t size)
{
    FreeSubMeshes();
    problem = "the file is shorter than its header";
    QeStreamMemBuffer in;
    // The header is 20 bytes: four words that are skipped and the sub-mesh count.
    if (!data || !in.Attach(data, size) || Left(in) < 20)
        return false;
    for (int i = 0; i < 4; ++i)
        in.ReadInt();
    const int32_t count = in.ReadInt();
    problem = count < 1 ? "the sub-mesh count is 0 or negative" : "the file ends before its sub-meshes";
    // Each record takes at least 21 bytes, so 210 remaining bytes allow at most 10 sub-meshes.
    // This bounds the allocation below by the real size of the file.
    if (count < 1 || uint32_t(count) > Left(in) / kMinRecordBytes)
        return false;
    problem = "out of memory";
    subMeshes = NewObjects<QeSubMesh>(uint32_t(count));
    if (!subMeshes)
        return false;
    subMeshCount = uint32_t(count);
    // One budget is shared by all sub-meshes, so the limit holds for the mesh as a whole.
    uint64_t budget = kQeMeshMaxKitElements;
    for (uint32_t k = 0; k < subMeshCount; ++k)
        if (!ReadSubMesh(in, &subMeshes[k], &budget, &problem)) {
            FreeSubMeshes();
            return false;
        }
    // The arrays just read count in the data memory budget while the mesh holds
    // them; with the kit meshes BuildFrames will make, they must fit it.
    uint64_t arrays = 0, kitMeshes = 0;
    for (uint32_t k = 0; k < subMeshCount; ++k) {
        const QeSubMesh& m = subMeshes[k];
        // For 100 triangles and 2 frames of 80 vertices this adds 100 * 30 + 2 * 80 * 12 = 4920
        // bytes, plus two KitMesh objects.
        arrays += uint64_t(m.faceCount) * kFaceBytes + uint64_t(m.frameCount) * m.vertexCount * kVertexBytes +
                  uint64_t(m.frameCount) * sizeof(KitMesh);
        kitMeshes += uint64_t(m.frameCount) * MeshMemoryBytes(int32_t(m.vertexCount), int32_t(m.faceCount));
    }
    if (!KitDataMemoryFits(arrays + kitMeshes, &budgetProblem)) {
        FreeSubMeshes();
        problem = budgetProblem.c_str();
        return false;
    }
    // Only the arrays are taken from the budget here; the kit meshes' share was part of the check
    // alone.
    countedBytes = arrays;
    KitDataMemoryTake(countedBytes);
    problem = nullptr;
    return true;
}

// Needs a loaded mesh. A texture that fails to load leaves its surface empty and building goes on;
// only a kit mesh that cannot be created ends it with false. Frames built up to then stay with the
// mesh until FreeSubMeshes.
bool QeMeshKit::BuildFrames(KitDisplay* display, const wchar_t* directory)
{
    if (!directory)
        directory = L"";
    uint64_t texturePixels = 0;
    for (uint32_t k = 0; k < subMeshCount; ++k) {
        QeSubMesh* s = &subMeshes[k];
        frameCount = s->frameCount;
        LoadTexture(display, &s->texture, directory, s->textureName, &texturePixels);
        // Each sub-mesh loads its own copy of the skin texture, and each copy counts towards the
        // shared pixel total.
        LoadTexture(display, &s->skinTexture, directory, kQeMeshSkinTexture, &texturePixels);
        for (uint32_t j = 0; j < s->frameCount; ++j) {
            KitMesh* mesh = &s->frames[j];
            if (DisplayCreateMesh(display, mesh, int32_t(s->vertexCount), int32_t(s->faceCount)) != 0)
                return false;
            MeshBeginUpdate(mesh);
            // The frames lie one after another, three values per vertex: with 80 vertices, frame 2
            // starts at value 2 * 80 * 3 = 480.
            const int32_t* v = &s->vertices[size_t(j) * s->vertexCount * 3];
            for (uint32_t i = 0; i < s->vertexCount; ++i)
                MeshSetVertex(mesh, int32_t(i), v[i * 3] / 14, v[i * 3 + 1] / 14, v[i * 3 + 2] / 14);
            for (uint32_t i = 0; i < s->faceCount; ++i) {
                const int16_t* t = &s->indices[i * 3];
                MeshSetFace(mesh, int32_t(i), t[2], t[1], t[0], 0xFFFFFF);
            }
            MeshEndUpdate(mesh);
        }
        // Must follow the frame loop, since SetFaceTextures skips frames whose faces have not been
        // created.
        SetFaceTextures(s, skin ? &s->skinTexture : &s->texture);
    }
    return true;
}

QeMeshPicture::~QeMeshPicture()
{
    Clear();
}

void QeMeshPicture::Clear()
{
    QeDeleteArray(sources);
    sources = nullptr;
    sourceCount = 0;
    ForgetPixels();
    known = false;
}

// Drops the kept image but not the remembered sources and view, so the next draw can still be
// compared with the last one. Clear drops both.
void QeMeshPicture::ForgetPixels()
{
    AlphaSurfaceFree(&pixels);
    AlphaSpansFree(&spans);
    kept = false;
}

// Tells whether this draw would repeat the previous one, and records it for the next comparison.
// Any difference in target size, skin, transform, chosen frames or texture dimensions discards the
// kept pixels.
bool QeMeshKit::SameAsPicture(const KitSurface* target, uint32_t frame)
{
    QeMeshPicture& p = picture;
    bool same = p.known && p.sourceCount == subMeshCount && p.targetWidth == target->width &&
                p.targetHeight == target->height && p.skin == skin;
    for (int i = 0; i < 3; ++i)
        same = same && p.scale[i] == scale[i] && p.rotation[i] == rotation[i] && p.position[i] == position[i];
    if (same && subMeshCount > 0 && !p.sources)
        same = false;
    if (!same) {
        p.ForgetPixels();
        if (p.sourceCount != subMeshCount) {
            QeDeleteArray(p.sources);
            p.sources = subMeshCount ? QeNewArray<QeMeshPictureSource>(subMeshCount) : nullptr;
            p.sourceCount = p.sources ? subMeshCount : 0;
        }
        // False when the sources could not be allocated. Each draw then counts as different and
        // renders in full, until an allocation succeeds.
        p.known = p.sourceCount == subMeshCount;
        if (!p.known)
            return false;
        p.targetWidth = target->width;
        p.targetHeight = target->height;
        p.skin = skin;
        for (int i = 0; i < 3; ++i) {
            p.scale[i] = scale[i];
            p.rotation[i] = rotation[i];
            p.position[i] = position[i];
        }
    }
    // The loop does not stop at the first difference, because the remaining sources must still be
    // recorded for the next draw.
    for (uint32_t k = 0; k < subMeshCount; ++k) {
        const QeSubMesh& s = subMeshes[k];
        QeMeshPictureSource now = {};
        // A frame past the end shows the sub-mesh's last one: frame 9 of 4 becomes 3. ReadSubMesh
        // refuses frame counts below 1, so the subtraction cannot wrap. Render must clamp in the
        // same way, or the comparison would describe another frame than the one drawn.
        now.mesh = &s.frames[frame > s.frameCount - 1 ? s.frameCount - 1 : frame];
        now.revision = now.mesh->revision;
        const KitSurface* textures[2] = {&s.texture, &s.skinTexture};
        for (int t = 0; t < 2; ++t) {
            now.size[t][0] = textures[t]->width;
            now.size[t][1] = textures[t]->height;
            now.size[t][2] = textures[t]->pitch;
        }
        QeMeshPictureSource& was = p.sources[k];
        // The whole struct is compared byte by byte, so a field added to it takes part as soon as
        // it is filled in above.
        if (same && memcmp(&was, &now, sizeof now) == 0)
            continue;
        if (same) {
            same = false;
            p.ForgetPixels();
        }
        was = now;
    }
    return same;
}

void QeMeshKit::Render(KitSurface* target, uint32_t frame, bool keep)
{
    uint8_t* coverage = nullptr;
    if (keep && target->pixels) {
        const size_t bytes = size_t(target->width) * size_t(target->height);
        // One byte per target pixel. If the allocation fails, the mesh is still drawn and merely
        // no picture is kept.
        coverage = QeNewArray<uint8_t>(bytes);
        if (coverage)
            memset(coverage, 0, bytes);
    }
    for (uint32_t k = 0; k < subMeshCount; ++k) {
        QeSubMesh* s = &subMeshes[k];
        const uint32_t f = frame > s->frameCount - 1 ? s->frameCount - 1 : frame;
        KitMesh* mesh = &s->frames[f];
        // The transform stays in the mesh between draws, so without the reset each draw would add
        // to the last.
        MeshResetTransform(mesh);
        MeshScale(mesh, scale[0], scale[1], scale[2]);
        MeshRotate(mesh, rotation[0], rotation[1], rotation[2]);
        MeshTranslate(mesh, position[0], position[1], position[2]);
        SurfaceRenderMeshCoverage(target, mesh, 0, 0, KIT_MESH_TEXTURED, coverage);
    }
    if (coverage) {
        // Cut out only after all sub-meshes are drawn, so that the picture holds their combined
        // result.
        picture.kept = SurfaceCutOut(target, coverage, &picture.pixels, &picture.box) == 0;
        if (picture.kept)
            AlphaSpansMake(&picture.spans, &picture.pixels);
        QeDeleteArray(coverage);
    }
}

// With nothing changing, the first draw renders, the second renders and keeps the picture, and the
// third and later ones only blit it. A mesh that changes on each draw thus never pays for the
// coverage and the cut-out.
void QeMeshKit::Draw(KitSurface* target, uint32_t frame)
{
    lastDrawBlitted = false;
    if (!target)
        return;
    const bool same = SameAsPicture(target, frame);
    if (same && picture.kept) {
        SurfaceBltAlphaSpans(target, picture.box.left, picture.box.top, &picture.pixels, &picture.spans, nullptr);
        lastDrawBlitted = true;
        return;
    }
    Render(target, frame, same);
}

// Any non-zero value selects the skin texture. The kept picture needs no clearing here, because
// SameAsPicture compares the skin value at the next draw.
void QeMeshKit::SetSkin(int32_t value)
{
    skin = value;
    for (uint32_t k = 0; k < subMeshCount; ++k) {
        QeSubMesh* s = &subMeshes[k];
        SetFaceTextures(s, skin ? &s->skinTexture : &s->texture);
    }
}
