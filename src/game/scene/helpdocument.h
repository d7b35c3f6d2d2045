#pragma once
// HelpDocument: an illustrated help page that the divine eye opens over the
// game scene, and the reader of page scripts.
//
// A page script is key=value text in the scene package (read with the kit's
// KitIniReader), keys in any letter case, one area or picture a line:
//
//   BACKGROUND  = PICTURE                      "zoom_" + PICTURE, the whole page (alpha)
//   SPRITE      = PICTURE X Y CONDITION        "spt_" + PICTURE at (X, Y), drawn while
//                                              CONDITION holds; 32 at most, more are ignored
//   CLICK       = X1 Y1 X2 Y2 CONDITION STATES applies STATES and ends the tap
//   DIALOG      = N X1 Y1 X2 Y2 CONDITION STATES  starts dialog N of the language table
//   SOUND       = FILE X1 Y1 X2 Y2 CONDITION STATES  plays "\MUSIC\" + FILE (loaded with
//                                              the page; a file that does not load makes no area)
//   RETURN      = X1 Y1 X2 Y2 CONDITION STATES closes the page
//   SCENE       = PAGE X1 Y1 X2 Y2 CONDITION STATES  shows page PAGE instead
//   RETURNSCENE = NAME X1 Y1 X2 Y2 CONDITION STATES  closes the page and asks the game
//                                              scene for the scene NAME reads as ("%d.ini")
//
// Rectangles are screen pixels, inclusive on every side and compared unsigned.
// CONDITION and STATES are state lists (game/globals.h); missing trailing
// fields read as 0 and empty lists (an empty condition always holds). NAME,
// PAGE, CONDITION and STATES are words of at most 63 characters: a line with a
// longer one adds nothing, since a cut word would mean another page, scene or
// flag. The name of a SCENE or RETURNSCENE line without one is the name of the
// line before. Other keys are ignored.
//
// A release on the page (OnPenUp) goes through the areas in script order and
// each one that contains it and whose condition holds applies its states and
// then: SCENE loads the other page into this same object and the scan goes on
// with the next index over the new page's areas; SOUND plays and the scan goes
// on; DIALOG starts its dialog and the scan goes on; CLICK ends the scan;
// RETURN and RETURNSCENE clear the page (loaded false), which ends the scan.
// While a dialog runs, a release at y >= 160 skips the current line and any
// other release does nothing.
//
// The dialog's subtitle is drawn over the page, broken at 310 pixels in the
// game's font (WrapSubtitle, the fitting prefix taken one character shorter),
// in the darkened box that game scenes use. With effects off each line lasts
// two seconds per subtitle line, as in scenes. A scene dialog that the page's
// dialog interrupted takes up its own next line when the page's dialog ends.
//
// Objects are created by the divine eye under "HelpDocument" (QE_NEW) and
// destroyed with QeDelete; a document owns its pictures and areas.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/datafile.h"
#include "kit/surface.h"

class QeRendererKit;

enum HelpRecordType : int32_t {
    HELP_SCENE = 0,
    HELP_SOUND = 1,
    HELP_CLICK = 2,
    HELP_RETURNSCENE = 4,
    HELP_RETURN = 5,
    HELP_DIALOG = 6,
};

// Capacity of a page's word fields, terminator included.
constexpr size_t kHelpWordSize = 64;
// Sprite slots of a page.
constexpr uint32_t kHelpSpriteSlots = 32;
// Width of a subtitle line on a page, and the row from which a release skips it.
constexpr int32_t kHelpLineWidth = 310;
constexpr uint32_t kHelpSkipTop = 160;

// One tap area of a page, in script order (216 bytes).
struct help_record_t {
    int32_t type = HELP_CLICK;
    uint32_t number = 0;              // SOUND: effect slot 1-12; DIALOG: dialog number
    char name[kHelpWordSize] = {};    // SCENE: page; RETURNSCENE: scene name; DIALOG: the number
    char condition[kHelpWordSize] = {};
    char states[kHelpWordSize] = {};
    uint32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct help_sprite_t {
    uint32_t x = 0, y = 0;
    char condition[kHelpWordSize] = {};
    KitSurface image;
};

enum HelpKey : int32_t {
    HELP_KEY_UNKNOWN = -1,
    HELP_KEY_BACKGROUND,
    HELP_KEY_SPRITE,
    HELP_KEY_CLICK,
    HELP_KEY_DIALOG,
    HELP_KEY_SOUND,
    HELP_KEY_RETURN,
    HELP_KEY_SCENE,
    HELP_KEY_RETURNSCENE,
};

// One line of a page script as the page reads it.
struct HelpLine {
    HelpKey key = HELP_KEY_UNKNOWN;
    bool refused = false;     // a word longer than 63 characters: the line adds nothing
    std::string picture;      // BACKGROUND: the value; SPRITE: the picture; SOUND: the file
    bool hasPicture = false;  // SPRITE, SOUND: the first word was there
    int fields = 0;           // fields of the value read before the first missing or malformed one
    help_sprite_t sprite;     // SPRITE: x, y and condition (no image)
    help_record_t record;     // the area of the other keys (SOUND: number 0)
};

// The keyword as page scripts write it ("BACKGROUND"...); null for HELP_KEY_UNKNOWN.
const char* HelpKeyName(HelpKey key);

// Reads one line. previousName is the name of the line before (a SCENE or
// RETURNSCENE without a name keeps it; may be null). False for an unknown key
// and for a refused line. key and value may be null (empty).
bool HelpLineParse(const char* key, const char* value, const char* previousName, HelpLine* out);

class HelpDocument {
public:
    // Loads page `name` (see Load), a page the divine eye only looks for: a
    // missing one is silent. GetReturnScene is empty afterwards.
    HelpDocument(const wchar_t* name, QeRendererKit* renderer);
    // Releases the areas, the sprites' pictures and the background.
    ~HelpDocument();

    // Clears the page (no sprites, areas or background, no dialog, closed),
    // closes the inventory bar and reads the script `name` (narrowed to 8-bit
    // characters; the package lookup uses only its file name) from the scene
    // package. loaded tells whether it could be read. A page past kHelpPageLimit
    // is refused unread; a missing one is told when need is DATA_NEEDED (a page
    // another page links to).
    void Load(const wchar_t* name, QeRendererKit* renderer, DataNeed need = DATA_PROBED);
    // The same from size bytes of script text already in memory (tools and
    // fuzzing); an empty text loads nothing.
    void LoadFromMemory(const void* text, size_t size, QeRendererKit* renderer);

    // The page, its sprites whose condition holds and a running dialog's
    // subtitle, onto the renderer's back buffer. Nothing unless loaded.
    void Draw();
    // A press does nothing on a page.
    void OnPenDown(uint32_t x, uint32_t y);
    // A release: see the header. The result carries no meaning (0).
    int32_t OnPenUp(uint32_t x, uint32_t y);
    // The scene a RETURNSCENE area asked for, or "".
    const char* GetReturnScene() const { return returnScene.c_str(); }

    bool loaded = false;
    bool dialogActive = false;
    int32_t dialogId = -1;
    char subtitle[8192] = {};
    QeRendererKit* renderer = nullptr;     // not owned; null once the page is closed
    KitAlphaSurface background;
    std::vector<help_record_t> records;
    uint32_t spriteCount = 0;
    uint64_t spritePixels = 0;        // pixels of the loaded sprites together (game/scene/picture.h)
    help_sprite_t sprites[kHelpSpriteSlots];
    std::string returnScene;

    HelpDocument(const HelpDocument&) = delete;
    HelpDocument& operator=(const HelpDocument&) = delete;

private:
    void Clear();
    void ReadScript(const void* text, size_t size);
    void AddLine(const HelpLine& line);
    void DrawSubtitles(KitSurface* target);
    void EndDialog();

    std::string lastName;                  // the name a nameless SCENE or RETURNSCENE keeps
    std::string pageFile;                  // the page's name below the data directory, for messages
    uint32_t parkedDialog = 0xFFFFFFFFu;   // the table's dialog before this page's dialog started
};
