/*
 * Serialises mesh records into bytes in memory and gives the tests a screen and a loaded mesh to
 * draw on it. Records go out field by field, low byte first, with no cross-checking, so malformed
 * files can be produced on purpose. DemoHeroine holds a Screen, whose back buffer exists before
 * the mesh is built for its display.
 */
#include "qerendererkit/mesh_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "kit/display.h"
#include "kit/path.h"
#include "kit/screenshot.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"
#include "support/golden.h"

namespace {

// Shifting an unsigned copy gives the same bytes on every host: -3 becomes FD FF FF FF.
void Put32(std::vector<uint8_t>* out, int32_t value)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        out->push_back(uint8_t(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>* out, int16_t value)
{
    const uint16_t v = uint16_t(value);
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

} // namespace

std::vector<uint8_t> QemFile(const std::vector<QemRecord>& records, int32_t count)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < 4; ++i)
        Put32(&out, 0x51454D00 + i);
    Put32(&out, count);
    for (const QemRecord& r : records) {
        Put32(&out, 7);
        out.insert(out.end(), r.name.begin(), r.name.end());
        // Without the 0, the face count's bytes follow the name directly.
        if (!r.unterminated)
            out.push_back(0);
        Put32(&out, r.faceCount);
        for (int16_t i : r.indices)
            Put16(&out, i);
        for (int32_t t : r.texCoords)
            Put32(&out, t);
        Put32(&out, r.frameCount);
        Put32(&out, r.vertexCount);
        for (int32_t v : r.vertices)
            Put32(&out, v);
        if (r.lastWord)
            Put32(&out, 0);
    }
    return out;
}

std::string DemoRoot()
{
    return std::string(K2_SOURCE_DIR) + "/demo/assets/root/";
}

std::wstring Widen(const std::string& text)
{
    return KitWiden(text.c_str());
}

std::string MeshGoldenPath(const std::string& name)
{
    return std::string(K2_TEST_DATA_DIR) + "/mesh/" + name + ".png";
}

void ExpectMeshGolden(const KitSurface& surface, const std::string& name)
{
    ExpectGoldenPicture(surface, MeshGoldenPath(name));
}

Screen::Screen()
{
    EXPECT_EQ(SurfaceCreate(&display.backBuffer, 320, 240), 0);
}

Screen::~Screen()
{
    SurfaceFree(&display.backBuffer);
}

int32_t Screen::Drawn() const
{
    int32_t n = 0;
    // Reads the rows as one unpadded run; the bounds must match the size given in the constructor.
    for (int32_t i = 0; i < 320 * 240; ++i)
        n += display.backBuffer.pixels[i] != 0;
    return n;
}

DemoHeroine::DemoHeroine(const char* file) : mesh(QE_NEW(QeMeshKit)())
{
    // gtest's ASSERT macros cannot be used in a constructor, so after a failed load BuildFrames is
    // still called.
    EXPECT_TRUE(mesh->Load(Widen(DemoRoot() + file).c_str())) << file;
    EXPECT_TRUE(mesh->BuildFrames(&screen.display, Widen(DemoRoot()).c_str())) << file;
}

DemoHeroine::~DemoHeroine()
{
    // Runs before the members are destroyed, so the mesh goes while its screen still has a back
    // buffer.
    QeDelete(mesh);
}
