#pragma once
// Globals: the game's process-wide store.
//
// It mounts the data packages and lends their entries to everything that loads
// data, holds the bitmap font, the language table of dialog lines ("Lang.txt"),
// the 1000 game-state flags that scene descriptions test and set, the game clock,
// the frame time and the world scale. One instance, created on first use by
// Instance and destroyed by the application's exit handler (Destroy); a tracked
// object ("Globals").
//
// Lending entries: LoadEntry(name, slot) reads an entry of the slot's package into
// the slot (packages[slot].data, .size); the caller decodes it and gives it back
// with ReleaseEntry(slot) right after. A slot holds at most one entry: loading into
// a slot that still holds one releases the old one first.
//
// Flags and state lists: a state number n > 0 asks for, or sets, flag n; n < 0 asks
// for flag |n| to be clear, or clears it; 1 is always true. A list is decimal
// numbers separated by commas ("5,-7"). Flags 0..999 exist; larger numbers test
// false and set nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/datalimits.h"
#include "kit/file.h"
#include "kit/surface.h"
#include "kit/timer.h"

struct KitDisplay;
struct SavedGame;

// Package slots: the scene package (descriptions and help pages), a second handle
// on it for levels, the language package (closed once the table is read), the
// graphics package (pictures and "font.bmp"); slots 4 and 5 are never opened.
enum : int {
    GLOBALS_SLOT_SCENE = 0,
    GLOBALS_SLOT_LEVEL = 1,
    GLOBALS_SLOT_LANG = 2,
    GLOBALS_SLOT_GRAPHICS = 3,
    GLOBALS_SLOT_COUNT = 6,
};

constexpr int32_t kGlobalsStateCount = 1000;
// Longest voice word and text of a language line, in characters.
constexpr size_t kLangVoiceMax = 63;
constexpr size_t kLangTextMax = 8191;
// Longest state list that TestStates and ApplyStates read, in characters.
constexpr size_t kStateListMax = 511;
// No dialog: Globals::currentDialog when none is read, and the number that
// makes NextDialogLine rewind the current one.
constexpr uint32_t kNoDialog = 0xFFFFFFFFu;

// One line of the language table.
struct LangLine {
    uint32_t lineValue = 0;   // the line's second number, handed back to the caller
    std::string voice;        // voice file name, or "+" and a number of seconds (a silent line)
    std::string text;         // the subtitle, or "." for none
};

// The lines of one dialog, in file order.
struct DialogLines {
    uint32_t nextIndex = 0;   // the line NextDialogLine hands out next
    std::vector<LangLine> lines;
};

struct PackageSlot {
    KitFile file;
    uint32_t size = 0;        // size of the lent entry
    void* data = nullptr;     // the lent entry (kit memory), null when none is lent
    char* names = nullptr;    // the package's name table; slot 1 shares slot 0's
};

class Globals {
public:
    static Globals* Instance();  // null only when memory runs out
    static void Destroy();       // nothing when there is none

    // kind 0: the scene package into slots 0 and 1; 2: the language package;
    // 3: the graphics package; other kinds do nothing. Paths are BasePath +
    // "\SCENE\Demo_Scenes.epk", "\DATA\Demo_Lang.epk", "\DATA\Graphics.epk".
    // A package that does not open leaves its slot closed (its entries are never
    // found); mounting an open slot again reopens it.
    void MountPackage(int kind);

    // Reads the named entry of the slot's package into the slot; true on success.
    // False for a slot outside 0..5, a closed slot, an unknown entry, bad data or
    // no memory; the slot is then empty.
    //
    // With a limit, an entry whose unpacked or stored size exceeds it is refused
    // before it is read. Every entry that is there and cannot be used is refused
    // with one line on stderr (game/datafile.h); a missing one only when need is
    // DATA_NEEDED. Without a limit (the two-argument form) the package's own
    // bound holds and a missing entry is silent.
    bool LoadEntry(const char* name, int slot);
    bool LoadEntry(const char* name, int slot, const KitSizeLimit& limit, int need);
    // Frees the slot's entry (nothing when none is lent or the slot is outside 0..5).
    void ReleaseEntry(int slot);

    // Fills the table from the language package's "Lang.txt" (what it held is
    // forgotten first), then closes the language package. A missing entry, or
    // one whose lines would take the data memory budget past its bound (told),
    // leaves the table empty.
    void ReadLanguageTable();
    // Empties the language table and gives its bytes back to the data memory
    // budget (kit/databudget.h), which counts them from ReadLanguageTable on.
    void ForgetLanguageTable();
    // Loads "font.bmp" from the graphics package and makes the 256-glyph font
    // (spacing 1, 1; magenta key). Without the picture the font draws nothing.
    void LoadFont(KitDisplay* display);

    // Hands out the next line of the dialog: its text into text (capacity
    // textSize bytes, terminator included; empty for a "." line) and its value
    // into *value, and starts its voice or silent pause. Asking for another dialog
    // than the current one starts at its first line. False (and no current dialog)
    // once the dialog is exhausted, for an unknown dialog and for kNoDialog,
    // which also rewinds the current dialog. Null text or value are not written.
    bool NextDialogLine(uint32_t dialog, char* text, size_t textSize, uint32_t* value);

    // All flags clear, flag 1 set, no current dialog.
    void ResetStates();
    bool TestState(int32_t n) const;
    void SetState(int32_t n);
    // Every piece of the list tests true (an empty list is true; an empty piece is 0, false).
    bool TestStates(const char* list) const;
    // SetState of every piece in order (an empty piece sets flag 0).
    void ApplyStates(const char* list);

    // Saved games (savedgame.cpp, format in game/savedgame.h). WriteSavedGame
    // writes slot 0-5 with the inventory and the flags as they are now and the
    // heroine's 8 floats (position, mesh position, angles), and with a picture
    // (the slot picture's BMP bytes) the slot's picture file too. Both files are
    // written in full before either is put in place, the picture first and the
    // save last: a failure on the way (a full disk) changes neither, and a new
    // save is never left beside its old picture. ReadSavedGame reads and
    // checks the slot's file into *record, changing nothing else; it returns a
    // SavedGameProblem (0 when the game can be loaded). RestoreSavedGame puts
    // the record's flags and objects (not announced) into the game.
    bool WriteSavedGame(uint32_t slot, uint32_t sceneNumber, int32_t skin, const float* heroine,
                        const void* picture = nullptr, uint32_t pictureSize = 0);
    // The record WriteSavedGame writes, made in memory: the inventory and the
    // flags as they are now, with the scene, skin and the heroine's 8 floats
    // given (null: zeros). A reload rebuilds the scene from it.
    void CaptureSavedGame(uint32_t sceneNumber, int32_t skin, const float* heroine, SavedGame* record) const;
    int ReadSavedGame(uint32_t slot, SavedGame* record);
    void RestoreSavedGame(const SavedGame& record);

    float worldScale = 2.5f;                 // 800 / screen width, set at start-up
    uint32_t currentDialog = kNoDialog;      // dialog being read, or kNoDialog
    uint8_t stateFlags[kGlobalsStateCount] = {};
    std::map<uint32_t, DialogLines> dialogs; // the language table
    uint64_t tableBytes = 0;                 // what it takes, counted in the data memory budget
    PackageSlot packages[GLOBALS_SLOT_COUNT];
    KitSurface font;
    KitTimer gameClock;                      // started at construction
    int32_t frameTime = 0;                   // milliseconds of the current frame
    int32_t videoFrameCount = 0;             // frames shown by the running animation or video
    int32_t videoFrameRate = 30;             // frames per second of animations and videos

    Globals(const Globals&) = delete;
    Globals& operator=(const Globals&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    Globals();
    ~Globals();
};

// Converts one piece of a state list as the C library's decimal conversion reads
// it (leading blanks, an optional sign, digits up to the first other character; no
// digits gives 0), saturated to the 32-bit range instead of overflowing.
int32_t StateNumber(const char* piece);

// The lines of a "Lang.txt" text that add nothing although they hold more than
// blanks: how many, and the first one's number (from 1; a CR LF pair, a CR and
// a LF each end a line) and why it is skipped ("no dialog number", a static text).
struct LangSkipped {
    uint32_t count = 0;
    uint32_t firstLine = 0;
    const char* firstReason = nullptr;
};

// What the lines a parse adds take in memory, as the parser adds them (each
// line's record, its strings past the short ones kept in place, a new dialog's
// node, with the allocator's 16 bytes a block), and the most they may take.
struct LangMemory {
    uint64_t held = 0;                 // what the lines added take
    uint64_t room = UINT64_MAX;        // the parse stops before a line past it
    uint64_t refusedNeed = 0;          // held with the line that did not fit; 0 when all did
};

// Adds the lines of a "Lang.txt" text of size bytes to dialogs (the text needs no
// terminating zero and is never read past size). Lines end at CR, at LF or at the
// end of the text; each "dialog value voice text" line is appended to its dialog,
// whose next line becomes its first. A voice word over 63 characters makes the
// line add nothing; a text is cut at 8191 characters and ends at a NUL byte.
// When skipped is not null it receives the lines skipped; when memory is not
// null the lines' memory is counted into it and the parse stops at the first
// line that would take it past its room.
void ParseLanguageTable(const char* text, size_t size, std::map<uint32_t, DialogLines>* dialogs,
                        LangSkipped* skipped = nullptr, LangMemory* memory = nullptr);
