// The data memory budget: what pictures and kit meshes hold is counted where
// they are allocated and given back where they are freed, and a game picture
// past the budget is refused before it is decoded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/image.h"
#include "kit/mesh.h"

namespace {

// The budget set to what is held now plus `room` for as long as it lives.
class DataBudget {
public:
    explicit DataBudget(uint64_t room) : old(KitSetDataMemoryBudget(KitDataMemoryHeld() + room)) {}
    ~DataBudget() { KitSetDataMemoryBudget(old); }
    DataBudget(const DataBudget&) = delete;
    DataBudget& operator=(const DataBudget&) = delete;

private:
    uint64_t old;
};

std::vector<uint8_t> Png(int32_t width, int32_t height)
{
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3, 0x80);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(ImageEncodePng(rgb.data(), width, height, false, &data, &size), 0);
    std::vector<uint8_t> bytes(data, data + size);
    MemFree(data);
    return bytes;
}

const KitPictureLimit kAnyUse = {1024, 1024, 1024u * 1024u, "a scene picture"};

} // namespace

// Steps on three pictures at a budget of 10 000 bytes beside what is held
// before: 2 bytes a pixel for colour, 1 more for alpha.
TEST(DataBudget, PicturesKeepToTheBudgetAndGiveTheirBytesBack)
{
    const uint64_t before = KitDataMemoryHeld();
    DataBudget budget(10000);
    KitSurface a, b;
    KitAlphaSurface c;
    enum Target { A, B, C, FREE_A, FREE_C };
    struct Step {
        const char* what;
        Target target;
        int32_t width, height;
        int status;
        uint64_t held;   // beside `before`, after the step
    } steps[] = {
        {"a picture loads", A, 50, 50, 0, 5000},
        {"an alpha picture past the budget is refused", C, 50, 50, 2, 5000},
        {"a picture to the budget's last byte loads", B, 50, 50, 0, 10000},
        {"a picture one pixel past it is refused, and the old one it replaces gives its bytes back first", B, 61,
         41, 2, 5000},
        {"an alpha picture counts its plane", C, 40, 40, 0, 9800},
        {"a reload gives the old picture's bytes back first", C, 40, 41, 0, 9920},
        {"freeing a picture gives its bytes back", FREE_A, 0, 0, 0, 4920},
        {"freeing an alpha picture gives both planes back", FREE_C, 0, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::string why;
        int status = 0;
        if (s.target == FREE_A) {
            SurfaceFree(&a);
        } else if (s.target == FREE_C) {
            AlphaSurfaceFree(&c);
        } else {
            const std::vector<uint8_t> png = Png(s.width, s.height);
            const uint32_t size = uint32_t(png.size());
            status = s.target == C ? DisplayLoadAlphaSurface(nullptr, &c, png.data(), size, kAnyUse, &why)
                                   : DisplayLoadSurface(nullptr, s.target == A ? &a : &b, png.data(), size, kAnyUse, &why);
        }
        EXPECT_EQ(status, s.status);
        EXPECT_EQ(KitDataMemoryHeld() - before, s.held);
        if (status == 2) {
            const uint64_t need = uint64_t(s.width) * uint64_t(s.height) * (s.target == C ? 3 : 2);
            EXPECT_EQ(why, "loading it would take " + std::to_string(need) + " bytes beside the " +
                               std::to_string(KitDataMemoryHeld()) +
                               " that the pictures, meshes and texts already loaded take, more than the " +
                               std::to_string(before + 10000) + " bytes they may hold together");
            EXPECT_EQ(SurfaceWidth(s.target == C ? &c.color : &b), 0);
        }
    }
    SurfaceFree(&b);
    EXPECT_EQ(KitDataMemoryHeld(), before);
}

// What the kit makes for itself counts but is never refused; the decoders
// without a use's limit are not refused either (tools, the kit's own pictures).
TEST(DataBudget, TheKitsOwnSurfacesCountButAreNotRefused)
{
    const uint64_t before = KitDataMemoryHeld();
    DataBudget budget(0);
    KitSurface made, decoded;
    ASSERT_EQ(SurfaceCreate(&made, 100, 10), 0);
    EXPECT_EQ(KitDataMemoryHeld() - before, 2000u);
    const std::vector<uint8_t> png = Png(10, 10);
    ASSERT_EQ(DisplayLoadSurface(nullptr, &decoded, png.data(), uint32_t(png.size())), 0);
    EXPECT_EQ(KitDataMemoryHeld() - before, 2200u);
    SurfaceFree(&made);
    SurfaceFree(&decoded);
    EXPECT_EQ(KitDataMemoryHeld(), before);
}

// A kit mesh counts its arrays and the renderer's scratch space from creation
// to MeshFree, also when it is created again in place.
TEST(DataBudget, KitMeshesCountTheirArrays)
{
    const uint64_t before = KitDataMemoryHeld();
    KitMesh mesh;
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 300, 200), 0);
    const uint64_t one = MeshMemoryBytes(300, 200);
    EXPECT_GE(one, 300u * sizeof(KitMeshVertex) + 200u * sizeof(KitMeshFace));
    EXPECT_EQ(KitDataMemoryHeld() - before, one);
    ASSERT_EQ(DisplayCreateMesh(nullptr, &mesh, 30, 20), 0);
    EXPECT_EQ(KitDataMemoryHeld() - before, MeshMemoryBytes(30, 20));
    MeshFree(&mesh);
    EXPECT_EQ(KitDataMemoryHeld(), before);
    MeshFree(&mesh);
    EXPECT_EQ(KitDataMemoryHeld(), before);
}
