// The kit's two busiest blits on the demo's own pictures, each beside SDL doing
// the same job on the same pixels:
//   SurfaceBltAlpha of a full-screen foreground layer (fore_*.png, mostly
//   transparent) over its scene's background
//                                         vs SDL's blended ARGB8888 -> RGB565 blit
//   the same through the layer's spans (kit/alpha_spans.h), as the scene draws it
//   SurfaceDrawText of a subtitle line in font.bmp (one colour-keyed blit per glyph),
//   and the same line from the picture kept of it
//                                         vs one colour-keyed SDL_BlitSurface per glyph
//   the subtitle box: a darkened rectangle (SurfaceFillRect at opacity 127) and two lines
//                                         vs SDL's constant-alpha blit of a black box
//                                            and the same glyph blits
// Pictures are read from the built demo's Graphics.epk through the package reader
// and decoded by the kit. Compare the medians of --benchmark_repetitions runs.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "epk/package.h"
#include "kit/alpha_spans.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/font.h"
#include "kit/surface.h"
#include "sdl_pictures.h"

namespace {

const char* const kForegrounds[] = {"fore_10100.png", "fore_10200.png", "fore_10300.png",
                                    "fore_10400.png", "fore_10600.png"};

// A subtitle line as the game shows them: about 300 pixels wide, the width of the
// subtitle box, drawn at the box's left margin.
const char kSubtitle[] = "The lamp is empty; the old journal may say where.";
constexpr int kSubtitleX = 10, kSubtitleY = 200;

// The entry's bytes, or an empty vector when the package or entry is missing.
std::vector<uint8_t> ReadEntry(const char* name)
{
    std::vector<uint8_t> bytes;
    KitFile file;
    std::string path = std::string(K2_DEMO_DIR) + "/DATA/Graphics.epk";
    if (FileOpen(&file, path.c_str(), KIT_FILE_READ) != 0)
        return bytes;
    void* data = nullptr;
    uint32_t size = 0;
    if (PackageReadEntry(&file, &data, &size, name) == 0 && data)
        bytes.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    MemFree(data);
    FileClose(&file);
    return bytes;
}

struct Foreground {
    KitAlphaSurface kit;
    SDL_Surface* sdl = nullptr;   // ARGB8888, blended
    KitSurface back;              // the scene's background, restored before each draw
};

struct DemoPictures {
    std::vector<Foreground> fores;
    KitSurface kitDst;
    SDL_Surface* sdlDst = nullptr;
    KitSurface font;
    SDL_Surface* sdlFont = nullptr;
    bool ok = true;

    DemoPictures()
    {
        SurfaceCreate(&kitDst, 320, 240);
        sdlDst = SDL_CreateRGBSurfaceWithFormat(0, 320, 240, 16, SDL_PIXELFORMAT_RGB565);
        for (const char* name : kForegrounds) {
            Foreground f;
            std::vector<uint8_t> png = ReadEntry(name);
            std::string backName = std::string("back_") + (name + 5);
            std::vector<uint8_t> backPng = ReadEntry(backName.c_str());
            if (DisplayLoadAlphaSurface(nullptr, &f.kit, png.data(), uint32_t(png.size())) != 0 ||
                DisplayLoadSurface(nullptr, &f.back, backPng.data(), uint32_t(backPng.size())) != 0) {
                fprintf(stderr, "%s or %s missing from the built demo\n", name, backName.c_str());
                ok = false;
                continue;
            }
            f.sdl = SdlArgbBlended(f.kit);
            fores.push_back(f);
        }
        std::vector<uint8_t> bmp = ReadEntry("font.bmp");
        if (DisplayLoadSurface(nullptr, &font, bmp.data(), uint32_t(bmp.size())) != 0) {
            fprintf(stderr, "font.bmp missing from the built demo\n");
            ok = false;
            return;
        }
        SurfaceSetColorKey(&font, 0xFF00FF);
        SurfaceMakeFont(&font, 256);
        SurfaceSetFontSpacing(&font, 1, 1);
        sdlFont = Sdl565(font);
        SDL_SetColorKey(sdlFont, SDL_TRUE, 0xF81F);
    }
};

// The demo's pictures, loaded once; null, with the benchmark skipped, when
// some are missing (so every foreground is there when not null).
DemoPictures* Pictures(benchmark::State& state)
{
    static DemoPictures pictures;
    if (pictures.ok)
        return &pictures;
    state.SkipWithError("demo pictures missing");
    return nullptr;
}

void CopyBack(const KitSurface& back, KitSurface* kitDst, SDL_Surface* sdlDst)
{
    SurfaceBlt(kitDst, 0, 0, &back, nullptr);
    for (int32_t y = 0; y < back.height && y < sdlDst->h; ++y)
        for (int32_t x = 0; x < back.width && x < sdlDst->w; ++x)
            static_cast<uint16_t*>(sdlDst->pixels)[y * (sdlDst->pitch / 2) + x] = back.pixels[y * back.pitch + x];
}

void BM_Foreground(benchmark::State& state, int index)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    Foreground& f = d->fores[size_t(index)];
    CopyBack(f.back, &d->kitDst, d->sdlDst);
    for (auto _ : state) {
        SurfaceBltAlpha(&d->kitDst, 0, 0, &f.kit, nullptr);
        benchmark::ClobberMemory();
    }
}

// The same blit through the foreground's spans, made once as the scene makes
// them at load.
void BM_ForegroundSpans(benchmark::State& state, int index)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    Foreground& f = d->fores[size_t(index)];
    KitAlphaSpans spans;
    AlphaSpansMake(&spans, &f.kit);
    CopyBack(f.back, &d->kitDst, d->sdlDst);
    for (auto _ : state) {
        SurfaceBltAlphaSpans(&d->kitDst, 0, 0, &f.kit, &spans, nullptr);
        benchmark::ClobberMemory();
    }
    AlphaSpansFree(&spans);
}

void BM_SDL_Foreground(benchmark::State& state, int index)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    Foreground& f = d->fores[size_t(index)];
    CopyBack(f.back, &d->kitDst, d->sdlDst);
    for (auto _ : state) {
        SDL_BlitSurface(f.sdl, nullptr, d->sdlDst, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_Subtitle(benchmark::State& state)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    for (auto _ : state) {
        SurfaceDrawText(&d->kitDst, &d->font, kSubtitleX, kSubtitleY, kSubtitle, KIT_BLT_COLORKEY);
        benchmark::ClobberMemory();
    }
}

// The same line drawn from the picture kept of it (kit/font.h), as the game
// draws a subtitle line in every frame after its first.
void BM_SubtitleKept(benchmark::State& state)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    KitTextPicture kept;
    for (auto _ : state) {
        SurfaceDrawTextKept(&d->kitDst, &d->font, kSubtitleX, kSubtitleY, kSubtitle, &kept);
        benchmark::ClobberMemory();
    }
    TextPictureFree(&kept);
}

// The same glyphs from the same font picture, placed as SurfaceDrawText places them.
void SdlDrawLine(DemoPictures& d, const char* text, int x, int y)
{
    int pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int w = *p < d.font.glyphCount ? d.font.glyphWidth[*p] : 0;
        if (w == 0)
            continue;
        SDL_Rect glyph = {d.font.glyphX[*p], 1, w, d.font.height - 1};
        SDL_Rect at = {pen, y, 0, 0};
        SDL_BlitSurface(d.sdlFont, &glyph, d.sdlDst, &at);
        pen += w + d.font.spacingX;
    }
}

void BM_SDL_Subtitle(benchmark::State& state)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    for (auto _ : state) {
        SdlDrawLine(*d, kSubtitle, kSubtitleX, kSubtitleY);
        benchmark::ClobberMemory();
    }
}

// The whole subtitle box of a two-line dialog line as the game draws it: the
// screen darkened at opacity 127 from (4, top - 4) to (316, 236), then the lines.
// The line height is the font picture's height.
const char kSecondLine[] = "I should read it by the window, where it is light.";

void BM_SubtitleBox(benchmark::State& state)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    int top = 230 - 2 * d->font.height;
    KitRect box = {4, top - 4, 316, 236};
    for (auto _ : state) {
        SurfaceFillRect(&d->kitDst, &box, 0x000000, KIT_BLT_OPACITY, 127);
        SurfaceDrawText(&d->kitDst, &d->font, kSubtitleX, top, kSubtitle, KIT_BLT_COLORKEY);
        SurfaceDrawText(&d->kitDst, &d->font, kSubtitleX, top + d->font.height, kSecondLine, KIT_BLT_COLORKEY);
        benchmark::ClobberMemory();
    }
}

// SDL darkens with a black RGB565 box blitted at the constant alpha 127.
void BM_SDL_SubtitleBox(benchmark::State& state)
{
    DemoPictures* d = Pictures(state);
    if (!d)
        return;
    int top = 230 - 2 * d->font.height;
    SDL_Surface* black = SDL_CreateRGBSurfaceWithFormat(0, 312, 236 - (top - 4), 16, SDL_PIXELFORMAT_RGB565);
    SDL_SetSurfaceBlendMode(black, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceAlphaMod(black, 127);
    for (auto _ : state) {
        SDL_Rect at = {4, top - 4, 0, 0};
        SDL_BlitSurface(black, nullptr, d->sdlDst, &at);
        SdlDrawLine(*d, kSubtitle, kSubtitleX, top);
        SdlDrawLine(*d, kSecondLine, kSubtitleX, top + d->font.height);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(black);
}

int Register()
{
    for (int i = 0; i < int(sizeof kForegrounds / sizeof kForegrounds[0]); ++i) {
        std::string name(kForegrounds[i], 10);   // "fore_10100"
        benchmark::RegisterBenchmark(("BM_Foreground/" + name).c_str(), BM_Foreground, i);
        benchmark::RegisterBenchmark(("BM_ForegroundSpans/" + name).c_str(), BM_ForegroundSpans, i);
        benchmark::RegisterBenchmark(("BM_SDL_Foreground/" + name).c_str(), BM_SDL_Foreground, i);
    }
    return 0;
}
const int registered = Register();

BENCHMARK(BM_Subtitle);
BENCHMARK(BM_SubtitleKept);
BENCHMARK(BM_SDL_Subtitle);
BENCHMARK(BM_SubtitleBox);
BENCHMARK(BM_SDL_SubtitleBox);

}  // namespace

BENCHMARK_MAIN();
