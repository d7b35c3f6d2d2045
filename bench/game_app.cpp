// The game on the demo: start-up to the first presented frame, the blocking load
// of a scene change, one game frame in the demo's busiest scenes, and the peak
// resident memory of the whole walkthrough. Goals: start-up 150 ms, scene load
// 30 ms, game frame 0.25 ms, memory 32 MB.
//
// References, doing the job's unavoidable part in well-kept libraries:
//   start-up     reading the three packages and decoding the four loading
//                pictures and the menu's backgrounds with libpng;
//   scene load   decoding the scene's background and foreground with libpng;
//   game frame   two full-screen SDL_BlitSurface calls (background and foreground);
//   memory       the same program started headless for one frame.
//
// The data directory is the build's demo as built (build/demo-dist), or the
// K2_DEMO_DIR of the environment.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/gameapplication.h"
#include "epk/package.h"
#include "game/globals.h"
#include "game/scene/cscene.h"
#include "game/walk/clevel.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/main.h"
#include "kit/path.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

std::string DemoDir()
{
    const char* dir = getenv("K2_DEMO_DIR");
    return dir ? std::string(dir) + "/" : std::string(K2_DEMO_DIR) + "/";
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The entry's bytes from a package of the demo.
std::string Entry(const std::string& package, const char* name)
{
    KitFile file;
    std::string bytes;
    if (FileOpen(&file, (DemoDir() + package).c_str(), KIT_FILE_READ) != 0)
        return bytes;
    void* data = nullptr;
    uint32_t size = 0;
    if (PackageReadEntry(&file, &data, &size, name) == 0)
        bytes.assign(static_cast<const char*>(data), size);
    MemFree(data);
    FileClose(&file);
    return bytes;
}

// Decodes PNG bytes to RGBA with libpng's simplified interface.
bool DecodeWithLibpng(const std::string& bytes, std::vector<uint8_t>* pixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    pixels->resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Runs the program as main() does on the demo, headless, with these options.
int RunGame(std::vector<std::string> args)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    args.insert(args.begin(), {"korvane2", "--data", DemoDir(), "--headless"});
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return KitMain(int(argv.size()), argv.data(), CreateApplication);
}

// --- Start-up -------------------------------------------------------------------

void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
        if (RunGame({"--frames", "1"}) != 0)
            state.SkipWithError("the game did not run");
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ReferenceStartupDecode(benchmark::State& state)
{
    const char* const pictures[] = {"back_loading_scenes.png", "back_loading_dialog.png",
                                    "back_loading_first_model.png", "back_loading_second_model.png",
                                    "back_MainMenuBackground.png", "back_MainMenuBackground2.png",
                                    "back_MainMenuBackground3.png", "back_CreditBackground.png"};
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        size_t total = 0;
        for (const char* package : {"SCENE/Demo_Scenes.epk", "DATA/Demo_Lang.epk", "DATA/Graphics.epk"})
            total += ReadBytes(DemoDir() + package).size();
        for (const char* name : pictures)
            DecodeWithLibpng(Entry("DATA/Graphics.epk", name), &pixels);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReferenceStartupDecode)->Unit(benchmark::kMillisecond);

// --- Scenes ---------------------------------------------------------------------

// The game's globals and a renderer on a display of its own, with the demo's
// packages mounted, as the game has them after start-up.
class GameWorld {
public:
    GameWorld()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        launch.appDirectory = DemoDir();
        KitSetAppDirectory(launch.appDirectory.c_str());
        QeCore::Create();
        std::wstring base(launch.appDirectory.begin(), launch.appDirectory.end());
        QeCore::Instance()->SetBasePath(base.c_str());
        app = new GameApplication(launch);
        KitConfig config;
        app->renderer->OnConfigure(config);
        DisplayCreateSurface(nullptr, &display.backBuffer, 320, 240);
        // Start-up: the packages, the language table, the models, the intro.
        app->renderer->OnDisplayReady(0, &display);
    }
    ~GameWorld()
    {
        app->GameExit();
        delete app->renderer;
        delete app;
        SurfaceFree(&display.backBuffer);
    }
    KitLaunchConfig launch;
    KitDisplay display;
    GameApplication* app = nullptr;
};

void BM_SceneChangeLoad(benchmark::State& state)
{
    GameWorld world;
    const uint32_t number = uint32_t(state.range(0));
    for (auto _ : state) {
        KitIniReader reader;
        CScene* scene = CreateScene(number, &reader, world.app->renderer, world.app->Models());
        if (SceneKind(scene) != 0)
            state.SkipWithError("the scene did not build");
        QeDelete(scene);
    }
}
BENCHMARK(BM_SceneChangeLoad)->Arg(10100)->Arg(10200)->Arg(10300)->Arg(10400)->Arg(10600)
    ->Unit(benchmark::kMillisecond);

void BM_ReferenceSceneDecode(benchmark::State& state)
{
    char background[32], foreground[32];
    snprintf(background, sizeof background, "back_%05d.png", int(state.range(0)));
    snprintf(foreground, sizeof foreground, "fore_%05d.png", int(state.range(0)));
    const std::string back = Entry("DATA/Graphics.epk", background);
    const std::string fore = Entry("DATA/Graphics.epk", foreground);
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        DecodeWithLibpng(back, &pixels);
        if (!fore.empty())
            DecodeWithLibpng(fore, &pixels);
    }
}
BENCHMARK(BM_ReferenceSceneDecode)->Arg(10100)->Arg(10200)->Arg(10300)->Arg(10400)->Arg(10600)
    ->Unit(benchmark::kMillisecond);

// One game frame in a running scene: the scene's update and draw, the heroine
// placed and drawn, the interface.
void BM_GameFrame(benchmark::State& state)
{
    GameWorld world;
    GameApplication* app = world.app;
    // Through the intro and the start-up that follows it.
    for (int i = 0; i < 1200 && !app->restartDone; ++i)
        app->GameFrame(16);
    KitIniReader reader;
    CScene* scene = CreateScene(uint32_t(state.range(0)), &reader, app->renderer, app->Models());
    if (SceneKind(scene) != 0) {
        QeDelete(scene);
        state.SkipWithError("the scene did not build");
        return;
    }
    QeDelete(app->currentScene);
    app->currentScene = scene;
    app->level = app->heroine.level = scene->GetLevel();
    app->mode = APP_MODE_PLAYING;
    // The heroine stands at the level's first spawn, as on arrival.
    if (const LevelExit* spawn = app->level ? app->level->FindArrivalExit(L"FirstSpawn.krv") : nullptr) {
        app->heroine.heroinePos[0] = spawn->x;
        app->heroine.heroinePos[1] = spawn->y;
    }
    // Past the frames that show nothing yet.
    for (int i = 0; i < 10; ++i)
        app->GameFrame(16);
    for (auto _ : state)
        app->GameFrame(16);
}
BENCHMARK(BM_GameFrame)->Arg(10200)->Arg(10600)->Unit(benchmark::kMicrosecond);

void BM_ReferenceTwoFullScreenBlits(benchmark::State& state)
{
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* overlay = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(picture, nullptr, 0x1234);
    SDL_FillRect(overlay, nullptr, 0x80402010);
    SDL_SetSurfaceBlendMode(overlay, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_BlitSurface(picture, nullptr, back, nullptr);
        SDL_BlitSurface(overlay, nullptr, back, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(overlay);
    SDL_FreeSurface(picture);
    SDL_FreeSurface(back);
}
BENCHMARK(BM_ReferenceTwoFullScreenBlits)->Unit(benchmark::kMicrosecond);

// --- Memory ---------------------------------------------------------------------

// Peak resident memory, in MB (sampled every 2 ms), of build/korvane2 run headless with these options.
double PeakResidentMb(const std::vector<std::string>& options)
{
    std::vector<std::string> args = {std::string(K2_BINARY_DIR) + "/korvane2", "--data", DemoDir(), "--headless"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Shots of the walkthrough land in a scratch folder.
    char scratch[] = "/tmp/korvane2-bench-XXXXXX";
    if (!mkdtemp(scratch))
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(scratch) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The high-water mark of the child's own memory (the forked copy of this
    // process before exec does not count), read until it exits.
    double peakKb = 0;
    int status = 0;
    bool ran = false;
    while (pid > 0) {
        std::ifstream proc("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(proc, line))
            if (line.compare(0, 6, "VmHWM:") == 0)
                peakKb = std::max(peakKb, atof(line.c_str() + 6));
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            break;
        }
        if (done < 0)
            break;
        usleep(2000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return ran ? peakKb / 1024.0 : -1;
}

void BM_WalkthroughPeakMemory(benchmark::State& state)
{
    double mb = 0;
    for (auto _ : state)
        mb = PeakResidentMb({"--script", std::string(K2_SOURCE_DIR) + "/demo/walkthrough.txt"});
    if (mb < 0)
        state.SkipWithError("the walkthrough did not run");
    state.counters["peak_rss_mb"] = mb;
}
BENCHMARK(BM_WalkthroughPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReferenceOneFramePeakMemory(benchmark::State& state)
{
    double mb = 0;
    for (auto _ : state)
        mb = PeakResidentMb({"--frames", "1"});
    if (mb < 0)
        state.SkipWithError("the game did not run");
    state.counters["peak_rss_mb"] = mb;
}
BENCHMARK(BM_ReferenceOneFramePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
