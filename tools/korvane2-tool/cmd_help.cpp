// help show DATA_DIR PAGE OUT.png: a help page drawn over black, for authors.
#include <cstdio>
#include <string>

#include "game/globals.h"
#include "game/player/inventory.h"
#include "game/scene/helpdocument.h"
#include "game/sound.h"
#include "kit/app.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/driver.h"
#include "kit/screenshot.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"
#include "sound/device.h"
#include "tool.h"

namespace {

// The game's singletons and a renderer on a 320 x 240 back buffer, on the
// kit's headless drivers (the page's sounds load into the silent output).
struct PageWorld {
    // The order matters: the launch settings and the clock are in place before the singletons are
    // created, and the base path before the packages are mounted. The settings are handed over by
    // address, so launch has to live as long as this object does.
    explicit PageWorld(const std::string& dataDir)
    {
        launch.appDirectory = dataDir;
        launch.options.headless = true;
        KitSetLaunchConfig(&launch);
        KitClockStart(KitClockSource::Virtual);
        QeCore::Create();
        QeCore::Instance()->SetBasePath(ToolWiden(dataDir).c_str());
        Globals* globals = Globals::Instance();
        globals->MountPackage(0);
        globals->MountPackage(3);
        globals->ResetStates();
        renderer = new QeRendererKit(launch);
        SurfaceCreate(&display.backBuffer, 320, 240);
        renderer->display = &display;
    }
    ~PageWorld()
    {
        // The renderer goes before the back buffer it draws on, and the launch settings are
        // withdrawn last, before the member they point to disappears.
        Inventory::Destroy();
        QeSound::Destroy();
        Globals::Destroy();
        delete renderer;
        SurfaceFree(&display.backBuffer);
        QeCore::Destroy();
        std::string ignored;
        KitHeadlessAudioFinish(&ignored);
        KitSetLaunchConfig(nullptr);
    }
    // A copy would hold the same renderer pointer and delete it a second time.
    PageWorld(const PageWorld&) = delete;
    PageWorld& operator=(const PageWorld&) = delete;

    KitLaunchConfig launch;
    QeRendererKit* renderer = nullptr;
    KitDisplay display;
};

int RunHelp(const ToolArgs& args)
{
    if (args.positional[0] != "show")
        return ToolUsageError(*args.command, "unknown action \"" + args.positional[0] + "\"");
    std::string dataDir = args.positional[1];
    // File names are appended directly, so demo becomes demo/. An empty path stays empty, since a
    // lone slash would mean the root directory.
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
    // A bare number names the object's page, as the divine eye does.
    std::string page = args.positional[2];
    // 101 becomes 101.ini, while 101.ini holds a dot and letters and stays as it is. The empty
    // test is needed because an empty text also has no character other than digits and would
    // become .ini.
    if (!page.empty() && page.find_first_not_of("0123456789") == std::string::npos)
        page += ".ini";
    const std::string out = args.positional[3];

    // Declared here so that each return below takes the world down again.
    PageWorld world(dataDir);
    Globals* globals = Globals::Instance();
    // The constructor does not check its mounts; a missing handle here shows that the scene
    // package did not open.
    if (!globals->packages[GLOBALS_SLOT_SCENE].file.handle)
        return ToolFail(args, dataDir + "SCENE/Demo_Scenes.epk cannot be opened");
    // Comes after the constructor's ResetStates, which would wipe the list, and before the page is
    // drawn, since the states decide which sprites appear.
    if (args.Has("--states"))
        globals->ApplyStates(args.options.at("--states").c_str());
    HelpDocument* document = QE_NEW(HelpDocument)(ToolWiden(page).c_str(), world.renderer);
    if (!document)
        return ToolFail(args, "out of memory");
    // Copied out because the document is deleted before the result is tested. It has to go while
    // world, whose renderer it was given, still exists.
    const bool loaded = document->loaded;
    document->Draw();
    QeDelete(document);
    if (!loaded)
        return ToolFail(args, "page " + page + " is not in SCENE/Demo_Scenes.epk or cannot be read");
    // Reached only for a page that loaded, so a failed page writes no picture.
    if (SurfaceSavePng(&world.display.backBuffer, out.c_str()) != 0)
        return ToolFail(args, "cannot write " + out);
    return 0;
}

} // namespace

// The four positional arguments include the word show, which RunHelp checks itself.
extern const ToolCommand kHelpShowCommand = {
    "help", "show DATA_DIR PAGE OUT.png [--states LIST]", "draw a help page over black into a PNG picture",
    "Reads help page PAGE (a script name such as 101.ini, or an object's number,\n"
    "which names its page N.ini) from DATA_DIR/SCENE/Demo_Scenes.epk with the\n"
    "game's own page reader and draws it as the divine eye shows it, over a black\n"
    "320 x 240 screen: the background and the sprites whose condition holds.\n"
    "--states applies a state list first (\"11,20,42\" ticks the demo journal's tasks).\n"
    "Nothing is played. Status 1 when the page cannot be read or the picture\n"
    "cannot be written.\n",
    "--states", "", 4, 4, RunHelp};
