// QeMeshKit: reading mesh files (what reaches the kit, what is refused), drawing
// (culling by the reversed corners, frame clamping per sub-mesh), skins and
// textures, and the demo's heroine against reference pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/screenshot.h"
#include "support/temp_dir.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/mesh_fixture.h"
#include "qerendererkit/qemeshkit.h"
#include "support/golden.h"

namespace {

// A mesh loaded from bytes (and built, without textures); null on failure.
struct Loaded {
    // Allocated even when loading fails, so a test can still look at it and the destructor always
    // has a mesh to delete.
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    bool ok = false;
    // Pass false for build when the test calls BuildFrames itself with a texture directory.
    explicit Loaded(const std::vector<uint8_t>& bytes, bool build = true)
    {
        ok = mesh->LoadMemory(bytes.data(), uint32_t(bytes.size()));
        // Frames are built only after a good load, so ok means that both steps worked.
        if (ok && build)
            ok = mesh->BuildFrames(nullptr, L"");
    }
    ~Loaded() { QeDelete(mesh); }
};

// Draws with an identity transform: a model unit is about 0.23 pixels.
void Untransformed(QeMeshKit* mesh)
{
    // 65536 stands for a scale of one.
    mesh->SetScale(65536, 65536, 65536);
    mesh->SetRotation(0, 0, 0);
    mesh->SetPosition(0, 0, 0);
}

TEST(QeMeshKitLoad, VerticesAreDividedByThreeThenByFourteenTowardZero)
{
    struct Case {
        // The raw number in the file, the value kept in the sub-mesh after division by 3, and the
        // one in the kit's vertex after division by 14. For -41 that is -13, then 0; rounding down
        // would give -14 and -1.
        int32_t file, read, kit;
    } cases[] = {
        {-43, -14, -1}, {43, 14, 1}, {41, 13, 0}, {-41, -13, 0}, {-2, 0, 0}, {84, 28, 2}, {-8400, -2800, -200},
    };
    for (const Case& c : cases) {
        QemRecord r;
        // The value sits on a different axis of each vertex: x of the first, y of the second, z of
        // the third. A mix-up of axes or vertices would therefore show.
        r.vertices = {c.file, 0, 0, 0, c.file, 0, 0, 0, c.file};
        Loaded m(QemFile({r}));
        ASSERT_TRUE(m.ok) << c.file;
        const QeSubMesh& s = m.mesh->subMeshes[0];
        EXPECT_EQ(s.vertices[0], c.read) << c.file;
        EXPECT_EQ(s.vertices[4], c.read) << c.file;
        const KitMeshVertex& v = s.frames[0].vertices[2];
        EXPECT_EQ(v.z, c.kit) << c.file;
        EXPECT_EQ(s.frames[0].vertices[1].y, c.kit) << c.file;
    }
}

TEST(QeMeshKitLoad, CornersAndTheirCoordinatesReachTheKitReversed)
{
    QemRecord r;
    r.faceCount = 2;
    r.indices = {0, 1, 2, 3, 1, 0};
    // All the numbers within a face differ, so each one can be traced to its place after the
    // reversal.
    r.texCoords = {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60};
    r.frameCount = 2;
    r.vertexCount = 4;
    // Two frames of four vertices with three coordinates each.
    r.vertices.assign(2 * 4 * 3, 420);
    QemRecord second = r;
    second.name = "second.png";
    Loaded m(QemFile({r, second}));
    ASSERT_TRUE(m.ok);
    ASSERT_EQ(m.mesh->subMeshCount, 2u);
    EXPECT_STREQ(m.mesh->subMeshes[1].textureName, "second.png");
    for (uint32_t k = 0; k < 2; ++k)
        for (uint32_t j = 0; j < 2; ++j) {
            const KitMesh& kit = m.mesh->subMeshes[k].frames[j];
            ASSERT_EQ(kit.faceCount, 2);
            ASSERT_EQ(kit.vertexCount, 4);
            const KitMeshFace& a = kit.faces[0];
            const KitMeshFace& b = kit.faces[1];
            EXPECT_EQ(a.index[0], 2);
            EXPECT_EQ(a.index[1], 1);
            EXPECT_EQ(a.index[2], 0);
            EXPECT_EQ(b.index[0], 0);
            EXPECT_EQ(b.index[2], 3);
            EXPECT_EQ(a.color, 0xFFFFFFu);
            // The pairs change places with their corners, but u stays before v within a pair:
            // (1,2), (3,4), (5,6) becomes (5,6), (3,4), (1,2).
            const int32_t uvA[6] = {5, 6, 3, 4, 1, 2};
            const int32_t uvB[6] = {50, 60, 30, 40, 10, 20};
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(a.uv[i], uvA[i]);
                EXPECT_EQ(b.uv[i], uvB[i]);
            }
            // Faces point at the texture inside their own sub-mesh, in all frames alike. The
            // sub-meshes must therefore stay where they are in memory once the frames are built.
            EXPECT_EQ(a.texture, &m.mesh->subMeshes[k].texture);
        }
}

// Every way a file can lie about itself is refused whole, leaving the mesh empty;
// the sanitizer build shows that nothing is read outside the bytes.
TEST(QeMeshKitLoad, RefusesHostileFiles)
{
    const QemRecord good;
    // Changes a copy of the good record and returns it as a one-record file, so each row differs
    // from a valid file only in what its lambda sets.
    auto with = [&](auto change) {
        QemRecord r = good;
        change(r);
        return QemFile({r});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Counts are tried just past the data and far past it. With a vertex count of 4, one frame
    // needs 48 bytes while only 40 follow, the last word included. The row of frames without
    // vertices is different: 0x7FFFFFFF empty frames need no bytes at all, so a comparison with
    // the bytes left can't refuse it. The vertex 42 * (kKitMeshMaxCoord + 1) becomes
    // kKitMeshMaxCoord + 1 after division by 3 and 14, the first value out of range.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", QemFile({}, 0)},
        {"no sub-meshes", QemFile({good}, 0)},
        {"negative sub-mesh count", QemFile({good}, -1)},
        {"more sub-meshes than bytes", QemFile({good}, 2)},
        {"absurd sub-mesh count", QemFile({good}, 0x7FFFFFFF)},
        {"name without its 0 byte", with([](QemRecord& r) { r.unterminated = true; r.name = "x"; r.faceCount = 0;
             r.indices.clear(); r.texCoords.clear(); r.frameCount = 0; r.vertexCount = 0; r.vertices.clear();
             r.lastWord = false; })},
        {"name of 512 characters", with([](QemRecord& r) { r.name.assign(512, 'n'); })},
        {"negative face count", with([](QemRecord& r) { r.faceCount = -1; })},
        {"face count past the bytes", with([](QemRecord& r) { r.faceCount = 2; })},
        {"absurd face count", with([](QemRecord& r) { r.faceCount = 0x40000000; })},
        {"no frames", with([](QemRecord& r) { r.frameCount = 0; r.vertices.clear(); })},
        {"negative frame count", with([](QemRecord& r) { r.frameCount = -3; })},
        {"frames past the bytes", with([](QemRecord& r) { r.frameCount = 2; })},
        {"negative vertex count", with([](QemRecord& r) { r.vertexCount = -3; })},
        {"vertex count past the bytes", with([](QemRecord& r) { r.vertexCount = 4; })},
        {"absurd frames of nothing", with([](QemRecord& r) { r.faceCount = 0; r.indices.clear();
             r.texCoords.clear(); r.frameCount = 0x7FFFFFFF; r.vertexCount = 0; r.vertices.clear(); })},
        {"corner past the last vertex", with([](QemRecord& r) { r.indices[1] = 3; })},
        {"negative corner", with([](QemRecord& r) { r.indices[2] = -1; })},
        {"faces without vertices", with([](QemRecord& r) { r.vertexCount = 0; r.vertices.clear(); })},
        {"vertex beyond the rasteriser's range", with([](QemRecord& r) { r.vertices[4] = 42 * (kKitMeshMaxCoord + 1); })},
        {"negative vertex beyond the range", with([](QemRecord& r) { r.vertices[0] = -2147483647 - 1; })},
        {"no last word", with([](QemRecord& r) { r.lastWord = false; })},
    };
    // More kit meshes than the bound: one face and one vertex in a great many frames.
    QemRecord many = good;
    many.faceCount = 1;
    many.indices = {0, 0, 0};
    many.vertexCount = 1;
    many.frameCount = int32_t(kQeMeshMaxKitElements / 3 + 1);
    // The file really holds all its coordinates, so only the bound on kit elements can refuse it,
    // not a lack of bytes.
    many.vertices.assign(size_t(many.frameCount) * 3, 0);
    cases.push_back({"more kit meshes than the bound", QemFile({many})});
    // Every cut of a good two-record file.
    const std::vector<uint8_t> whole = QemFile({good, good});
    // Each shorter beginning, from 0 bytes to all but the last. The header promises two records,
    // so even a cut right after the first complete one has to fail.
    for (size_t n = 0; n < whole.size(); ++n)
        cases.push_back({"cut", std::vector<uint8_t>(whole.begin(), whole.begin() + long(n))});

    for (const Case& c : cases) {
        QeMeshKit* mesh = QE_NEW(QeMeshKit)();
        // For the empty case data() may be null, with a length of 0.
        EXPECT_FALSE(mesh->LoadMemory(c.bytes.data(), uint32_t(c.bytes.size())))
            << c.what << " (" << c.bytes.size() << " bytes)";
        // Nothing of a partly read file may remain, whichever record the fault is in, and problem
        // has to be set.
        EXPECT_EQ(mesh->subMeshCount, 0u) << c.what;
        EXPECT_EQ(mesh->subMeshes, nullptr) << c.what;
        EXPECT_NE(mesh->problem, nullptr) << c.what;
        QeDelete(mesh);
    }
}

TEST(QeMeshKitLoad, AcceptsWhatTheFormatAllows)
{
    QemRecord longName;
    // The longest name accepted: 511 characters and the 0 byte make 512 bytes, while the test
    // above has 512 characters refused.
    longName.name.assign(511, 'n');
    QemRecord noFaces;
    noFaces.faceCount = 0;
    noFaces.indices.clear();
    noFaces.texCoords.clear();
    // Three bytes are added behind a complete file; loading stops after the promised records and
    // ignores them.
    std::vector<uint8_t> trailing = QemFile({QemRecord()});
    trailing.insert(trailing.end(), {1, 2, 3});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"name of 511 characters", QemFile({longName})},
        {"a sub-mesh without faces", QemFile({noFaces, QemRecord()})},
        {"bytes after the last record", trailing},
    };
    for (const Case& c : cases) {
        Loaded m(c.bytes);
        EXPECT_TRUE(m.ok) << c.what;
    }
    // The temporary mesh lives until the end of the full expression, so its name is still valid
    // while strlen reads it.
    EXPECT_EQ(strlen(Loaded(QemFile({longName})).mesh->subMeshes[0].textureName), 511u);
}

// A mesh whose arrays and kit meshes would take the data memory budget past
// its bound is refused before its kit meshes are made, with the budget's
// reason; one that fits counts its own arrays (the sub-mesh's corners, texture
// positions and vertices, its kit mesh records) and its kit meshes until it
// goes, and a reload gives the old mesh's bytes back first.
TEST(QeMeshKitLoad, MeshesKeepToTheDataMemoryBudget)
{
    QemRecord frames;   // 3 frames of the one triangle
    frames.frameCount = 3;
    frames.vertices.resize(3 * 9, 0);
    const std::vector<uint8_t> bytes = QemFile({frames});
    const uint64_t arrays = 1 * (6 + 24) + 3 * 3 * 12 + 3 * sizeof(KitMesh);
    const uint64_t kitMeshes = 3 * MeshMemoryBytes(3, 1);
    const uint64_t before = KitDataMemoryHeld();
    struct Case {
        const char* what;
        uint64_t room;
        bool loads;
    } cases[] = {
        {"to the budget's last byte", arrays + kitMeshes, true},
        {"a byte past it", arrays + kitMeshes - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t old = KitSetDataMemoryBudget(before + c.room);
        QeMeshKit* mesh = QE_NEW(QeMeshKit)();
        const bool loaded = mesh->LoadMemory(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(loaded, c.loads);
        if (loaded) {
            EXPECT_EQ(KitDataMemoryHeld() - before, arrays);
            ASSERT_TRUE(mesh->BuildFrames(nullptr, L""));
            EXPECT_EQ(KitDataMemoryHeld() - before, arrays + kitMeshes);
            EXPECT_TRUE(mesh->LoadMemory(bytes.data(), uint32_t(bytes.size())));   // the old one's bytes go first
            EXPECT_EQ(KitDataMemoryHeld() - before, arrays);
        } else {
            EXPECT_EQ(KitDataMemoryHeld(), before);
            EXPECT_EQ(mesh->subMeshCount, 0u);
            EXPECT_EQ(std::string(mesh->problem), "loading it would take " + std::to_string(arrays + kitMeshes) +
                                                      " bytes beside the " + std::to_string(before) +
                                                      " that the pictures, meshes and texts already loaded take, "
                                                      "more than the " + std::to_string(before + c.room) +
                                                      " bytes they may hold together");
        }
        QeDelete(mesh);
        EXPECT_EQ(KitDataMemoryHeld(), before);
        KitSetDataMemoryBudget(old);
    }

    // Read from a file, the file's bytes count beside the mesh while it is read.
    TempDir dir;
    dir.Write("frames.Qem", std::string(bytes.begin(), bytes.end()));
    for (uint64_t room : {arrays + kitMeshes + bytes.size(), arrays + kitMeshes + bytes.size() - 1}) {
        const uint64_t old = KitSetDataMemoryBudget(before + room);
        QeMeshKit* mesh = QE_NEW(QeMeshKit)();
        EXPECT_EQ(mesh->Load(Widen(dir / "frames.Qem").c_str()), room == arrays + kitMeshes + bytes.size());
        QeDelete(mesh);
        EXPECT_EQ(KitDataMemoryHeld(), before);
        KitSetDataMemoryBudget(old);
    }
}

TEST(QeMeshKitLoad, ReadsFilesAndFailsOnMissingOnes)
{
    TempDir dir;
    // One byte is not even a header: this file can be opened but not loaded.
    dir.Write("tri.Qem", std::string("x"));
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    EXPECT_FALSE(mesh->Load(Widen(dir / "missing.Qem").c_str()));
    EXPECT_FALSE(mesh->Load(Widen(dir / "tri.Qem").c_str()));
    EXPECT_FALSE(mesh->Load(nullptr));
    const std::vector<uint8_t> bytes = QemFile({QemRecord()});
    dir.Write("tri.Qem", std::string(bytes.begin(), bytes.end()));
    // The same mesh has just failed three times, so a failed load must leave it fit for another
    // try.
    ASSERT_TRUE(mesh->Load(Widen(dir / "TRI.qem").c_str()));   // names match without regard to case
    EXPECT_EQ(mesh->subMeshCount, 1u);
    EXPECT_EQ(mesh->subMeshes[0].faceCount, 1u);
    EXPECT_EQ(mesh->frameCount, 0u);   // set when the frames are built
    QeDelete(mesh);
}

TEST(QeMeshKitDraw, TheReversedCornersDecideWhichSideIsTheFront)
{
    // The default triangle runs counter-clockwise on the screen in file order, so
    // the kit, given it reversed, sees it clockwise and draws it.
    QemRecord mirrored;
    // Swapping two corners turns the triangle's direction round without moving it, so only the
    // culling can make the difference.
    mirrored.indices = {0, 2, 1};
    struct Case {
        QemRecord record;
        bool drawn;
    } cases[] = {{QemRecord(), true}, {mirrored, false}};
    for (const Case& c : cases) {
        Loaded m(QemFile({c.record}));
        ASSERT_TRUE(m.ok);
        Untransformed(m.mesh);
        Screen screen;
        m.mesh->Draw(screen.target(), 0);
        EXPECT_EQ(screen.Drawn() > 0, c.drawn);
    }
}

// A sub-mesh of frames whose triangle moves right by 100 model units a frame.
QemRecord Moving(int32_t frames, int32_t y)
{
    QemRecord r;
    r.frameCount = frames;
    r.vertices.clear();
    for (int32_t j = 0; j < frames; ++j) {
        // 4200 in the file is 100 model units after the divisions by 3 and 14, or about 23 pixels,
        // enough for neighbouring frames to give different pictures.
        const int32_t x = 4200 * j;
        for (int32_t v : {x, y, 0, x, y + 8400, 0, x + 8400, y, 0})
            r.vertices.push_back(v);
    }
    return r;
}

TEST(QeMeshKitDraw, EachSubMeshClampsTheFrameToItsOwnLast)
{
    // In model units the first sub-mesh covers y from -400 to -200 and the second from 200 to 400.
    // They never overlap, so the order of drawing can't affect the comparison.
    const QemRecord five = Moving(5, -16800), two = Moving(2, 8400);
    Loaded both(QemFile({five, two})), first(QemFile({five})), second(QemFile({two}));
    ASSERT_TRUE(both.ok && first.ok && second.ok);
    for (QeMeshKit* mesh : {both.mesh, first.mesh, second.mesh})
        Untransformed(mesh);
    // This is smaller than the first sub-mesh's 5 frames, so Draw must not clamp to it: frame 3
    // has to show the first sub-mesh at 3 and the second at 1.
    EXPECT_EQ(both.mesh->frameCount, 2u);   // the last sub-mesh's count
    struct Case {
        // The frame asked for, then the one each sub-mesh should show. Frame 7 becomes 4 of five
        // and 1 of two, and the largest 32-bit value clamps the same way.
        uint32_t frame, firstFrame, secondFrame;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 1}, {7, 4, 1}, {0xFFFFFFFFu, 4, 1}};
    for (const Case& c : cases) {
        Screen got, want;
        both.mesh->Draw(got.target(), c.frame);
        // The wanted picture is put together from two meshes with one sub-mesh each, both drawn on
        // the same surface at frames within their range.
        first.mesh->Draw(want.target(), c.firstFrame);
        second.mesh->Draw(want.target(), c.secondFrame);
        EXPECT_GT(got.Drawn(), 0);
        EXPECT_TRUE(SamePixels(*got.target(), *want.target())) << "frame " << c.frame;
    }
}

// Two 8 x 8 pictures in a directory: the sub-mesh's own texture and the second skin.
struct Textures {
    TempDir dir;
    Textures()
    {
        dir.MakeDir("data");
        // own.png also exists one level above data, so a name that climbs out with ".." points at
        // a real file. If it is not loaded, the path was refused and the file was not merely
        // missing.
        for (const std::string& name : {std::string("own.png"), std::string("data/own.png"),
                                        std::string("data/") + kQeMeshSkinTexture}) {
            KitSurface s;
            EXPECT_EQ(SurfaceCreate(&s, 8, 8), 0);
            // Names with "own" become red and the skin texture blue, so one pixel tells which of
            // them was drawn.
            SurfaceFillRect(&s, nullptr, name.find("own") != std::string::npos ? 0x0000FF : 0xFF0000);
            EXPECT_EQ(SurfaceSavePng(&s, (dir / name).c_str()), 0);
            SurfaceFree(&s);
        }
    }
    std::wstring Directory() { return Widen(dir / "data/"); }
};

// Sub-meshes are drawn one after the other in file order, each over what the
// ones before it drew: where two overlap, the later one shows, though it lies
// farther away. (The first is textured, red; the second has no texture and is
// drawn flat white.)
TEST(QeMeshKitDraw, SubMeshesAreDrawnInFileOrder)
{
    QemRecord nearRed, farWhite;
    farWhite.name = "none.png";
    farWhite.vertices = {0, 0, 42000, 0, 8400, 42000, 8400, 0, 42000};
    Textures textures;
    Loaded both(QemFile({nearRed, farWhite}), false), nearOnly(QemFile({nearRed}), false),
        farOnly(QemFile({farWhite}), false);
    for (Loaded* m : {&both, &nearOnly, &farOnly}) {
        ASSERT_TRUE(m->ok);
        ASSERT_TRUE(m->mesh->BuildFrames(nullptr, textures.Directory().c_str()));
        Untransformed(m->mesh);
    }
    Screen got, nearPicture, farPicture;
    both.mesh->Draw(got.target(), 0);
    nearOnly.mesh->Draw(nearPicture.target(), 0);
    farOnly.mesh->Draw(farPicture.target(), 0);
    int32_t overlap = 0;
    for (int32_t i = 0; i < 320 * 240; ++i) {
        const uint16_t n = nearPicture.target()->pixels[i], f = farPicture.target()->pixels[i];
        if (n == 0 || f == 0)
            continue;
        ++overlap;
        ASSERT_NE(n, f);
        ASSERT_EQ(got.target()->pixels[i], f) << "pixel " << i;
    }
    EXPECT_GT(overlap, 100);
}

TEST(QeMeshKitSkin, NonZeroSkinsSelectTheSecondTextureAndZeroTheOwn)
{
    Textures textures;
    QemRecord r = Moving(3, 0);
    // Not built by Loaded, since that would pass an empty directory; the next step builds with the
    // textures.
    Loaded m(QemFile({r, r}), false);
    ASSERT_TRUE(m.ok);
    ASSERT_TRUE(m.mesh->BuildFrames(nullptr, textures.Directory().c_str()));
    for (uint32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(SurfaceWidth(&m.mesh->subMeshes[k].texture), 8);
        EXPECT_EQ(SurfaceWidth(&m.mesh->subMeshes[k].skinTexture), 8);
    }
    // Any skin but 0 selects the second texture, negative ones included. The order goes back and
    // forth so that returning to the own texture is tested as well, and GetSkin must give back the
    // number as it was set.
    struct Case {
        int32_t skin;
        bool second;
    } cases[] = {{3, true}, {0, false}, {1, true}, {-1, true}, {0, false}};
    for (const Case& c : cases) {
        m.mesh->SetSkin(c.skin);
        EXPECT_EQ(m.mesh->GetSkin(), c.skin);
        for (uint32_t k = 0; k < 2; ++k) {
            const QeSubMesh& s = m.mesh->subMeshes[k];
            for (uint32_t j = 0; j < s.frameCount; ++j) {
                EXPECT_EQ(s.frames[j].faces[0].texture, c.second ? &s.skinTexture : &s.texture)
                    << "skin " << c.skin << ", sub-mesh " << k << ", frame " << j;
                // A change of skin replaces only the texture; the reversed coordinates have to
                // stay as they were.
                EXPECT_EQ(s.frames[j].faces[0].uv[0], 0);     // the third corner's (0, 256) comes first
                EXPECT_EQ(s.frames[j].faces[0].uv[1], 256);
            }
        }
    }
    // The drawn colour follows the skin: blue (0xFF0000) for the second skin, red for her own.
    Untransformed(m.mesh);
    for (int32_t skin : {1, 0}) {
        m.mesh->SetSkin(skin);
        Screen screen;
        m.mesh->Draw(screen.target(), 0);
        // Row 125, column 163 is a point inside the triangle. The surface holds 16-bit pixels, so
        // the expected colour is converted first.
        EXPECT_EQ(screen.target()->pixels[125 * 320 + 163], skin ? KitColorTo565(0xFF0000) : KitColorTo565(0x0000FF));
    }
}

TEST(QeMeshKitSkin, TexturesOutsideTheDirectoryOrMissingStayEmpty)
{
    Textures textures;
    struct Case {
        const char* name;
        // Case does not matter in names, and a backslash separates directories as a slash does.
        // "sub/../../own.png" starts inside the directory but ends above it.
        bool loaded;
    } cases[] = {
        {"own.png", true}, {"OWN.PNG", true}, {"missing.png", false}, {"../own.png", false},
        {"..\\own.png", false}, {"sub/../../own.png", false}, {"", false},
    };
    for (const Case& c : cases) {
        QemRecord r;
        r.name = c.name;
        Loaded m(QemFile({r}), false);
        ASSERT_TRUE(m.ok) << c.name;
        // A texture that can't be loaded is no failure: the frames are built all the same and the
        // mesh can be drawn.
        EXPECT_TRUE(m.mesh->BuildFrames(nullptr, textures.Directory().c_str())) << c.name;
        EXPECT_EQ(SurfaceWidth(&m.mesh->subMeshes[0].texture) == 8, c.loaded) << c.name;
        // Faces with an empty texture are drawn flat white.
        Untransformed(m.mesh);
        Screen screen;
        m.mesh->Draw(screen.target(), 0);
        EXPECT_EQ(screen.target()->pixels[125 * 320 + 163], c.loaded ? KitColorTo565(0x0000FF) : 0xFFFF) << c.name;
    }
}

TEST(QeMeshKitDemo, CountsOfTheDemoMeshes)
{
    struct Case {
        const char* file;
        uint32_t frames;
    } cases[] = {{"Maren_anim.Qem", 16}, {"Maren_3.Qem", 1}};
    for (const Case& c : cases) {
        DemoHeroine h(c.file);
        ASSERT_EQ(h.mesh->subMeshCount, 1u) << c.file;
        const QeSubMesh& s = h.mesh->subMeshes[0];
        EXPECT_STREQ(s.textureName, "ma_Skin_Travel.png");
        EXPECT_EQ(s.faceCount, 986u);
        EXPECT_EQ(s.vertexCount, 693u);
        EXPECT_EQ(s.frameCount, c.frames);
        EXPECT_EQ(h.mesh->frameCount, c.frames);
        EXPECT_EQ(SurfaceWidth(&s.texture), 128);
        EXPECT_EQ(SurfaceWidth(&s.skinTexture), 128);
    }
}

TEST(QeMeshKitDemo, MatchesTheReferencePictures)
{
    // The start-up placement, the second skin there, and a walking frame where
    // level 10100 places her for the point (537, 440): PlaceAt gives the position
    // (287000.72, 291288.88, 1980109.1) and the angles (2267, 0, 0); facing 270.
    struct Case {
        const char* file;
        const char* golden;
        uint32_t frame;
        int32_t skin;
        int32_t rotation[3];
        // Whole numbers only: the position of the walking picture is the one given above with its
        // fractions cut off, so 287000.72 becomes 287000.
        int32_t position[3];
    } cases[] = {
        {"Maren_3.Qem", "heroine_stand_startup", 0, 0, {2144, 1876, 0}, {-196605, 65535, 1966050}},
        {"Maren_3.Qem", "heroine_stand_second_skin", 0, 1, {2144, 1876, 0}, {-196605, 65535, 1966050}},
        {"Maren_anim.Qem", "heroine_walk_10100", 5, 0, {2267, 2970, 0}, {287000, 291288, 1980109}},
    };
    for (const Case& c : cases) {
        DemoHeroine h(c.file);
        // Set after the constructor has built the frames, whose faces hold the texture pointers
        // that a skin changes. SetScale is not called, so the pictures also depend on the scale
        // the mesh has after loading.
        h.mesh->SetSkin(c.skin);
        h.mesh->SetRotation(c.rotation[0], c.rotation[1], c.rotation[2]);
        h.mesh->SetPosition(c.position[0], c.position[1], c.position[2]);
        h.mesh->Draw(h.screen.target(), c.frame);
        // Catches an empty picture even in a run that writes the references, where the comparison
        // below can't fail on a difference.
        EXPECT_GT(h.screen.Drawn(), 500) << c.golden;
        ExpectMeshGolden(*h.screen.target(), c.golden);
    }
}

} // namespace
