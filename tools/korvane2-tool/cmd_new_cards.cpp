// The cards of a new game (the new game's title card 90500, the help scene
// 90600, the end card 10900) and its intro video (90000), made with the tool's
// own MPEG-1 encoder.
#include <cmath>
#include <string>

#include "cmd_new.h"
#include "mpeg_encode.h"

namespace {

using namespace palette;

constexpr double kPi = 3.14159265358979323846;

// The evening sky of w x h, brightened by `dawn` (0-1), with `stars`.
void DrawSky(Canvas* c, int32_t w, int32_t h, double dawn, int32_t stars)
{
    c->FillGradient(0, 0, w, h, Mix(kNight, RgbaOf(0x2A3F66), dawn), Mix(RgbaOf(0x4A3B5C), RgbaOf(0xC87A4A), dawn));
    for (int i = 0; i < stars; ++i) {
        const double x = std::fmod(i * 73.13, double(w)), y = std::fmod(i * 37.7, h * 0.55);
        c->FillEllipse(x, y, 0.8, 0.8, RgbaOf(0xFFFFFF, uint8_t(120 + (i * 53) % 120)));
    }
}

// A house on a hill, on a clear canvas of w x h.
Canvas Hill(int32_t w, int32_t h)
{
    Canvas c(w, h);
    const double base = h * 0.78;
    std::vector<Point> hill;
    for (int x = 0; x <= w; x += 8)
        hill.push_back({double(x), base - 18 * std::sin(x * kPi / w) - 4 * std::sin(x * 0.07)});
    hill.push_back({double(w), double(h)});
    hill.push_back({0, double(h)});
    c.FillPolygon(hill, RgbaOf(0x0B1420));
    const double hx = w * 0.62, hy = base - 16;
    c.FillRect(int32_t(hx - 16), int32_t(hy - 18), int32_t(hx + 16), int32_t(hy + 2), RgbaOf(0x0B1420));
    c.FillPolygon({{hx - 20, hy - 17}, {hx, hy - 33}, {hx + 20, hy - 17}}, RgbaOf(0x0B1420));
    c.FillRect(int32_t(hx - 9), int32_t(hy - 12), int32_t(hx - 4), int32_t(hy - 7), RgbaOf(0xF2C15A));
    c.FillRect(int32_t(hx + 4), int32_t(hy - 12), int32_t(hx + 9), int32_t(hy - 7), RgbaOf(0xF2C15A));
    return c;
}

void DrawHill(Canvas* c, double dawn, int32_t stars)
{
    DrawSky(c, c->Width(), c->Height(), dawn, stars);
    c->Draw(Hill(c->Width(), c->Height()), 0, 0);
}

void AddCardPictures(NewGame* game)
{
    // The new game's title card: the dialog's subtitles take the bottom rows.
    Canvas card(320, 240);
    DrawHill(&card, 0.3, 60);
    DrawTitle(*game, &card, 24);
    game->font.DrawCentred(&card, "Chapter one: the gate", 160, 24 + 16 * TitleScale(*game) + 6);
    game->Picture("back_90500.png", card, false);

    Canvas help(320, 240);
    DrawBackdrop(&help, 60);
    game->font.DrawCentred(&help, "How to play", 160, 12, 2);
    const char* lines[] = {"Tap the floor and she walks there.",  "Tap people and things to use them.",
                           "The tab at the top right opens the bag:", "drag an object onto the scene to use it.",
                           "The eye in the bag shows what lies",  "under your finger; let go over an",
                           "object to read about it.",            "",
                           "Tap to go back to the menu."};
    int32_t y = 52;
    for (const char* line : lines) {
        game->font.DrawCentred(&help, line, 160, y);
        y += 15;
    }
    game->Picture("back_90600.png", help, false);

    Canvas end(320, 240);
    DrawHill(&end, 0.9, 20);
    game->font.DrawCentred(&end, "The end", 160, 30, 2);
    DrawTitle(*game, &end, 66);
    game->font.DrawCentred(&end, "Thank you for playing", 160, 72 + 16 * TitleScale(*game));
    game->Picture("back_10900.png", end, false);
}

// The intro: the hill at dusk, the title fading in. A narrated video leaves
// the rows below it to the subtitles, so it is 320 x 160.
void AddIntroVideo(NewGame* game)
{
    MpegEncoder encoder;
    encoder.Begin(kIntroWidth, kIntroHeight, 4);
    const int32_t scale = TitleScale(*game);
    const Canvas hill = Hill(kIntroWidth, kIntroHeight);
    for (int32_t t = 0; t < kIntroPictures; ++t) {
        const double f = double(t) / (kIntroPictures - 1);
        Canvas frame(kIntroWidth, kIntroHeight);
        DrawSky(&frame, kIntroWidth, kIntroHeight, 0.15 + 0.25 * f, 30);
        // The moon rises.
        frame.FillEllipse(60, 70 - 40 * f, 12, 12, RgbaOf(0xF4EFD8));
        frame.Draw(hill, 0, 0);
        Canvas title(320, 16 * scale + 4);
        DrawTitle(*game, &title, 0);
        const double opacity = std::min(1.0, std::max(0.0, (f - 0.15) * 2.0));
        for (int32_t y = 0; y < title.Height(); ++y)
            for (int32_t x = 0; x < title.Width(); ++x) {
                const Rgba p = title.At(x, y);
                frame.Blend(x, 26 + y, p, opacity);
            }
        encoder.AddPicture(frame.Rgb().data());
    }
    game->Add("root/DATA/90000.krv", encoder.Finish());
}

} // namespace

void AddCards(NewGame* game)
{
    AddCardPictures(game);
    AddIntroVideo(game);
}
