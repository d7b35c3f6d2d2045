// The front end of a new game: the loading pictures and icon, the main menu's
// three backgrounds and pressed buttons, the credits, the options screen, the
// save and load screens and the window's icon. Every button and bar lies where the application
// reads its pen rectangle; pressed pictures are cut from a drawing of the same
// screen with the button pressed, so that they match the background exactly.
#include <string>

#include "cmd_new.h"

namespace {

using namespace palette;

struct MenuPlate {
    int32_t left, top, right, bottom;   // the plate, inclusive
    const char* label;
    int32_t cutW, cutH;                 // the size of its pressed picture
};

// The six plates and two tabs of the main menu, buttons 1..8 (hit rectangles
// inside them); the pressed pictures are cut where the menu draws them.
const MenuPlate kPlates[8] = {
    {113, 53, 230, 71, "New game", 124, 25}, {113, 80, 230, 98, "Return", 124, 25},
    {113, 108, 230, 126, "Save", 124, 25},   {113, 136, 230, 154, "Load", 124, 25},
    {113, 164, 230, 182, "Credits", 124, 25}, {113, 192, 230, 210, "Exit", 124, 25},
    {27, 34, 70, 44, "Options", 44, 11},     {27, 196, 70, 206, "Help", 44, 11},
};

enum PlateState { PLATE_LIT, PLATE_PRESSED, PLATE_GREY };

// Text rows of the font: its letters use rows 2-12 below the top it is drawn
// at, so a plate of 19 rows takes its label 2 rows below its top.
constexpr int32_t kLetterTop = 2, kLetterRows = 11;

void DrawPlate(const NewGame& game, Canvas* c, const MenuPlate& b, PlateState state)
{
    const bool tab = b.bottom - b.top < 18;
    const Rgba top = state == PLATE_PRESSED ? kPlateLit : state == PLATE_GREY ? kGrey : kPlate;
    const Rgba bottom = state == PLATE_PRESSED ? kPlate : state == PLATE_GREY ? kGreyDark : kPlateDark;
    const Rgba rim = state == PLATE_GREY ? kMuted : kBrass;
    c->FillRoundRect(b.left - 0.5, b.top - 0.5, b.right + 1.5, b.bottom + 1.5, tab ? 3 : 5, RgbaOf(0x000000, 110));
    c->FillRoundRect(b.left, b.top, b.right + 1, b.bottom + 1, tab ? 3 : 5, rim);
    Canvas inside(b.right - b.left - 1, b.bottom - b.top - 1);
    inside.FillGradient(0, 0, inside.Width(), inside.Height(), top, bottom);
    c->Draw(inside, b.left + 1, b.top + 1);
    const int32_t rows = b.bottom - b.top + 1;
    const int32_t y = b.top + (rows - kLetterRows) / 2 - kLetterTop + (state == PLATE_PRESSED ? 1 : 0);
    const int32_t centre = (b.left + b.right + 1) / 2;
    const Rgba grey = kMuted;
    game.font.DrawCentred(c, b.label, centre, y, 1, state == PLATE_GREY ? &grey : nullptr, tab ? 0 : -1);
}

// The menu's background: variant 1 all lit, 2 Save greyed, 3 Return and Save
// greyed; `pressed` a button (0-7) drawn pressed, or -1.
Canvas MainMenu(const NewGame& game, int variant, int pressed)
{
    Canvas c(320, 240);
    DrawBackdrop(&c, 11);
    DrawTitle(game, &c, 4);
    c.FillRect(100, 44, 220, 45, RgbaOf(0xC9A74A, 160));
    for (int i = 0; i < 8; ++i) {
        const bool grey = (i == 2 && variant >= 2) || (i == 1 && variant == 3);
        DrawPlate(game, &c, kPlates[i], grey ? PLATE_GREY : i == pressed ? PLATE_PRESSED : PLATE_LIT);
    }
    return c;
}

void AddMainMenu(NewGame* game)
{
    game->Picture("back_MainMenuBackground.png", MainMenu(*game, 1, -1), false);
    game->Picture("back_MainMenuBackground2.png", MainMenu(*game, 2, -1), false);
    game->Picture("back_MainMenuBackground3.png", MainMenu(*game, 3, -1), false);
    for (int i = 0; i < 8; ++i) {
        const MenuPlate& b = kPlates[i];
        const MenuButton& drawn = kMenuButtons[i + 1];
        const Canvas pressed = MainMenu(*game, 1, i);
        game->Picture(drawn.picture, pressed.Crop(drawn.x, drawn.y, drawn.x + b.cutW, drawn.y + b.cutH), false);
    }

    Canvas credits(320, 240);
    DrawBackdrop(&credits, 12);
    DrawTitle(*game, &credits, 30);
    const char* lines[] = {"Made with Korvane 2", "", "Pictures, sounds and video:", "korvane2-tool new",
                           "Heroine and font: from Korvane 2", "", "Tap to go back"};
    int32_t y = 84;
    for (const char* line : lines) {
        game->font.DrawCentred(&credits, line, 160, y);
        y += 17;
    }
    game->Picture("back_CreditBackground.png", credits, false);
}

void AddLoading(NewGame* game)
{
    const char* captions[4] = {"Opening the scenes...", "Reading the dialogues...", "Waking the heroine...",
                               "Dressing the heroine..."};
    const char* names[4] = {"back_loading_scenes.png", "back_loading_dialog.png", "back_loading_first_model.png",
                            "back_loading_second_model.png"};
    for (int i = 0; i < 4; ++i) {
        Canvas c(320, 240);
        DrawBackdrop(&c, 20);
        DrawTitle(*game, &c, 80);
        game->font.DrawCentred(&c, captions[i], 160, 176);
        // Progress i + 1 of 4 at x 96-224, y 201-207; the corner from (296, 216)
        // stays plain for the loading icon.
        c.FillRect(96, 201, 225, 208, kPlateDark);
        c.FrameRect(95, 200, 226, 209, kBrassDark);
        c.FillRect(96, 201, 96 + 32 * (i + 1) + (i == 3 ? 1 : 0), 208, kBrass);
        game->Picture(names[i], c, false);
    }
    Canvas icon(24, 24);
    icon.FillEllipse(12, 12, 11, 11, RgbaOf(0x000000, 120));
    icon.FillEllipse(12, 12, 10, 10, kBrass);
    icon.ClearEllipse(12, 12, 6.5, 6.5);
    icon.FillEllipse(12, 12, 3, 3, kBrass);
    icon.Line({12, 12}, {12, 5}, 2, kBrass);
    icon.Line({12, 12}, {17, 15}, 2, kBrass);
    game->Picture("back_icone_loading.png", icon, true);
}

// The options screen (with the left-handed box ticked when `ticked`).
Canvas Options(const NewGame& game, bool ticked)
{
    Canvas c(320, 240);
    DrawBackdrop(&c, 30);
    game.font.DrawCentred(&c, "Options", 160, 16, 2);
    c.FillRect(100, 48, 220, 49, RgbaOf(0xC9A74A, 160));
    struct Bar {
        const char* label;
        int32_t top;                   // the bar's pen rectangle is x 168-248 from top to top + 16
        int32_t offTop, stepTop;       // "off" and the -4 / +4 buttons
    };
    const Bar bars[2] = {{"Music", 62, 70, 64}, {"Sound", 113, 122, 115}};
    for (const Bar& b : bars) {
        game.font.Draw(&c, b.label, 40, b.top + 1);
        // The groove the knob runs in (x 168-252).
        c.FillRoundRect(168, b.top + 5, 253, b.top + 12, 3, kPlateDark);
        c.FillRect(170, b.top + 8, 251, b.top + 9, kBrassDark);
        // Off: a crossed speaker, x 132-150.
        const int32_t y = b.offTop;
        c.FillRect(133, y + 3, 137, y + 7, kBrass);
        c.FillPolygon({{137, y + 3.0}, {142, y + 0.0}, {142, y + 10.0}, {137, y + 7.0}}, kBrass);
        c.Line({144, y + 2.0}, {150, y + 8.0}, 1.6, kBrass);
        c.Line({150, y + 2.0}, {144, y + 8.0}, 1.6, kBrass);
        // -4 at x 153-160, +4 at x 258-270.
        const int32_t s = b.stepTop;
        c.FillRect(153, s + 5, 161, s + 7, kBrass);
        c.FillRect(258, s + 5, 271, s + 7, kBrass);
        c.FillRect(263, s, 266, s + 12, kBrass);
    }
    game.font.Draw(&c, "Left-handed", 40, 162);
    c.FillRect(216, 155, 243, 182, kBrass);
    c.FillRect(218, 157, 241, 180, kPlateDark);
    if (ticked) {
        c.Line({221, 168}, {228, 176}, 3, kBrass);
        c.Line({227.5, 176}, {238, 160}, 3, kBrass);
    }
    DrawBackButton(&c);
    return c;
}

void AddOptions(NewGame* game)
{
    game->Picture("OptionsBackground.png", Options(*game, false), false);
    game->Picture("button_check.png", Options(*game, true).Crop(216, 155, 243, 182), false);

    Canvas knob(9, 17);
    knob.FillRoundRect(0, 0, 9, 17, 3, RgbaOf(0x000000, 140));
    knob.FillRoundRect(0.5, 0.5, 8.5, 16.5, 3, kBrass);
    knob.FillRect(3, 3, 6, 14, kBrassDark);
    game->Picture("OptionSlider.png", knob, true);

    // x 36-261, y 187-208: clear of the back button.
    Canvas message(226, 22);
    message.FillRoundRect(0, 0, 226, 22, 5, kBrass);
    message.FillRoundRect(1, 1, 225, 21, 4, kPlateDark);
    game->font.DrawCentred(&message, "Restart to change hands", 113, 4);
    game->Picture("message_reboot.png", message, false);
}

// The window's icon (icon.png beside the packages): a brass badge with the
// title's first letter.
void AddIcon(NewGame* game)
{
    Canvas icon(64, 64);
    icon.FillEllipse(32, 33, 30, 30, RgbaOf(0x000000, 110));
    icon.FillEllipse(32, 32, 30, 30, kBrass);
    icon.FillEllipse(32, 32, 25, 25, kPlateDark);
    const std::string letter = game->titleText.substr(game->titleText.find_first_not_of(' '), 1);
    game->font.DrawCentred(&icon, letter, 32, 32 - game->font.Height(3) / 2 - 3, 3);
    game->Add("root/icon.png", icon.Png(true));
}

void AddSaveLoad(NewGame* game)
{
    for (int save = 0; save < 2; ++save) {
        Canvas c(320, 240);
        DrawBackdrop(&c, 40 + uint32_t(save));
        game->font.DrawCentred(&c, save ? "Save a game" : "Load a game", 160, 18, 2);
        game->font.DrawCentred(&c, game->titleText, 160, 48, 1, &kMuted);
        // Six wells on their pen rectangles, a brass frame 2 pixels outside.
        for (int slot = 0; slot < 6; ++slot) {
            const int32_t left = 46 + 80 * (slot % 3), top = slot < 3 ? 70 : 130;
            c.FillRect(left - 3, top - 3, left + 74, top + 56, kBrassDark);
            c.FillRect(left - 2, top - 2, left + 73, top + 55, kBrass);
            c.FillRect(left, top, left + 71, top + 53, kPlateDark);
            game->font.DrawCentred(&c, std::to_string(slot + 1), left + 36, top + 18, 1, &kMuted);
        }
        DrawBackButton(&c);
        game->Picture(save ? "back_SaveLoadMenu_Save.png" : "back_SaveLoadMenu_Load.png", c, false);
    }
}

} // namespace

void DrawBackdrop(Canvas* canvas, uint32_t seed)
{
    canvas->FillGradient(0, 0, canvas->Width(), canvas->Height(), kNight, kDusk);
    canvas->Grain(0, 0, canvas->Width(), canvas->Height(), 2, seed);
}

int32_t TitleScale(const NewGame& game)
{
    return game.font.Width(game.titleText, 2) <= 300 ? 2 : 1;
}

void DrawTitle(const NewGame& game, Canvas* canvas, int32_t y)
{
    game.font.DrawCentred(canvas, game.titleText, 160, y, TitleScale(game));
}

void DrawBackButton(Canvas* canvas)
{
    canvas->FillEllipse(288, 210, 15, 15, RgbaOf(0x000000, 110));
    canvas->FillEllipse(288, 210, 14, 14, kBrass);
    canvas->FillEllipse(288, 210, 12, 12, kPlate);
    canvas->FillPolygon({{280, 210}, {289, 202}, {289, 207}, {296, 207}, {296, 213}, {289, 213}, {289, 218}}, kBrass);
}

void DrawPaper(Canvas* canvas, double left, double top, double right, double bottom)
{
    canvas->FillRoundRect(left + 2, top + 3, right + 2, bottom + 3, 6, RgbaOf(0x000000, 90));
    canvas->FillRoundRect(left, top, right, bottom, 6, kPaperDark);
    canvas->FillRoundRect(left + 1.5, top + 1.5, right - 1.5, bottom - 1.5, 5, kPaper);
}

void DrawInk(const NewGame& game, Canvas* canvas, const std::string& text, int32_t x, int32_t y, int32_t scale)
{
    game.font.Draw(canvas, text, x, y, scale, &kInk);
}

void AddFrontEnd(NewGame* game)
{
    AddLoading(game);
    AddMainMenu(game);
    AddOptions(game);
    AddSaveLoad(game);
    AddIcon(game);
}
