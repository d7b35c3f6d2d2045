// The kit's blitters and PNG decoding, each beside the SDL or libpng call that does
// the same job on the same pixels:
//   SurfaceBlt 320 x 240 RGB565             vs SDL_BlitSurface RGB565 -> RGB565
//   SurfaceBlt with the colour key          vs SDL's colour-keyed blit
//   SurfaceBltAlpha 320 x 240               vs SDL's blended ARGB8888 -> RGB565 blit
//   SurfaceBltRotoZoom at 13943/65536       vs SDL_BlitScaled to the same 68 x 51 box
//   PNG to a surface (DisplayLoadSurface)   vs libpng decoding the same file to RGB rows
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "kit/display.h"
#include "kit/surface.h"

namespace {

// Both sides use this size: the kit and SDL surfaces, the alpha plane, the PNG and the rows libpng
// fills. A change here also moves the zoomed box, whose 68 x 51 is written out by hand.
constexpr int kW = 320, kH = 240;

// The picture every case draws: gradients, a checker and a magenta key block.
uint16_t PicturePixel(int x, int y)
{
    // The block is 80 x 60 pixels of pure magenta. No other pixel can equal it, because blue
    // elsewhere is 200 or 40, which gives 25 or 5 in five bits, never 31. A colour-keyed blit with
    // this key therefore skips exactly this block.
    if (x >= 40 && x < 120 && y >= 30 && y < 90)
        return 0xF81F;
    uint32_t r = uint32_t(x * 255 / (kW - 1)), g = uint32_t(y * 255 / (kH - 1));
    uint32_t b = ((x / 8 + y / 8) & 1) ? 200 : 40;
    // Packs to RGB565 by dropping the low 3, 2 and 3 bits. At (319, 239) red and green are 255 and
    // the checker gives blue 40, so the result is 0xFFE5.
    return uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

uint8_t PictureAlpha(int x, int y)
{
    // Transparent, opaque and blended areas, as sprites have.
    int v = (x + y) % 160;
    // Diagonal bands repeat every 160 pixels: 40 transparent, 40 opaque, then 80 rising in steps
    // of 3 from 0 to 237, which still fits a byte.
    return uint8_t(v < 40 ? 0 : v < 80 ? 255 : (v - 80) * 3);
}

// The pixels shared by all cases, held once in the kit's formats and once in SDL's. Blits write to
// kitDst and sdlDst without restoring them, so contents carry over between iterations and cases.
struct Pictures {
    KitSurface kitSrc, kitDst;
    KitAlphaSurface kitAlpha;
    SDL_Surface* sdlSrc;
    SDL_Surface* sdlDst;
    SDL_Surface* sdlArgb;
    SDL_Surface* sdlSmall;
    std::vector<uint8_t> png;

    Pictures()
    {
        SurfaceCreate(&kitSrc, kW, kH);
        SurfaceCreate(&kitDst, kW, kH);
        SurfaceCreate(&kitAlpha.color, kW, kH);
        kitAlpha.alpha = static_cast<uint8_t*>(malloc(kW * kH));
        sdlSrc = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
        sdlDst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
        sdlArgb = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        sdlSmall = SDL_CreateRGBSurfaceWithFormat(0, 68, 51, 16, SDL_PIXELFORMAT_RGB565);
        // Makes the ARGB blit mix by each source pixel's alpha instead of copying.
        SDL_SetSurfaceBlendMode(sdlArgb, SDL_BLENDMODE_BLEND);
        std::vector<uint8_t> rgb(kW * kH * 3);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                uint16_t p = PicturePixel(x, y);
                kitSrc.pixels[y * kW + x] = p;
                kitAlpha.color.pixels[y * kW + x] = p;
                kitAlpha.alpha[y * kW + x] = PictureAlpha(x, y);
                // SDL's pitch is in bytes and may include padding, so it is halved here for 16-bit
                // pixels and quartered below for 32-bit ones.
                static_cast<uint16_t*>(sdlSrc->pixels)[y * (sdlSrc->pitch / 2) + x] = p;
                uint32_t c = Kit565ToColor(p);
                // Kit565ToColor leaves red in the low byte, while ARGB8888 wants blue there, so
                // the channels are taken apart and repacked in the opposite order.
                uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                static_cast<uint32_t*>(sdlArgb->pixels)[y * (sdlArgb->pitch / 4) + x] =
                    (uint32_t(PictureAlpha(x, y)) << 24) | (r << 16) | (g << 8) | b;
                uint8_t* q = &rgb[(y * kW + x) * 3];
                // The PNG gets some noise, as a painted background has.
                uint8_t n = uint8_t((x * 7919 + y * 104729) >> 3);
                // The noise touches only the low 3, 2 and 3 bits, those below RGB565 precision. It
                // makes the file harder to compress while the upper bits stay those of the
                // picture.
                q[0] = uint8_t(r ^ (n & 7));
                q[1] = uint8_t(g ^ (n & 3));
                q[2] = uint8_t(b ^ (n & 7));
            }
        png_image image;
        memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        image.width = kW;
        image.height = kH;
        image.format = PNG_FORMAT_RGB;
        png_alloc_size_t size = 0;
        // With a null buffer libpng only reports the size needed. The second call writes into that
        // space and sets size to the bytes really used, to which the vector is then trimmed.
        png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
        png.resize(size);
        png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr);
        png.resize(size);
    }
};

Pictures& P()
{
    // Built on the first call. Each case calls P() before its loop, so the set-up is never timed.
    static Pictures pictures;
    return pictures;
}

void BM_SurfaceBlt(benchmark::State& state)
{
    Pictures& p = P();
    for (auto _ : state) {
        SurfaceBlt(&p.kitDst, 0, 0, &p.kitSrc, nullptr);
        // Makes the compiler treat the written pixels as observed, so it cannot drop the blit.
        benchmark::ClobberMemory();
    }
}

void BM_SDL_BlitSurface(benchmark::State& state)
{
    Pictures& p = P();
    // The key is state on the shared surface, so it is cleared here to time a plain copy whatever
    // ran before.
    SDL_SetColorKey(p.sdlSrc, SDL_FALSE, 0);
    for (auto _ : state) {
        SDL_BlitSurface(p.sdlSrc, nullptr, p.sdlDst, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_SurfaceBltColorKey(benchmark::State& state)
{
    Pictures& p = P();
    for (auto _ : state) {
        SurfaceBlt(&p.kitDst, 0, 0, &p.kitSrc, nullptr, KIT_BLT_COLORKEY);
        benchmark::ClobberMemory();
    }
}

void BM_SDL_BlitColorKey(benchmark::State& state)
{
    Pictures& p = P();
    SDL_SetColorKey(p.sdlSrc, SDL_TRUE, 0xF81F);
    for (auto _ : state) {
        SDL_BlitSurface(p.sdlSrc, nullptr, p.sdlDst, nullptr);
        benchmark::ClobberMemory();
    }
    // Puts the surface back to unkeyed, since BM_SDL_BlitScaled draws from it without setting the
    // key itself.
    SDL_SetColorKey(p.sdlSrc, SDL_FALSE, 0);
}

void BM_SurfaceBltAlpha(benchmark::State& state)
{
    Pictures& p = P();
    for (auto _ : state) {
        SurfaceBltAlpha(&p.kitDst, 0, 0, &p.kitAlpha, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_SDL_BlitBlendedArgb(benchmark::State& state)
{
    Pictures& p = P();
    for (auto _ : state) {
        SDL_BlitSurface(p.sdlArgb, nullptr, p.sdlDst, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_SurfaceBltRotoZoom(benchmark::State& state)
{
    Pictures& p = P();
    for (auto _ : state) {
        // The zoom is 16.16 fixed point: 320 * 13943 / 65536 is about 68 and 240 * 13943 / 65536
        // about 51. The angle is 0, so only scaling is compared.
        SurfaceBltRotoZoom(&p.kitDst, 100, 80, &p.kitSrc, nullptr, 0, 13943, false);
        benchmark::ClobberMemory();
    }
}

void BM_SDL_BlitScaled(benchmark::State& state)
{
    Pictures& p = P();
    // Centred on (100, 80), the point given to the kit's call: 100 - 34 = 66 and 80 - 25 = 55. It
    // lies wholly inside the target, so SDL has nothing to clip.
    SDL_Rect box = {66, 55, 68, 51};
    for (auto _ : state) {
        SDL_BlitScaled(p.sdlSrc, nullptr, p.sdlDst, &box);
        benchmark::ClobberMemory();
    }
}

void BM_PngToSurface(benchmark::State& state)
{
    Pictures& p = P();
    KitSurface s;
    for (auto _ : state) {
        DisplayLoadSurface(nullptr, &s, p.png.data(), uint32_t(p.png.size()));
        benchmark::DoNotOptimize(s.pixels);
    }
    SurfaceFree(&s);
}

struct Reader {
    const uint8_t* data;
    size_t size, pos;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t n)
{
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap. libpng expects exactly n bytes;
    // png_error does not return but jumps to the caller's setjmp.
    if (n > r->size - r->pos)
        png_error(png, "truncated");
    memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng's own decode of the same bytes into its natural 8-bit RGB rows.
void BM_Libpng_Decode(benchmark::State& state)
{
    Pictures& p = P();
    std::vector<uint8_t> rows(kW * kH * 3);
    for (auto _ : state) {
        // A new reader each time starts at byte 0. It must outlive the decode, because libpng
        // keeps only its address.
        Reader reader = {p.png.data(), p.png.size(), 0};
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // Must be set before the first read, as errors in the calls below land here. The read
        // structures are released before the loop is left.
        if (setjmp(png_jmpbuf(png))) {
            png_destroy_read_struct(&png, &info, nullptr);
            state.SkipWithError("libpng failed");
            break;
        }
        png_set_read_fn(png, &reader, ReadFromMemory);
        png_read_info(png, info);
        for (int y = 0; y < kH; ++y)
            png_read_row(png, rows.data() + size_t(y) * kW * 3, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        benchmark::DoNotOptimize(rows.data());
    }
}

// Each kit case stands directly before its reference, so a pair can be read together in the
// report.
BENCHMARK(BM_SurfaceBlt);
BENCHMARK(BM_SDL_BlitSurface);
BENCHMARK(BM_SurfaceBltColorKey);
BENCHMARK(BM_SDL_BlitColorKey);
BENCHMARK(BM_SurfaceBltAlpha);
BENCHMARK(BM_SDL_BlitBlendedArgb);
BENCHMARK(BM_SurfaceBltRotoZoom);
BENCHMARK(BM_SDL_BlitScaled);
BENCHMARK(BM_PngToSurface);
BENCHMARK(BM_Libpng_Decode);

}  // namespace

BENCHMARK_MAIN();
