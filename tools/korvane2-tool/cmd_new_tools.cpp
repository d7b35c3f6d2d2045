// The player's tools of a new game: the bag's bar, its open button and drag
// cursors, the divine eye's cursors, the notebook and its topic titles, the
// objects' bag pictures and the help pages' pictures.
#include <cmath>
#include <string>

#include "cmd_new.h"

namespace {

using namespace palette;

constexpr Rgba kIron = RgbaOf(0x5B6470), kIronLight = RgbaOf(0x9AA3AE);

// The bag's bar: 320 x 39, the buttons and seven wells on the top 33 rows, a
// brass rail and a fading shadow below.
Canvas Bar()
{
    Canvas c(320, 39);
    c.FillGradient(0, 0, 320, 33, RgbaOf(0x2A4163, 240), RgbaOf(0x132033, 240));
    c.FillRect(0, 33, 320, 36, kBrass);
    // Alpha falls 120, 80, 40 over rows 36, 37 and 38, so the shadow fades out towards the bottom.
    for (int32_t y = 36; y < 39; ++y)
        c.FillRect(0, y, 320, y + 1, RgbaOf(0x000000, uint8_t(120 - 40 * (y - 36))));
    // Menu (x 0-31, y 0-15): three lines.
    for (int i = 0; i < 3; ++i)
        c.FillRect(9, 3 + 4 * i, 23, 5 + 4 * i, kBrass);
    // The divine eye (x 0-31, y 16-32).
    c.FillEllipse(16, 24, 11, 5.5, kBrass);
    c.FillEllipse(16, 24, 8.5, 3.8, kNight);
    c.FillEllipse(16, 24, 3.2, 3.2, kBrass);
    c.FillRect(31, 0, 32, 33, kBrassDark);
    // Scroll left (x 32-48) and right (x 272-288).
    c.FillPolygon({{36, 16}, {45, 8}, {45, 24}}, kBrass);
    c.FillPolygon({{285, 16}, {276, 8}, {276, 24}}, kBrass);
    // Seven wells at x 48 + 32 k, the dark inside x 1-30, y 1-30.
    for (int k = 0; k < 7; ++k) {
        // The wells start at x 48 (k = 0) to 240 (k = 6), and the last ends at 272, where the
        // right scroll area begins. The dark goes over the brass, leaving a frame one pixel wide.
        const int32_t x = 48 + 32 * k;
        c.FillRect(x, 0, x + 32, 32, kBrassDark);
        c.FillRect(x + 1, 1, x + 31, 31, RgbaOf(0x0A121E, 250));
    }
    // Close (x 300-319, y 0-20).
    c.FillPolygon({{302, 15}, {310, 5}, {318, 15}}, kBrass);
    return c;
}

// Two frames of 32 x 32 side by side, each drawn by `frame` at its origin.
template <typename F>
Canvas Strip(int frames, F frame)
{
    Canvas c(32 * frames, 32);
    for (int i = 0; i < frames; ++i) {
        // Each frame gets its own canvas, so the callback draws from (0, 0) whatever its index;
        // Draw then sets frame i at x 32 i, and four frames make a strip 128 wide.
        Canvas one(32, 32);
        frame(&one, i);
        c.Draw(one, 32 * i, 0);
    }
    return c;
}

// Fills a dark ellipse 1.5 larger on each side than the shape it borders. Call it before drawing
// the shape, which it would otherwise cover.
void Outline(Canvas* c, double cx, double cy, double rx, double ry)
{
    c->FillEllipse(cx, cy, rx + 1.5, ry + 1.5, RgbaOf(0x000000, 200));
}

void AddBag(NewGame* game)
{
    game->Picture("inv_inv_fond.png", Bar(), true);

    Canvas open(20, 21);
    // The shapes begin at y -4, above the canvas, so their rounded upper corners are cut off and
    // the button seems to hang from the top edge.
    open.FillRoundRect(0, -4, 20, 21, 4, RgbaOf(0x000000, 150));
    open.FillRoundRect(1, -4, 19, 20, 4, kBrass);
    open.FillRoundRect(3, -4, 17, 18, 3, kPlate);
    open.FillPolygon({{5, 6}, {15, 6}, {10, 14}}, kBrass);
    game->Picture("inv_inv_open_button.png", open, true);

    Canvas broken(24, 24);
    broken.FillEllipse(12, 12, 10, 10, RgbaOf(0xC03030));
    // Clearing radius 7 out of radius 10 leaves a ring 3 wide. The slash comes after, or its
    // middle would be cleared too.
    broken.ClearEllipse(12, 12, 7, 7);
    broken.Line({7, 7}, {17, 17}, 3, RgbaOf(0xC03030));
    game->Picture("inv_broken_cursor.png", broken, true);

    // Four frames of a turning star.
    game->Picture("inv_action_cursor.png", Strip(4, [](Canvas* c, int i) {
                      std::vector<Point> star;
                      for (int k = 0; k < 8; ++k) {
                          // Eight points 45 degrees apart, radius 13 and 5 in turn, make four
                          // spikes. Each frame adds 11.25 degrees, so the first spike stands at 0,
                          // 11.25, 22.5 and 33.75.
                          const double a = (k * 45 + i * 11.25) * 3.14159265 / 180, r = k % 2 ? 5 : 13;
                          star.push_back({16 + r * std::cos(a), 16 + r * std::sin(a)});
                      }
                      c->FillPolygon(star, RgbaOf(0x000000, 160));
                      // Pulls the points towards the centre (16, 16), so the bright star leaves a
                      // dark edge around it: in frame 0 the spike at x 29 moves to 26.4.
                      for (Point& p : star)
                          p = {16 + (p.x - 16) * 0.8, 16 + (p.y - 16) * 0.8};
                      c->FillPolygon(star, RgbaOf(0xFFE27A));
                  }),
                  true);
}

void AddEyeCursors(NewGame* game)
{
    game->Picture("inv_cursor_eye.png", Strip(2, [](Canvas* c, int i) {
                      // Frame 0 is the open eye; frame 1 is squeezed to a half height of 2 and
                      // gets no iris, so it reads as a blink.
                      Outline(c, 16, 16, 13, i ? 2 : 7);
                      c->FillEllipse(16, 16, 13, i ? 2 : 7, kPaper);
                      if (!i) {
                          c->FillEllipse(16, 16, 5, 5, RgbaOf(0x2F6FB0));
                          c->FillEllipse(16, 16, 2.2, 2.2, RgbaOf(0x000000));
                      }
                  }),
                  true);
    game->Picture("inv_cursor_exit.png", Strip(2, [](Canvas* c, int i) {
                      c->FillRect(5, 4, 19, 29, RgbaOf(0x000000, 200));
                      c->FillRect(7, 6, 17, 27, RgbaOf(0x7A4A22));
                      c->FillEllipse(15, 17, 1.2, 1.2, kBrass);
                      const double x = 14 + i * 4;
                      c->Line({x, 17}, {x + 12, 17}, 4.5, RgbaOf(0x000000, 200));
                      c->Line({x, 17}, {x + 10, 17}, 2.5, kPaper);
                      c->FillPolygon({{x + 15, 17}, {x + 9, 11}, {x + 9, 23}}, kPaper);
                  }),
                  true);
    game->Picture("inv_cursor_hand.png", Strip(2, [](Canvas* c, int i) {
                      const Rgba skin = RgbaOf(0xF0C8A0);
                      Outline(c, 16, 20, 8, 8);
                      c->FillEllipse(16, 20, 8, 8, skin);
                      // In frame 0 the fingers reach up to y 7; in frame 1 they end at y 14, close
                      // to the palm, so the hand seems to close.
                      const double reach = i ? 4 : 11;
                      for (int f = 0; f < 4; ++f) {
                          const double x = 10 + f * 4;
                          c->Line({x, 18}, {x, 18 - reach}, 4.5, RgbaOf(0x000000, 200));
                          c->Line({x, 18}, {x, 18 - reach}, 3, skin);
                      }
                      c->Line({9, 22}, {4, i ? 20.0 : 17.0}, 3.5, skin);
                  }),
                  true);
    game->Picture("inv_cursor_diag.png", Strip(2, [](Canvas* c, int i) {
                      c->FillEllipse(16, 14, 14, 10, RgbaOf(0x000000, 200));
                      c->FillEllipse(16, 14, 12.5, 8.5, kPaper);
                      c->FillPolygon({{9, 20}, {14, 21}, {6, 29}}, kPaper);
                      for (int d = 0; d < (i ? 2 : 3); ++d)
                          c->FillEllipse(10 + 6 * d, 14, 1.8, 1.8, kInk);
                  }),
                  true);
}

// A topic's title: 94 x 24, the text as ink inside x 4-86, y 3-18 of it.
Canvas Topic(const NewGame& game, const std::string& text)
{
    Canvas c(94, 24);
    DrawInk(game, &c, text, 4, 1);
    return c;
}

void AddNotebook(NewGame* game)
{
    // Each layer is smaller than the one below: a shadow 2 wide stays at the right and bottom, and
    // a darker edge 1 wide around the paper.
    Canvas page(94, 180);
    page.FillRect(0, 0, 94, 180, RgbaOf(0x000000, 90));
    page.FillRect(0, 0, 92, 178, kPaperDark);
    page.FillRect(1, 1, 91, 177, kPaper);
    DrawInk(*game, &page, "Topics", 8, 1);
    page.FillRect(4, 18, 88, 19, kBrassDark);
    for (int k = 0; k < 8; ++k)
        page.FillRect(4, 39 + 20 * k, 88, 40 + 20 * k, RgbaOf(0xB9A77F));
    game->Picture("note_notebook.png", page, true);
    game->Picture("note_001.png", Topic(*game, "The gate"), true);
    game->Picture("note_002.png", Topic(*game, "The key"), true);
    game->Picture("note_099.png", Topic(*game, "Goodbye"), true);
}

void AddObjects(NewGame* game)
{
    // The objects in the bag: 32 x 32 with alpha, inside the well's x 1-30, y 1-30.
    Canvas journal(32, 32);
    journal.FillRoundRect(6, 4, 27, 28, 2, RgbaOf(0x000000, 160));
    journal.FillRoundRect(5, 3, 26, 27, 2, RgbaOf(0x7A2E22));
    journal.FillRect(8, 3, 10, 27, RgbaOf(0x5A1E16));
    journal.FillRect(13, 9, 23, 11, kBrass);
    journal.FillRect(13, 13, 21, 14, kBrass);
    game->Picture("inv_001.png", journal, true);

    Canvas key(32, 32);
    // At size 5.5 the key's canvas is 29 x 16, so from (2, 9) it covers x 2-30, y 9-24 and keeps
    // inside the well.
    key.Draw(KeyPicture(5.5, kIronLight, kPaper), 2, 9);
    game->Picture("inv_002.png", key, true);
}

// The journal's page: its task boxes, their ticks (sprites drawn without alpha,
// so a tick is cut from the page with its box) and its areas.
constexpr int32_t kTickX = 48, kTickY[2] = {88, 116}, kTickSize = 16;

// Draws the whole page, with or without ticks. Both versions come from this one function, so a
// tick cut from the ticked page fits over the box on the plain one.
Canvas JournalPage(const NewGame& game, bool ticked)
{
    Canvas c(320, 240);
    DrawPaper(&c, 20, 16, 300, 224);
    DrawInk(game, &c, "Journal", 40, 26, 2);
    DrawInk(game, &c, game.titleText, 40, 56);
    c.FillRect(40, 74, 280, 75, kBrassDark);
    const char* tasks[2] = {"Find the key", "Open the gate"};
    for (int i = 0; i < 2; ++i) {
        const int32_t y = kTickY[i];
        c.FillRect(kTickX + 2, y + 2, kTickX + 14, y + 14, kInk);
        c.FillRect(kTickX + 3, y + 3, kTickX + 13, y + 13, kPaper);
        if (ticked) {
            // The first box's tick runs (52, 96), (55, 100), (61, 91), inside the 16 x 16 square
            // at (48, 88). A longer stroke would lose its end in the crop.
            c.Line({kTickX + 4.0, y + 8.0}, {kTickX + 7.0, y + 12.0}, 2.2, RgbaOf(0x2E7D32));
            c.Line({kTickX + 7.0, y + 12.0}, {kTickX + 13.0, y + 3.0}, 2.2, RgbaOf(0x2E7D32));
        }
        DrawInk(game, &c, tasks[i], 72, y + 1);
    }
    DrawInk(game, &c, "(tap the tasks to hear them)", 72, 144);
    DrawInk(game, &c, "Back to the hall >", 60, 184);
    // The cross that closes the page (268-296, 22-46).
    c.Line({274, 28}, {290, 44}, 3, kInk);
    c.Line({290, 28}, {274, 44}, 3, kInk);
    return c;
}

void AddHelpPictures(NewGame* game)
{
    game->Picture("zoom_journal.png", JournalPage(*game, false), true);
    const Canvas ticked = JournalPage(*game, true);
    // Cuts x 48-63, y 88-103, around the first box. The page and this crop share kTickX and
    // kTickY, so a moved box keeps its tick.
    game->Picture("spt_tick.png", ticked.Crop(kTickX, kTickY[0], kTickX + kTickSize, kTickY[0] + kTickSize), false);

    Canvas key(320, 240);
    DrawPaper(&key, 20, 16, 300, 224);
    DrawInk(*game, &key, "The key", 40, 26, 2);
    key.Draw(KeyPicture(22, kIron, kIronLight), 68, 86);
    DrawInk(*game, &key, "An old iron key, heavy and cold.", 40, 158);
    DrawInk(*game, &key, "It might open the gate in the study.", 40, 174);
    DrawInk(*game, &key, "Tap to close", 40, 200);
    game->Picture("zoom_key.png", key, true);
}

} // namespace

// Draws a key lying flat, its bow on the left and its teeth pointing down on the right. The
// measures scale with `size`, the bow's radius, so the bag and the help page share one drawing; a
// margin of 2 is added around it.
Canvas KeyPicture(double size, Rgba body, Rgba light)
{
    Canvas c(int32_t(size * 4.6) + 4, int32_t(size * 2.2) + 4);
    const double x = size + 2, y = size + 2;
    c.FillEllipse(x, y, size, size, body);
    c.Line({x + size * 0.8, y}, {x + size * 3.6, y}, size * 0.55, body);
    // The teeth are cut to whole pixels: at size 5.5 they cover x 22-23 and 25-26. At size 1 the
    // second would start and end at x 6 and vanish.
    c.FillRect(int32_t(x + size * 2.7), int32_t(y), int32_t(x + size * 3.0), int32_t(y + size * 1.0), body);
    c.FillRect(int32_t(x + size * 3.2), int32_t(y), int32_t(x + size * 3.55), int32_t(y + size * 0.8), body);
    c.Line({x - size * 0.5, y - size * 0.5}, {x + size * 0.1, y - size * 0.8}, size * 0.2, light);
    // Cleared last, so that the hole goes through the bow and shows whatever the key is drawn on.
    c.ClearEllipse(x, y, size * 0.45, size * 0.45);
    return c;
}

// Set game->titleText before this call: AddHelpPictures writes it into the journal's page and into
// the page the tick is cut from.
void AddPlayerTools(NewGame* game)
{
    AddBag(game);
    AddEyeCursors(game);
    AddNotebook(game);
    AddObjects(game);
    AddHelpPictures(game);
}
