#pragma once
// The checker behind lint.h: one object per check of a data directory.
//
// A whole check reads, in this order: the directory tree (links and special
// files), the three packages and the scenes they describe, the language table,
// the front end (its pictures, sounds, options and fixed scenes), every
// description and level, the help pages the divine eye can open, then every
// picture, font, sound, mesh and stream that these name or that the directory
// holds. Each file goes to the loader the game uses for it.
//
// The topics live in their own files: lint_checker.cpp (findings, packages,
// the order of a check), lint_text.cpp (key/value text, the language table and
// dialogs), lint_names.cpp (the tree, names that lead out, nearest keys),
// lint_scene.cpp (descriptions), lint_helppage.cpp, lint_level.cpp,
// lint_pictures.cpp (pictures and the font), lint_frontend.cpp, lint_files.cpp
// (meshes, sounds, streams).
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/datalimits.h"
#include "kit/file.h"
#include "lint/lint.h"

struct LevelFileData;

// How a picture must be sized for where the game draws it.
enum LintFit : int32_t {
    LINT_FIT_ANY,      // any size shows whole
    LINT_FIT_SCREEN,   // exactly the 320 x 240 screen
    LINT_FIT_PART,     // the game draws its top-left width x height: larger is cut
    LINT_FIT_AT,       // drawn with its top-left at (width, height): must fit on the screen
    LINT_FIT_STRIP,    // a strip of whole square frames side by side
    LINT_FIT_EXACT,    // exactly width x height
};

// One use of a picture: its fit, the decoder the game uses, and what it is for
// the messages ("the bag's picture of object 2").
struct LintPictureUse {
    LintFit fit = LINT_FIT_ANY;
    int32_t width = 0, height = 0;   // LINT_FIT_PART, LINT_FIT_EXACT: size; LINT_FIT_AT: position
    bool alpha = false;              // decoded with alpha (DisplayLoadAlphaSurface)
    bool smallerWarns = false;       // LINT_FIT_PART: a smaller picture leaves part of its place empty
    bool drawnOpaque = false;        // drawn without its alpha: transparent pixels are a mistake
    std::string what;
    const KitPictureLimit* limit = nullptr;   // the use's size limit (kit/datalimits.h); null: a scene picture
};

class LintChecker {
public:
    // files: empty for the whole directory, else the files (as findings name
    // them) whose findings are reported.
    LintChecker(std::string dataDirectory, LintSink* sink, const std::vector<std::string>& files);
    ~LintChecker();

    // Runs the check once; the counts of the findings reported.
    LintCounts Check();

    // The known name nearest to `name` (ASCII case ignored), or "".
    static std::string Nearest(const std::string& name, const std::vector<std::string>& known);

private:
    struct Package {
        KitFile file;
        bool open = false;
        std::string where;                // path relative to the data directory
        std::vector<std::string> names;   // entry names in index order
        std::set<std::string> lowerNames;
    };
    struct LangText {
        uint32_t line;
        std::string text;
    };
    struct DialogLine {
        std::string voice;
        uint32_t line;
        bool silent;       // a timed pause, or a voice whose name is refused
    };

    // Findings (lint_checker.cpp).
    void Report(LintSeverity severity, const std::string& where, uint32_t line, const std::string& message);
    void Error(const std::string& where, uint32_t line, const std::string& message)
    {
        Report(LINT_ERROR, where, line, message);
    }
    void Warning(const std::string& where, uint32_t line, const std::string& message)
    {
        Report(LINT_WARNING, where, line, message);
    }
    bool Wanted(const std::string& where) const;

    // Packages (lint_checker.cpp).
    bool OpenPackage(Package& package, const char* relative);
    bool Has(const Package& package, const std::string& name) const;
    // An entry's bytes, when it is within its use's size limit (kit/datalimits.h).
    bool Read(Package& package, const std::string& name, std::string* text, const KitSizeLimit& limit);
    bool Ready();   // the three packages open, the scenes indexed, the table read
    static bool Usable(const Package& package) { return package.open && package.file.package.usable; }
    std::string GraphicPath(const std::string& name) const { return graphics.where + "/" + name; }

    // Key/value text (lint_text.cpp).
    void CheckLineEnds(const std::string& where, const std::string& text);
    void CheckRectangle(const std::string& where, uint32_t line, const std::string& key, uint32_t x1,
                        uint32_t y1, uint32_t x2, uint32_t y2);
    void CheckFields(const std::string& where, uint32_t line, const std::string& key, int read, int needed,
                     const char* const* names);
    void UnknownKey(const std::string& where, const LintPair& pair, const std::vector<std::string>& known,
                    const char* ofWhat, LintSeverity severity = LINT_ERROR);

    // The tree and loose names (lint_names.cpp).
    void WalkTree();
    bool LooseUsable(const std::string& relative) const;
    bool LooseExists(const std::string& relative) const;
    // False, with the error told, when a loose name the data gives (below
    // directory, "MUSIC" or "DIALOG") is one the game refuses.
    bool CheckLooseName(const std::string& where, uint32_t line, const char* directory, const std::string& name,
                        const char* what);
    void CheckLoose(const std::string& where, uint32_t line, const std::string& relative, const char* what);
    std::vector<std::string> LooseNames(const std::string& directory, const char* extension) const;

    // Descriptions (lint_scene.cpp).
    void CheckSceneTarget(const std::string& where, const LintPair& pair, uint32_t scene, const char* what);
    void CheckGraphic(const std::string& where, uint32_t line, const std::string& name, const LintPictureUse& use);
    void CheckDescription(const std::string& name, uint32_t number);
    void CheckGameScene(const std::string& where, uint32_t number, bool interfaceEnabled,
                        const std::vector<LintPair>& pairs);
    void CheckVideoScene(const std::string& where, uint32_t number, const std::vector<LintPair>& pairs);
    void CheckDescriptions();
    static LintPictureUse BagPicture(unsigned object);

    // Help pages (lint_helppage.cpp).
    void CheckHelpPage(const std::string& name);
    void CheckHelpPages();

    // The language table and dialogs (lint_text.cpp).
    void ReadDialogs();
    void CheckDialog(const std::string& where, uint32_t line, unsigned dialog);

    // Levels (lint_level.cpp).
    void CheckLevel(const std::string& name);
    void CheckLevelUsable(const std::string& where, const std::string& text, const LevelFileData& level);

    // Pictures and the font (lint_pictures.cpp).
    void NeedPicture(const std::string& name, const LintPictureUse& use);
    void CheckPictures();
    void CheckPicture(const std::string& name, const std::vector<LintPictureUse>& uses);
    void CheckFont();
    // Decodes a loose picture (a mesh texture) as the mesh loader does; its pixels, 0 when it does not load.
    uint64_t CheckLoosePicture(const std::string& where, const std::string& relative, const std::string& what);
    void CheckSpriteBudgets();

    // The front end (lint_frontend.cpp).
    void CheckFrontEnd();
    void CheckOptions();
    void CheckIcon();

    // Meshes, sounds and streams (lint_files.cpp).
    // A loose file's bytes, when it is within its use's size limit.
    bool ReadLoose(const std::string& relative, std::string* bytes, const KitSizeLimit& limit);
    void CheckMesh(const std::string& relative);
    void NeedSample(const std::string& relative);
    void CheckSample(const std::string& relative);
    void CheckStream(const std::string& relative);
    void CheckLooseFiles();

    std::string dataDir;                 // ends with '/'
    LintSink* sink;
    std::set<std::string> focus;         // the files in focus, lower case; empty for everything
    LintCounts counts;
    Package sceneData, graphics, lang;
    bool ready = false;
    std::set<uint32_t> scenes;                           // numbers with a description
    std::vector<std::pair<std::string, uint32_t>> descriptions;
    std::map<unsigned, std::vector<DialogLine>> dialogs;
    std::vector<LangText> texts;                         // every subtitle of the table
    std::set<unsigned> checkedDialogs;
    std::set<unsigned> objects;                          // objects the bag can hold (1 always)
    bool interfaceScenes = false;                        // a scene shows the bag and the eye
    bool topicsOffered = false;                          // a Dialog zone offers a notebook topic
    std::set<std::string> checkedPages;
    std::vector<std::string> pendingPages;
    std::map<std::string, std::pair<std::string, std::vector<LintPictureUse>>> pictures;   // lower name
    std::map<std::string, uint64_t> picturePixels;      // lower name -> pixels once decoded (0: it did not)
    // The sprites of each scene and help page, in the order the game loads them,
    // with the description or page that names them.
    std::vector<std::pair<std::string, std::vector<std::string>>> spriteSets;
    std::set<std::string> samples;                       // lower relative path -> checked once
    std::vector<std::string> sampleOrder;
    std::set<std::string> refusedLoose;                  // lower relative paths lint does not open
};

// The names a parser gives its keys first..last (name() is null for a value
// that names no key), for the nearest-key hints.
template <class Key>
std::vector<std::string> LintKeyNames(int32_t first, int32_t last, const char* (*name)(Key))
{
    std::vector<std::string> names;
    for (int32_t k = first; k <= last; ++k)
        if (const char* n = name(Key(k)))
            names.push_back(n);
    return names;
}

// The fields of a key's value up to its last one that has no default an author
// may rely on (a zone's condition and states may be left out, and so may a
// Video's loops and a Dialog's topic): a value with fewer is a mistake.
struct LintKeyFields {
    int32_t key;
    int needed;
    const char* names[9];
};

// The entry of table for key, or null.
template <size_t N>
const LintKeyFields* LintFieldsOf(const LintKeyFields (&table)[N], int32_t key)
{
    for (const LintKeyFields& f : table)
        if (f.key == key)
            return &f;
    return nullptr;
}

// printf-style formatting of one number.
std::string LintFormatNumber(const char* format, unsigned value);
