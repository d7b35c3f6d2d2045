// Turns a copy of the demo's data into one of the hostile games whose memory
// tests/memory/hostile_memory.sh measures:
//
//   k2_hostile_data bag DATA_DIR    100 automatic objects (100-199) given on the
//                                   jetty, each with a 4096 x 4096 bag picture,
//                                   in a graphics package of a few MB
//   k2_hostile_data lang DATA_DIR   a Lang.txt of 400 MB, zlib-packed to under 1 MB
//   k2_hostile_data sound DATA_DIR  the jetty's music a WAV of 461 MB, and its bell
//                                   a dozen effects of ten minutes each that
//                                   decode to 53-230 MB from files of 0.6-58 MB
//   k2_hostile_data all DATA_DIR    every limit at once: the sound case, every
//                                   picture at the largest size its use allows,
//                                   the 128 notebook titles, nine bag pictures
//                                   and four scene sprites on the jetty, six
//                                   slot pictures, both meshes with the most
//                                   triangles a mesh may build and the largest
//                                   textures, and a Lang.txt as large as it may
//                                   be, of the lines that cost the most
//
// The packages are rewritten whole with every entry they held (the jetty's
// description gains the objects, or the music and the effects). The large
// sounds and meshes are sparse files of zeros, and the pictures one colour
// each: they cost the disk little.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"
#include "kit/datalimits.h"
#include "kit/image.h"
#include "kit/file.h"
#include "kit/screenshot.h"
#include "qerendererkit/qemeshkit.h"
#include "kit/surface.h"
#include "support/files.h"
#include "support/wav.h"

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

// Appends description lines to the jetty's (10100.ini).
void AddToJetty(const std::string& data, const std::string& lines)
{
    std::vector<Entry> scenes = ReadPackage(data + "/SCENE/Demo_Scenes.epk");
    for (Entry& e : scenes)
        if (e.name == "10100.ini")
            e.bytes += lines;
    WritePackage(data + "/SCENE/Demo_Scenes.epk", scenes, PACKAGE_LZW);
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

    AddToJetty(data, objects);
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

// A WAV file of format `f` whose data chunk holds `dataBytes` bytes: `fill`
// as far as it goes, then zeros (a hole).
void WriteSound(const std::string& path, const wav::Format& f, uint32_t dataBytes, const std::string& fill = "")
{
    const std::string header = wav::Header(f, dataBytes);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << header << fill;
    out.close();
    if (!out || truncate(path.c_str(), off_t(header.size()) + off_t(dataBytes)) != 0) {
        fprintf(stderr, "k2_hostile_data: cannot write %s\n", path.c_str());
        exit(1);
    }
}

// Ten minutes, or just under, of stereo IMA ADPCM at `rate`: 2048-byte blocks
// of 2041 frames, all zero (silence; a valid block).
void WriteImaAdpcm(const std::string& path, uint32_t rate)
{
    wav::Format f;
    f.tag = 0x11;
    f.channels = 2;
    f.rate = rate;
    f.bits = 4;
    f.blockAlign = 2048;
    wav::Put16(f.extra, 2);
    wav::Put16(f.extra, 2041);   // frames a block
    WriteSound(path, f, 600 * rate / 2041 * 2048);
}

void Sound(const std::string& data)
{
    // The music: ten minutes of 96 000 Hz stereo 32-bit PCM, 460 800 044 bytes.
    wav::Format music;
    music.channels = 2;
    music.rate = 96000;
    music.bits = 32;
    WriteSound(data + "/MUSIC/huge.wav", music, 600 * 96000 * 8);
    // The dozen effects, four of each: IMA ADPCM at 96 000 Hz (58 MB, decoding
    // to 230 MB), at 44 100 Hz (27 MB, to 106 MB), and 8-bit PCM at 1000 Hz
    // (600 KB, 53 MB once converted to the output's 44 100 Hz).
    wav::Format slow;
    slow.rate = 1000;
    slow.bits = 8;
    std::string zones;
    for (int id = 100; id < 112; ++id) {
        const std::string path = data + "/MUSIC/" + std::to_string(id) + ".wav";
        if (id < 104)
            WriteImaAdpcm(path, 96000);
        else if (id < 108)
            WriteImaAdpcm(path, 44100);
        else
            WriteSound(path, slow, 600000, std::string(600000, '\x80'));
        zones += "Sound = " + std::to_string(id) + " 210 47 246 158 1 0\r\n";   // the bell's zone
    }
    std::vector<Entry> scenes = ReadPackage(data + "/SCENE/Demo_Scenes.epk");
    for (Entry& e : scenes) {
        if (e.name != "10100.ini")
            continue;
        const size_t music = e.bytes.find("Music = m_island.wav");
        if (music == std::string::npos) {
            fprintf(stderr, "k2_hostile_data: the jetty has no music to replace\n");
            exit(1);
        }
        e.bytes.replace(music, strlen("Music = m_island.wav"), "Music = huge.wav");
        e.bytes += zones;
    }
    WritePackage(data + "/SCENE/Demo_Scenes.epk", scenes, PACKAGE_LZW);
}

// A PNG of width x height pixels of one colour, a few KB even at 1024 x 1024.
std::string SolidPng(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        pixels[i] = 0x30;
        pixels[i + 1] = 0x80;
        pixels[i + 2] = 0xC0;
    }
    uint8_t* png = nullptr;
    uint32_t size = 0;
    if (ImageEncodePng(pixels.data(), width, height, false, &png, &size) != 0)
        exit(1);
    std::string bytes(reinterpret_cast<const char*>(png), size);
    MemFree(png);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        fprintf(stderr, "k2_hostile_data: cannot write %s\n", path.c_str());
        exit(1);
    }
}

void Put32(std::ofstream& out, int32_t value)
{
    const uint32_t v = uint32_t(value);
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    out.write(bytes, 4);
}

// A heroine mesh of two sub-meshes (textures t0.png and t1.png) that builds
// the most kit elements a mesh may from a file of a few MB: 16 frames each of
// 3 vertices and as many triangles as the rest of the bound allows, every
// corner vertex 0 and every value 0. The arrays of zeros are left as holes.
void WriteLargestMesh(const std::string& path)
{
    const int32_t frames = 16, vertices = 3;
    const int32_t faces = int32_t(kQeMeshMaxKitElements / 2 / frames) - vertices - 1;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    Put32(out, 2);
    for (int k = 0; k < 2; ++k) {
        Put32(out, 7);
        out << "t" << k << ".png" << '\0';
        Put32(out, faces);
        out.seekp(std::streamoff(faces) * (6 + 24), std::ios::cur);   // corners and texture positions
        Put32(out, frames);
        Put32(out, vertices);
        out.seekp(std::streamoff(frames) * vertices * 3 * 4, std::ios::cur);
        Put32(out, 0);
    }
    if (!out) {
        fprintf(stderr, "k2_hostile_data: cannot write %s\n", path.c_str());
        exit(1);
    }
}

// The size of picture `name` at the largest its use allows.
void LargestSize(const std::string& name, int32_t* width, int32_t* height)
{
    const auto numbered = [&](const char* prefix) {
        const size_t n = strlen(prefix);
        return name.compare(0, n, prefix) == 0 && name.size() == n + 7 && isdigit(uint8_t(name[n]));
    };
    const KitPictureLimit* limit = &kScenePictureLimit;
    if (numbered("inv_"))
        limit = &kBagPictureLimit;
    else if (numbered("note_"))
        limit = &kTitlePictureLimit;
    else if (name == "font.bmp")
        limit = &kFontPictureLimit;
    else if (name.compare(0, 11, "inv_cursor_") == 0 || name == "inv_action_cursor.png" ||
             name == "inv_broken_cursor.png")
        limit = &kCursorStripLimit;
    *width = limit->maxWidth;
    *height = int32_t(std::min<uint64_t>(limit->maxHeight, limit->maxPixels / uint32_t(limit->maxWidth)));
}

void All(const std::string& data)
{
    Sound(data);

    // Every picture at its use's largest, the 128 titles, nine bag pictures
    // and four sprites: spt_200..203 of 1024 x 1024 are the 4 Mi pixels a
    // scene's sprites may hold.
    std::vector<Entry> graphics = ReadPackage(data + "/DATA/Graphics.epk");
    std::vector<std::string> names;
    for (const Entry& e : graphics)
        names.push_back(e.name);
    for (int k = 0; k < 128; ++k) {
        char name[32];
        snprintf(name, sizeof name, "note_%03d.png", k);
        names.push_back(name);
    }
    std::string objects;
    for (int id = 100; id < 109; ++id) {
        names.push_back("inv_" + std::to_string(id) + ".png");
        objects += "Object = " + std::to_string(id) + " 0 0 0 0 1 0 -1 -1\r\n";
    }
    for (int id = 200; id < 204; ++id) {
        names.push_back("spt_" + std::to_string(id) + ".png");
        objects += "Object = " + std::to_string(id) + " 0 0 1 1 -31 31 0 0\r\n";
    }
    graphics.clear();
    for (const std::string& name : names) {
        int32_t width, height;
        LargestSize(name, &width, &height);
        bool dup = false;
        for (const Entry& e : graphics)
            dup = dup || e.name == name;
        if (!dup)
            graphics.push_back({name, SolidPng(width, height)});
    }
    WritePackage(data + "/DATA/Graphics.epk", graphics, PACKAGE_ZLIB);

    AddToJetty(data, objects);

    // Both meshes at the most elements, with four textures of 1024 x 1024.
    const std::string texture = SolidPng(1024, 1024);
    for (const char* name : {"t0.png", "t1.png", "ma_Skin_Normal.png", "ma_Skin_Travel.png"})
        WriteFile(data + "/" + name, texture);
    WriteLargestMesh(data + "/Maren_anim.Qem");
    WriteLargestMesh(data + "/Maren_3.Qem");

    // A slot picture of 1024 x 1024 in each of the six slots.
    for (int slot = 0; slot < 6; ++slot)
        WriteFile(data + "/SAVE/00" + std::to_string(slot) + ".bmp", texture);

    // The demo's dialogs, then lines of a dialog each up to the table's limit:
    // the lines that cost the table the most for their bytes.
    std::string lang = ReadPackage(data + "/DATA/Demo_Lang.epk").at(0).bytes;
    for (uint32_t dialog = 100000;; ++dialog) {
        const std::string line = std::to_string(dialog) + " 0 a b\r\n";
        if (lang.size() + line.size() > kLanguageTableLimit.maxBytes)
            break;
        lang += line;
    }
    WritePackage(data + "/DATA/Demo_Lang.epk", {{"Lang.txt", lang}}, PACKAGE_ZLIB);
}

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "bag" && kind != "lang" && kind != "sound" && kind != "all") {
        fprintf(stderr, "usage: k2_hostile_data bag|lang|sound|all DATA_DIR\n");
        return 2;
    }
    if (kind == "bag")
        Bag(argv[2]);
    else if (kind == "lang")
        Lang(argv[2]);
    else if (kind == "sound")
        Sound(argv[2]);
    else
        All(argv[2]);
    return 0;
}
