// Turns a copy of the demo's data into one of the hostile games whose memory
// tests/memory/hostile_memory.sh measures:
//
//   k2_hostile_data bag DATA_DIR    100 automatic objects (100-199) given on the
//                                   jetty, each with a 4096 x 4096 bag picture,
//                                   in a graphics package of a few MB
//   k2_hostile_data lang DATA_DIR   a Lang.txt of 400 MB, zlib-packed to under 1 MB
//
// The packages are rewritten whole with every entry they held (the jetty's
// description gains the objects).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"
#include "kit/file.h"
#include "kit/screenshot.h"
#include "kit/surface.h"
#include "support/files.h"

namespace {

struct Entry {
    std::string name;
    std::string bytes;
};

std::vector<Entry> ReadPackage(const std::string& path)
{
    std::vector<Entry> entries;
    KitFile file;
    if (FileOpen(&file, path.c_str(), KIT_FILE_READ) != 0 || !file.package.usable) {
        fprintf(stderr, "k2_hostile_data: %s is not a package\n", path.c_str());
        exit(1);
    }
    for (uint32_t i = 0; i < file.package.count; ++i) {
        PackageEntryInfo info;
        void* data = nullptr;
        uint32_t size = 0;
        if (PackageGetEntry(&file, i, &info) != 0 || PackageReadEntryAt(&file, i, &data, &size) != 0) {
            fprintf(stderr, "k2_hostile_data: cannot read entry %u of %s\n", unsigned(i), path.c_str());
            exit(1);
        }
        entries.push_back({info.name, std::string(static_cast<const char*>(data), size)});
        MemFree(data);
    }
    FileClose(&file);
    return entries;
}

void WritePackage(const std::string& path, const std::vector<Entry>& entries, int method)
{
    PackageBuilder builder;
    bool ok = PackageBuildBegin(&builder, path.c_str(), 0) == 0;
    for (const Entry& e : entries)
        ok = ok && PackageBuildAdd(&builder, e.name.c_str(), e.bytes.data(), uint32_t(e.bytes.size()), method, 0) == 0;
    if (!ok || PackageBuildFinish(&builder) != 0) {
        fprintf(stderr, "k2_hostile_data: cannot write %s\n", path.c_str());
        exit(1);
    }
}

void Bag(const std::string& data)
{
    // One 4096 x 4096 picture of one colour, a few tens of KB as PNG.
    KitSurface surface;
    if (SurfaceCreate(&surface, 4096, 4096) != 0)
        exit(1);
    SurfaceFillRect(&surface, nullptr, 0x3080C0);
    const std::string png = data + "/bag.png";
    if (SurfaceSavePng(&surface, png.c_str()) != 0)
        exit(1);
    SurfaceFree(&surface);
    const std::string picture = ReadWholeFile(png);
    remove(png.c_str());

    std::vector<Entry> graphics = ReadPackage(data + "/DATA/Graphics.epk");
    std::string objects;
    for (int id = 100; id < 200; ++id) {
        char name[32];
        snprintf(name, sizeof name, "inv_%03d.png", id);
        graphics.push_back({name, picture});
        objects += "Object = " + std::to_string(id) + " 0 0 0 0 1 0 -1 -1\r\n";
    }
    WritePackage(data + "/DATA/Graphics.epk", graphics, PACKAGE_ZLIB);

    std::vector<Entry> scenes = ReadPackage(data + "/SCENE/Demo_Scenes.epk");
    for (Entry& e : scenes)
        if (e.name == "10100.ini")
            e.bytes += objects;
    WritePackage(data + "/SCENE/Demo_Scenes.epk", scenes, PACKAGE_LZW);
}

void Lang(const std::string& data)
{
    const std::string line = "7 0 +1 A line that says nothing the game needs to know about at all.\r\n";
    std::string text;
    text.reserve(size_t(400) << 20);
    while (text.size() + line.size() <= (size_t(400) << 20))
        text += line;
    WritePackage(data + "/DATA/Demo_Lang.epk", {{"Lang.txt", text}}, PACKAGE_ZLIB);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (strcmp(argv[1], "bag") != 0 && strcmp(argv[1], "lang") != 0)) {
        fprintf(stderr, "usage: k2_hostile_data bag|lang DATA_DIR\n");
        return 2;
    }
    if (strcmp(argv[1], "bag") == 0)
        Bag(argv[2]);
    else
        Lang(argv[2]);
    return 0;
}
