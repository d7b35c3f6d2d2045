// Fuzz target: a help page read from any script bytes, drawn, and tapped on the
// corners of each of its areas, with its dialogs run for a few frames.
//
// The world: a scene package holding one other page ("p.ini") that SCENE
// areas can link to, a graphics package with a background and a sprite, a
// small font, a language table with dialogs 1-3 and the headless sound output
// on the virtual clock.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "epk/builder.h"
#include "fuzz_check.h"
#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/helpdocument.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/driver.h"
#include "kit/font.h"
#include "kit/screenshot.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

const char kLinkedPage[] =
    "BACKGROUND = a.png\nSPRITE = s.png 5 5 1\nCLICK = 0 0 100 100 1 2\nDIALOG = 2 0 0 319 239 1 0\n"
    "SCENE = p.ini 0 0 319 239 -2 0\nRETURN = 0 0 319 239 1 0\n";
const char kLang[] = "1 0 +0 A line of the first dialog that is long enough to break.\r\n"
                     "1 1 +0 .\r\n2 0 +1 Second.\r\n3 0 nofile Third dialog, a voice that is missing.\r\n";

std::string PictureBytes(const std::string& dir, int32_t width, int32_t height, uint32_t color)
{
    KitSurface surface;
    SurfaceCreate(&surface, width, height);
    SurfaceFillRect(&surface, nullptr, color);
    const std::string path = dir + "/picture.png";
    SurfaceSavePng(&surface, path.c_str());
    SurfaceFree(&surface);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Package(const std::string& path, const std::string& name1, const std::string& bytes1,
             const std::string& name2 = "", const std::string& bytes2 = "")
{
    PackageBuilder builder;
    if (PackageBuildBegin(&builder, path.c_str(), 0) != 0)
        return;
    PackageBuildAdd(&builder, name1.c_str(), bytes1.data(), uint32_t(bytes1.size()), 0, 0);
    if (!name2.empty())
        PackageBuildAdd(&builder, name2.c_str(), bytes2.data(), uint32_t(bytes2.size()), 0, 0);
    PackageBuildFinish(&builder);
}

// 256 glyphs of 2 pixels, the last one 400 pixels wide: wider than a line.
void MakeFont(KitSurface* font)
{
    const int32_t width = 255 * 3 + 401;
    SurfaceCreate(font, width, 6);
    SurfaceFillRect(font, nullptr, 0xFFFFFF);
    const uint16_t key = KitColorTo565(0xFF00FF);
    for (int32_t code = 0; code < 255; ++code)
        font->pixels[code * 3 + 2] = key;
    SurfaceMakeFont(font, 256);
    SurfaceSetFontSpacing(font, 1, 1);
}

struct World {
    KitLaunchConfig launch;
    QeRendererKit* renderer = nullptr;
    KitDisplay display;
    std::string dir;
    ~World()
    {
        std::error_code ignored;
        if (!dir.empty())
            std::filesystem::remove_all(dir, ignored);
    }
    World()
    {
        launch.options.headless = true;
        KitSetLaunchConfig(&launch);
        KitClockStart(KitClockSource::Virtual);
        QeCore::Create();
        std::string pattern = (std::filesystem::temp_directory_path() / "k2-fuzz-helppage-XXXXXX").string();
        if (const char* made = mkdtemp(&pattern[0])) {
            dir = made;
            mkdir((dir + "/SCENE").c_str(), 0700);
            mkdir((dir + "/DATA").c_str(), 0700);
            Package(dir + "/SCENE/Demo_Scenes.epk", "p.ini", kLinkedPage);
            Package(dir + "/DATA/Graphics.epk", "zoom_a.png", PictureBytes(dir, 320, 240, 0x204060), "spt_s.png",
                    PictureBytes(dir, 40, 30, 0x00FF00));
            const std::string base = dir + "/";
            QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
            Globals::Instance()->MountPackage(0);
            Globals::Instance()->MountPackage(3);
        }
        Globals* globals = Globals::Instance();
        MakeFont(&globals->font);
        ParseLanguageTable(kLang, sizeof kLang - 1, &globals->dialogs);
        renderer = new QeRendererKit(launch);
        SurfaceCreate(&display.backBuffer, 320, 240);
        renderer->display = &display;
    }
};

void Frames(HelpDocument* page, int count)
{
    for (int i = 0; i < count; ++i) {
        KitClockAdvance(250000);
        Globals::Instance()->frameTime = 250;
        page->Draw();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    static World world;
    if (size > (1u << 16))
        return 0;
    Globals::Instance()->ResetStates();
    Inventory::Instance()->Reset();
    QeSound::Instance()->SetEffectsVolume(size % 2 ? 64 : 0);

    HelpDocument* page = QE_NEW(HelpDocument)(L"none.ini", world.renderer);
    if (!page)
        return 0;
    page->LoadFromMemory(data, size, world.renderer);
    Frames(page, 1);
    // Each area's corners, by the areas the page has when the tap comes (a
    // tap may load the linked page or close this one).
    for (size_t i = 0; i < page->records.size() && i < 64; ++i) {
        const help_record_t record = page->records[i];
        page->OnPenDown(record.x1, record.y1);
        page->OnPenUp(record.x1, record.y1);
        Frames(page, 3);
        page->OnPenUp(record.x2, record.y2);
        page->OnPenUp(160, 200);  // skips a running dialog's line
        Frames(page, 3);
    }
    Frames(page, 12);
    QeDelete(page);
    return 0;
}
