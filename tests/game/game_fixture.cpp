/*
 * Builds tiny game packages, pictures and level texts in a temporary directory and runs scenes on
 * them. SetUp points QeCore and the launch configuration at that directory, Mount packs the
 * entries and opens them through Globals, Build creates a scene, and Start gets it running. Pen
 * input travels through the renderer: Down, Move and Up store the position there before calling
 * the scene's handler.
 */
#include "game_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "epk/builder.h"
#include "game/globals.h"
#include "game/player/divineeye.h"
#include "game/player/inventory.h"
#include "game/player/notebook.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "kit/screenshot.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "support/files.h"
#include "support/golden.h"
#include "support/wav.h"

namespace fs = std::filesystem;

namespace {

std::string SavePng(const KitSurface& surface)
{
    // The picture goes through a file because SurfaceSavePng writes to a path. The process id in
    // the name keeps test processes running side by side from overwriting each other's file.
    std::string path = (fs::temp_directory_path() / ("k2-picture-" + std::to_string(getpid()) + ".png")).string();
    EXPECT_EQ(SurfaceSavePng(&surface, path.c_str()), 0);
    std::string bytes = ReadWholeFile(path);
    fs::remove(path);
    return bytes;
}

void WritePackage(const std::string& path, const std::map<std::string, std::string>& entries)
{
    fs::create_directories(fs::path(path).parent_path());
    PackageBuilder builder;
    // A failed ASSERT returns from this helper only; the caller carries on, with the failure
    // recorded.
    ASSERT_EQ(PackageBuildBegin(&builder, path.c_str(), 0), 0);
    for (const auto& e : entries)
        ASSERT_EQ(PackageBuildAdd(&builder, e.first.c_str(), e.second.data(), uint32_t(e.second.size()), 0, 0), 0);
    ASSERT_EQ(PackageBuildFinish(&builder), 0);
}

} // namespace

std::string SilentWav()
{
    return wav::Pcm16(std::vector<int16_t>(64, 0));
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string FlatPng(int32_t width, int32_t height, uint32_t color)
{
    KitSurface surface;
    SurfaceCreate(&surface, width, height);
    SurfaceFillRect(&surface, nullptr, color);
    std::string bytes = SavePng(surface);
    SurfaceFree(&surface);
    return bytes;
}

std::string AlphaBmp(int32_t width, int32_t height, uint32_t color, KitRect opaque)
{
    std::string bmp;
    // BMP numbers are little-endian whatever the host: 54 becomes the bytes 54, 0, 0, 0.
    auto u32 = [&bmp](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp += char((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&bmp](uint16_t v) {
        bmp += char(v & 0xFF);
        bmp += char(v >> 8);
    };
    // Four bytes a pixel make each row a multiple of four, so no row padding is needed. A 2 x 3
    // picture has 24 pixel bytes and a file size of 78.
    const uint32_t pixels = uint32_t(width * height) * 4;
    bmp += "BM";
    u32(54 + pixels);
    u32(0);
    // The pixels start after the 14-byte file header and the 40-byte info header.
    u32(54);
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(height));
    u16(1);
    u16(32);
    u32(0);
    u32(pixels);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int32_t row = height - 1; row >= 0; --row) // bottom-up
        for (int32_t x = 0; x < width; ++x) {
            // row counts from the top of the picture, as opaque does, even though the rows are
            // written from the bottom.
            bool in = x >= opaque.left && x < opaque.right && row >= opaque.top && row < opaque.bottom;
            uint32_t c = in ? color : 0;
            // The file wants blue, green, red, alpha, while color is 0x00BBGGRR: 0x00102030 is
            // written as 10 20 30 FF.
            bmp += char((c >> 16) & 0xFF);
            bmp += char((c >> 8) & 0xFF);
            bmp += char(c & 0xFF);
            bmp += char(in ? 0xFF : 0x00);
        }
    return bmp;
}

std::string LevelText(const std::vector<std::string>& exits, int waypoints)
{
    std::string text =
        "KRVL\nBackground \"b\"\n"
        "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
        "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n";
    text += "NbDest " + std::to_string(exits.size()) + "\n";
    for (const std::string& e : exits)
        text += "Exit " + e + "\n";
    text += "NbWaypoints " + std::to_string(waypoints) + "\n";
    // Waypoints stand 10 apart from x 100: number 2 gives "WP 120 100 2 0".
    for (int i = 0; i < waypoints; ++i)
        text += "WP " + std::to_string(100 + 10 * i) + " 100 " + std::to_string(i) + " 0\n";
    return text;
}

void DestroyGame(SceneGame** scene)
{
    // The scene is deleted while the singletons still exist, so its destructor can still reach
    // them.
    QeDelete(static_cast<CScene*>(*scene));
    *scene = nullptr;
    Notebook::Destroy();
    Inventory::Destroy();
    DivineEye::Destroy();
    QeSound::Destroy();
    Globals::Destroy();
}

void ExpectGolden(const KitSurface& surface, const std::string& name)
{
    ExpectGoldenPicture(surface, std::string(K2_TEST_DATA_DIR) + "/" + name + ".png");
}

void GameFixture::SetUp()
{
    // The sound output opens on SDL's dummy device, whatever the test runner set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // With an empty path dir would become "/" and Mount would write below the root directory. A
    // fatal failure here makes gtest skip the test body.
    ASSERT_FALSE(temp.Path().empty());
    dir = temp.Path() + "/";
    QeCore::Create();
    // Widens char by char, which is exact for ASCII paths.
    std::wstring base(dir.begin(), dir.end());
    QeCore::Instance()->SetBasePath(base.c_str());
    launch.appDirectory = dir;
    renderer = std::make_unique<QeRendererKit>(launch);
    SurfaceCreate(&display.backBuffer, 320, 240);
    renderer->display = &display;
    Globals::Instance()->ResetStates();
}

void GameFixture::TearDown()
{
    DestroyGame(&scene);
    // The renderer holds a pointer to display, so it goes before the surface is freed.
    renderer.reset();
    SurfaceFree(&display.backBuffer);
    QeCore::Destroy();
}

void GameFixture::Mount(const std::map<std::string, std::string>& scenes,
                        const std::map<std::string, std::string>& graphics)
{
    WritePackage(dir + "SCENE/Demo_Scenes.epk", scenes);
    WritePackage(dir + "DATA/Graphics.epk", graphics);
    // Both packages are finished on disk before either is mounted.
    Globals::Instance()->MountPackage(0);
    Globals::Instance()->MountPackage(3);
}

std::string GameFixture::Description(int type, const std::vector<std::string>& lines)
{
    std::string text = "SceneType = " + std::to_string(type) + "\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

SceneGame* GameFixture::Build(uint32_t n, QeMeshKit** models)
{
    QeDelete(static_cast<CScene*>(scene));
    // Cleared so that scene doesn't point at the deleted object while the next one is being built.
    scene = nullptr;
    KitIniReader reader;
    CScene* built = CreateScene(n, &reader, renderer.get(), models);
    // CreateScene may return a scene that is no SceneGame. The cast then gives null, and built is
    // the only pointer left to delete it through.
    scene = dynamic_cast<SceneGame*>(built);
    if (!scene)
        QeDelete(built);
    return scene;
}

void GameFixture::Start()
{
    scene->Update();
    scene->Update();
}

void GameFixture::Down(int32_t x, int32_t y)
{
    renderer->penX = x;
    renderer->penY = y;
    scene->OnPenDown();
}

void GameFixture::Move(int32_t x, int32_t y)
{
    renderer->penX = x;
    renderer->penY = y;
    scene->OnPenMove();
}

void GameFixture::Up(int32_t x, int32_t y)
{
    renderer->penX = x;
    renderer->penY = y;
    scene->OnPenUp();
}

std::vector<const zone_t*> GameFixture::Zones() const
{
    std::vector<const zone_t*> list;
    // Without a scene the list is empty. The pointers belong to the scene and go stale with the
    // next Build.
    for (const zone_t* z = scene ? scene->zones : nullptr; z; z = z->next)
        list.push_back(z);
    return list;
}

bool GameFixture::Flag(int32_t n) const
{
    // n indexes the array directly, so it must be a valid flag number.
    return Globals::Instance()->stateFlags[n] != 0;
}

void GameFixture::SetFlags(const char* list)
{
    // A list such as "5,-7" sets flag 5 and clears flag 7, leaving the others alone.
    Globals::Instance()->ApplyStates(list);
}
