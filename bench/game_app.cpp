// The game on the demo: start-up to the first presented frame, the blocking load
// of a scene change, one game frame in the demo's busiest scenes, and the peak
// resident memory of the whole walkthrough. Goals: start-up 150 ms, scene load
// 30 ms, game frame 0.25 ms, memory 32 MB.
//
// References, doing the job's unavoidable part in well-kept libraries:
//   start-up     reading the three packages and decoding the four loading
//                pictures and the menu's backgrounds with libpng;
//   scene load   decoding the scene's background and foreground with libpng and
//                loading its music with SDL as the kit readies it (read,
//                SDL_LoadWAV_RW; SDL's audio stream only for a rate the mixer
//                does not upsample as it plays): every round of the game's load
//                starts with other music playing, as on entering the scene from
//                one with other music, so the music is loaded every round;
//   game frame   the layers the game draws while the heroine walks, in SDL:
//                the background (an RGB565 blit), her walking mesh at the same
//                frames and placements (SDL_RenderGeometry with its RGB565
//                texture), the foreground and the inventory's open button
//                (ARGB8888 blended onto RGB565, SDL's own path for it);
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
#include "game/player/inventory.h"
#include "game/scene/cscene.h"
#include "game/scene/scenegame.h"
#include "game/sound.h"
#include "game/walk/clevel.h"
#include "game/walk/heroine.h"
#include "game/walk/pathfinder.h"
#include "kit/clock.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/ini.h"
#include "kit/main.h"
#include "kit/path.h"
#include "kit/text.h"
#include "qecore/qecore.h"
#include "qerendererkit/qemeshkit.h"
#include "qerendererkit/qerendererkit.h"
#include "sdl_geometry.h"
#include "sdl_pictures.h"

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
        // Game time as a headless run has it: a virtual clock that Frame moves.
        KitClockStart(KitClockSource::Virtual);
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
    // One game frame of 16 ms of game time.
    void Frame()
    {
        KitClockAdvance(16000);
        app->GameFrame(16);
    }
    KitLaunchConfig launch;
    KitDisplay display;
    GameApplication* app = nullptr;
};

void BM_SceneChangeLoad(benchmark::State& state)
{
    GameWorld world;
    const uint32_t number = uint32_t(state.range(0));
    QeSound* sound = QeSound::Instance();
    for (auto _ : state) {
        // The scene before played other music: none of this scene's is loaded.
        state.PauseTiming();
        if (sound)
            sound->PlayMusic(L"", true);
        state.ResumeTiming();
        KitIniReader reader;
        CScene* scene = CreateScene(number, &reader, world.app->renderer, world.app->Models());
        if (SceneKind(scene) != 0)
            state.SkipWithError("the scene did not build");
        QeDelete(scene);
    }
}
BENCHMARK(BM_SceneChangeLoad)->Arg(10100)->Arg(10200)->Arg(10300)->Arg(10400)->Arg(10600)
    ->Unit(benchmark::kMillisecond);

// The scene's music file name ("Music = NAME" of its description), or "".
std::string SceneMusic(uint32_t number)
{
    char name[32];
    snprintf(name, sizeof name, "%5u.ini", number);
    const std::string text = Entry("SCENE/Demo_Scenes.epk", name);
    KitIniReader reader;
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    if (IniOpenMemory(&reader, text.data(), text.size()) == 0)
        while (IniReadPair(&reader, key, sizeof key, value, sizeof value))
            if (StrEqual(key, "Music", true))
                return value;
    return "";
}

// A WAV file readied to play as the kit readies it: decoded by SDL_LoadWAV_RW;
// 16-bit data at 44 100 Hz divided by 1 to 8 stays as it is (the mixer upsamples
// it as it plays, as the kit's does), anything else is converted by SDL's audio
// stream to 16-bit samples at 44 100 Hz. False when SDL cannot read it.
bool LoadMusicWithSdl(const std::string& bytes, std::vector<uint8_t>* out)
{
    SDL_AudioSpec audio;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &audio, &data, &length))
        return false;
    bool ok = true;
    if (audio.format == AUDIO_S16SYS && audio.freq > 0 && 44100 % audio.freq == 0 && 44100 / audio.freq <= 8) {
        out->assign(data, data + length);
    } else {
        SDL_AudioStream* stream =
            SDL_NewAudioStream(audio.format, audio.channels, audio.freq, AUDIO_S16SYS, audio.channels, 44100);
        ok = stream && SDL_AudioStreamPut(stream, data, int(length)) == 0 && SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            out->resize(size_t(SDL_AudioStreamAvailable(stream)));
            ok = SDL_AudioStreamGet(stream, out->data(), int(out->size())) == int(out->size());
        }
        SDL_FreeAudioStream(stream);
    }
    SDL_FreeWAV(data);
    return ok;
}

void BM_ReferenceSceneDecode(benchmark::State& state)
{
    char background[32], foreground[32];
    snprintf(background, sizeof background, "back_%05d.png", int(state.range(0)));
    snprintf(foreground, sizeof foreground, "fore_%05d.png", int(state.range(0)));
    const std::string back = Entry("DATA/Graphics.epk", background);
    const std::string fore = Entry("DATA/Graphics.epk", foreground);
    const std::string music = SceneMusic(uint32_t(state.range(0)));
    const std::string musicPath = DemoDir() + "MUSIC/" + music;
    std::vector<uint8_t> pixels, samples;
    for (auto _ : state) {
        DecodeWithLibpng(back, &pixels);
        if (!fore.empty())
            DecodeWithLibpng(fore, &pixels);
        // The game reads the music file when it loads it.
        if (!music.empty() && !LoadMusicWithSdl(ReadBytes(musicPath), &samples))
            state.SkipWithError("the scene's music does not load");
    }
    state.counters["music_kb"] = double(samples.size()) / 1024.0;
}
BENCHMARK(BM_ReferenceSceneDecode)->Arg(10100)->Arg(10200)->Arg(10300)->Arg(10400)->Arg(10600)
    ->Unit(benchmark::kMillisecond);

// A game scene running with the heroine walking, the busiest frame a scene has
// without a dialog: the scene's update and draw, the heroine stepped, placed and
// drawn with the walking mesh, the interface. She walks from where she arrives
// (the level's first spawn, else its first exit) to the waypoint farthest from
// it and back, again and again; a new walk starts on the frame after she
// arrives, as a tap would start it.
class WalkingScene {
public:
    WalkingScene(benchmark::State& state, uint32_t number)
    {
        // Through the intro and the start-up that follows it.
        for (int i = 0; i < 1200 && !app->restartDone; ++i)
            world.Frame();
        KitIniReader reader;
        CScene* built = CreateScene(number, &reader, app->renderer, app->Models());
        scene = SceneKind(built) == 0 ? dynamic_cast<SceneGame*>(built) : nullptr;
        if (!scene) {
            QeDelete(built);
            state.SkipWithError("the scene did not build");
            return;
        }
        QeDelete(app->currentScene);
        app->currentScene = scene;
        app->level = app->heroine.level = scene->GetLevel();
        app->mode = APP_MODE_PLAYING;
        const LevelExit* spawn = nullptr;
        if (app->level && app->level->exitCount > 0) {
            spawn = app->level->FindArrivalExit(L"FirstSpawn.krv");
            if (!spawn)
                spawn = &app->level->exits[0];
        }
        if (!spawn || app->level->waypointCount == 0) {
            state.SkipWithError("the scene has no walk area");
            return;
        }
        app->heroine.heroinePos[0] = spawn->x;
        app->heroine.heroinePos[1] = spawn->y;
        const LevelWaypoint* far = &app->level->waypoints[0];
        for (uint32_t i = 0; i < app->level->waypointCount; ++i) {
            const LevelWaypoint& w = app->level->waypoints[i];
            if (WalkDistance(w.x, w.y, spawn->x, spawn->y) > WalkDistance(far->x, far->y, spawn->x, spawn->y))
                far = &w;
        }
        ends[0][0] = int32_t(far->x);
        ends[0][1] = int32_t(far->y);
        ends[1][0] = int32_t(spawn->x);
        ends[1][1] = int32_t(spawn->y);
        // Past the frames that show nothing yet, and into the walk.
        for (int i = 0; i < 10; ++i)
            Frame();
        ok = true;
    }

    // One frame of 16 ms, a new walk first when she stands.
    void Frame()
    {
        if (!app->heroine.walking) {
            const int32_t* to = ends[walks++ % 2];
            StartWalk(&app->heroine, int32_t(app->heroine.heroinePos[0]), int32_t(app->heroine.heroinePos[1]), to[0],
                      to[1]);
        }
        world.Frame();
    }

    GameWorld world;
    GameApplication* app = world.app;
    SceneGame* scene = nullptr;   // app->currentScene
    bool ok = false;
    int32_t ends[2][2] = {};
    int walks = 0;
};

void BM_GameFrame(benchmark::State& state)
{
    WalkingScene walking(state, uint32_t(state.range(0)));
    if (!walking.ok)
        return;
    int64_t frames = 0, walkingFrames = 0;
    for (auto _ : state) {
        walking.Frame();
        walkingFrames += walking.app->heroine.walking;
        ++frames;
    }
    state.counters["walking"] = double(walkingFrames) / double(frames);
    state.counters["walks"] = double(walking.walks);
}
BENCHMARK(BM_GameFrame)->Arg(10200)->Arg(10600)->Unit(benchmark::kMicrosecond);

// How the game drew the heroine in one frame: which mesh, at which animation
// frame, with which transform.
struct HeroineDraw {
    const QeMeshKit* mesh;
    uint32_t frame;
    int32_t scale[3], rotation[3], position[3];
};

void BM_ReferenceGameFrame(benchmark::State& state)
{
    WalkingScene walking(state, uint32_t(state.range(0)));
    if (!walking.ok)
        return;
    GameApplication* app = walking.app;
    // 600 frames of the game (ten seconds of walking), replayed in turn.
    std::vector<HeroineDraw> draws;
    for (int i = 0; i < 600; ++i) {
        walking.Frame();
        const Heroine& h = app->heroine;
        const QeMeshKit* mesh = h.walking ? h.walkModel : h.standModel;
        HeroineDraw d = {mesh, h.walking ? uint32_t(HeroineStatics().animationClock) : 0u, {}, {}, {}};
        for (int k = 0; k < 3; ++k) {
            d.scale[k] = mesh->scale[k];
            d.rotation[k] = mesh->rotation[k];
            d.position[k] = mesh->position[k];
        }
        draws.push_back(d);
    }
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(back);
    SDL_Surface* background = Sdl565(walking.scene->background);
    SDL_Surface* foreground = SdlArgbBlended(walking.scene->foreground);
    const KitAlphaSurface& button = Inventory::Instance()->openButton;
    SDL_Surface* openButton = SdlArgbBlended(button);
    SDL_Rect buttonAt = {320 - button.color.width, 0, 0, 0};
    // Each sub-mesh's texture, as its faces sample it.
    std::vector<SDL_Texture*> textures;
    for (const QeMeshKit* mesh : {app->heroine.walkModel, app->heroine.standModel})
        for (uint32_t k = 0; k < mesh->subMeshCount; ++k) {
            const QeSubMesh& sub = mesh->subMeshes[k];
            textures.push_back(CreateSdlTexture(renderer, mesh->skin ? sub.skinTexture : sub.texture));
        }
    std::vector<SDL_FPoint> corners;
    std::vector<SDL_Vertex> vertices;
    size_t next = 0;
    int64_t faces = 0;
    for (auto _ : state) {
        const HeroineDraw& d = draws[next++ % draws.size()];
        SDL_BlitSurface(background, nullptr, back, nullptr);
        size_t texture = d.mesh == app->heroine.walkModel ? 0 : app->heroine.walkModel->subMeshCount;
        for (uint32_t k = 0; k < d.mesh->subMeshCount; ++k, ++texture) {
            const QeSubMesh& sub = d.mesh->subMeshes[k];
            KitMesh* mesh = &sub.frames[d.frame < sub.frameCount ? d.frame : sub.frameCount - 1];
            MeshResetTransform(mesh);
            MeshScale(mesh, d.scale[0], d.scale[1], d.scale[2]);
            MeshRotate(mesh, d.rotation[0], d.rotation[1], d.rotation[2]);
            MeshTranslate(mesh, d.position[0], d.position[1], d.position[2]);
            vertices.clear();
            AppendFrontFaces(mesh, &corners, &vertices);
            SDL_RenderGeometry(renderer, textures[texture], vertices.data(), int(vertices.size()), nullptr, 0);
            faces += int64_t(vertices.size() / 3);
        }
        SDL_RenderFlush(renderer);
        SDL_BlitSurface(foreground, nullptr, back, nullptr);
        SDL_Rect at = buttonAt;
        SDL_BlitSurface(openButton, nullptr, back, &at);
        benchmark::ClobberMemory();
    }
    state.counters["faces"] = double(faces) / double(state.iterations());
    for (SDL_Texture* texture : textures)
        SDL_DestroyTexture(texture);
    SDL_FreeSurface(openButton);
    SDL_FreeSurface(foreground);
    SDL_FreeSurface(background);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(back);
}
BENCHMARK(BM_ReferenceGameFrame)->Arg(10200)->Arg(10600)->Unit(benchmark::kMicrosecond);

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
