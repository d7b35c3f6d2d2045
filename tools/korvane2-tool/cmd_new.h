#pragma once
// korvane2-tool new: the sources of a complete small game, made by the tool.
//
// The game: an intro video (90000), the new game's title card (90500), the
// help scene (90600), two rooms with a walk area and a door between them (the
// hall 10100 and the study 10200), a key to pick up in the hall and drop on the
// study's gate, a conversation through the notebook with the keeper of the
// study, help pages for the journal (1.ini) and the key (2.ini), and an end
// card (10900); the whole front end, its sounds, the music and the voices.
//
// The sources are laid out as the game's packages take them:
//   scenes/    descriptions, help pages, levels    -> SCENE/Demo_Scenes.epk
//   lang/      Lang.txt                            -> DATA/Demo_Lang.epk
//   graphics/  every picture and font.bmp          -> DATA/Graphics.epk
//   root/      loose files, copied as they are: MUSIC/, DIALOG/, DATA/90000.krv,
//              MainMenu.wav, Options.ini, icon.png, the heroine's meshes and textures
//   tests/walkthrough.txt   a headless script that plays the game to its end
//   build.sh, README.md
// Each part of the game adds its files to a NewGame; cmd_new.cpp writes them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cmd_new_canvas.h"
#include "game/frontend.h"

// A file built into the tool from the demo (its heroine and its font).
struct EmbeddedFile {
    const char* name;
    const uint8_t* data;
    size_t size;
};
// The demo's heroine (both meshes, their texture, the second skin) and its
// font.bmp, as the build found them in demo/assets (cmd_new_embed.cmake).
const std::vector<EmbeddedFile>& NewGameEmbeddedFiles();
// The embedded file of that name; null when there is none.
const EmbeddedFile* NewGameEmbedded(const std::string& name);

struct NewGame {
    std::string title;          // as given (UTF-8), for README.md
    std::string titleText;      // Latin-1, as the game's font and Lang.txt take it
    std::string toolPath;       // the tool that wrote the game, for build.sh
    PictureFont font;
    std::map<std::string, std::vector<uint8_t>> files;   // path below DIR -> bytes

    void Add(const std::string& path, const std::vector<uint8_t>& bytes) { files[path] = bytes; }
    void Add(const std::string& path, const std::string& text) { files[path] = std::vector<uint8_t>(text.begin(), text.end()); }
    // A picture into graphics/ (alpha: with its alpha channel).
    void Picture(const std::string& name, const Canvas& canvas, bool alpha) { files["graphics/" + name] = canvas.Png(alpha); }
};

// One line of the language table, and the voice made for it.
struct StoryLine {
    uint32_t dialog;
    const char* voice;          // DIALOG/<voice>.dat, or "+N" for a silent pause
    const char* speaker;        // "her", "keeper" or "narrator": the voice's pitch
    const char* text;           // "%TITLE%" stands for the game's title
};
// Every line of the story, in the order of Lang.txt.
const std::vector<StoryLine>& StoryLines();
// The subtitle of a line with the title put in (Latin-1).
std::string StoryText(const NewGame& game, const StoryLine& line);
// How long a line's voice lasts, in seconds (from the length of its text).
double VoiceSeconds(const std::string& text);

// The parts of the game, each adding its files.
void AddFrontEnd(NewGame* game);    // cmd_new_frontend.cpp: menus, options, saves, loading, credits
void AddPlayerTools(NewGame* game); // cmd_new_tools.cpp: bag, cursors, notebook, objects, help pages
void AddRooms(NewGame* game);       // cmd_new_rooms.cpp: the rooms' pictures and levels
void AddCards(NewGame* game);       // cmd_new_cards.cpp: the title, help and end cards, the intro video
void AddSounds(NewGame* game);      // cmd_new_sounds.cpp: music, effects, clicks, voices
void AddTexts(NewGame* game);       // cmd_new_text.cpp: descriptions, help pages, Lang.txt,
                                    // Options.ini, build.sh, README.md, the test script
void AddHeroine(NewGame* game);     // cmd_new.cpp: the demo's heroine and font

// Drawing the parts share (cmd_new_frontend.cpp).
// The front end's night-blue ground with a faint grain.
void DrawBackdrop(Canvas* canvas, uint32_t seed);
// The title's scale: twice the font's size when it fits the screen so, else 1.
int32_t TitleScale(const NewGame& game);
// The title centred on the screen's width with its top at y.
void DrawTitle(const NewGame& game, Canvas* canvas, int32_t y);
// The round back button of the options and save screens (centre 288, 210).
void DrawBackButton(Canvas* canvas);
// A sheet of paper with a soft shadow (the notebook, the help pages).
void DrawPaper(Canvas* canvas, double left, double top, double right, double bottom);
// A key lying to the right on a clear canvas, its bow's radius `size` and the
// bow's centre at (size + 2, size + 2) (cmd_new_tools.cpp).
Canvas KeyPicture(double size, Rgba body, Rgba light);
// Text drawn as dark ink on paper (the letters without their shadow).
void DrawInk(const NewGame& game, Canvas* canvas, const std::string& text, int32_t x, int32_t y, int32_t scale = 1);

// Shared geometry of the rooms, in screen pixels (320 x 240).
struct ScreenRect {
    int32_t x1, y1, x2, y2;     // inclusive, as zones write them
};
struct RoomPlan {
    uint32_t scene;
    ScreenRect door;            // the door in the back wall that leads to the other room
    ScreenRect key;             // the hall: the key on the floor (its sprite and Object zone)
    ScreenRect clock;           // the hall: the clock that chimes (Sound zone)
    ScreenRect keeper;          // the study: the keeper (Dialog zones)
    ScreenRect gate;            // the study: the locked gate (Drop zone, then the way out)
};
const RoomPlan& HallPlan();
const RoomPlan& StudyPlan();
// The rooms' walk graph is a grid of 5 columns (left to right) by 3 rows (row 0
// at the front); a waypoint's place on the screen.
Point RoomWaypoint(int row, int column);

// The screen point a tap on the rectangle's centre is.
inline int32_t CentreX(const ScreenRect& r) { return (r.x1 + r.x2) / 2; }
inline int32_t CentreY(const ScreenRect& r) { return (r.y1 + r.y2) / 2; }

// Scene numbers and flags of the game (the front end's scenes are the
// engine's, game/frontend.h).
constexpr uint32_t kHallScene = 10100, kStudyScene = 10200, kEndScene = 10900;
constexpr uint32_t kKeyObject = 2;
constexpr uint32_t kFlagGreeted = 11, kFlagGateOpen = 20, kFlagKeyTaken = 30;
// The intro video: its size (a narrated video leaves rows below it for the
// subtitles) and length.
constexpr int32_t kIntroWidth = 320, kIntroHeight = 160, kIntroPictures = 60;

// Colours of the game's pictures.
namespace palette {
constexpr Rgba kNight = RgbaOf(0x0E1A2B), kDusk = RgbaOf(0x1F3350), kBrass = RgbaOf(0xC9A74A),
               kBrassDark = RgbaOf(0x7A5E22), kPlate = RgbaOf(0x22344F), kPlateDark = RgbaOf(0x15223A),
               kPlateLit = RgbaOf(0x3D6A9A), kGrey = RgbaOf(0x3A3D42), kGreyDark = RgbaOf(0x25272B),
               kPaper = RgbaOf(0xEFE3C6), kPaperDark = RgbaOf(0xD8C79F), kInk = RgbaOf(0x34200E),
               kMuted = RgbaOf(0x8C8F96);
}
