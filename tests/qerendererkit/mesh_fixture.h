#pragma once
// Helpers of the mesh tests: ".Qem" files written field by field, the demo's
// meshes, and pictures compared to the pixel with references in tests/data/mesh/.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/surface.h"

class QeMeshKit;

// One sub-mesh record, every field as it goes into the file. Counts are written
// as given, so a record may contradict its own arrays.
struct QemRecord {
    std::string name = "own.png";      // written with a 0 byte after it unless unterminated
    bool unterminated = false;
    int32_t faceCount = 1;
    std::vector<int16_t> indices = {0, 1, 2};
    std::vector<int32_t> texCoords = {0, 0, 256, 0, 0, 256};
    int32_t frameCount = 1;
    int32_t vertexCount = 3;
    std::vector<int32_t> vertices = {0, 0, 0, 0, 8400, 0, 8400, 0, 0};  // file values
    bool lastWord = true;
};

// Header (four ignored words and the count), then the records.
std::vector<uint8_t> QemFile(const std::vector<QemRecord>& records, int32_t count);
inline std::vector<uint8_t> QemFile(const std::vector<QemRecord>& records)
{
    return QemFile(records, int32_t(records.size()));
}

// The demo's asset directory (host path, ending with '/') and its wide form.
std::string DemoRoot();
std::wstring Widen(const std::string& text);

// Compares the surface with tests/data/mesh/<name>.png (zero tolerance); with
// K2_UPDATE_GOLDENS=1 writes it instead.
void ExpectMeshGolden(const KitSurface& surface, const std::string& name);
std::string MeshGoldenPath(const std::string& name);

// A 320 x 240 back buffer, black.
struct Screen {
    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    KitSurface* target() { return &display.backBuffer; }
    int32_t Drawn() const;   // pixels that are not black
    KitDisplay display;
};

// The demo's heroine ("Maren_anim.Qem" or "Maren_3.Qem"), loaded and built for
// the screen, as the game draws her.
struct DemoHeroine {
    explicit DemoHeroine(const char* file);
    ~DemoHeroine();
    DemoHeroine(const DemoHeroine&) = delete;
    DemoHeroine& operator=(const DemoHeroine&) = delete;
    Screen screen;
    QeMeshKit* mesh;
};
