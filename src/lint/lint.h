#pragma once
// Lint: the check of a game's data directory, as the game reads it.
//
// Every file is given to the game's own parsers and loaders (packages, the
// key/value reader, the scene and help-page entry parsers, the level parser,
// the picture decoders, the font maker, the sound kit, the MPEG player), so a
// directory that passes is a directory the game plays as its author made it.
// What is checked, and which findings are errors, is listed in docs/authors.md.
//
// Findings name the file as the data directory holds it: a loose file's path
// ("MUSIC/m_end.wav") or a package's path followed by the entry name
// ("SCENE/Demo_Scenes.epk/10200.ini"), with the line where there is one. They
// are errors (the game cannot show or play what the author wrote) or warnings
// (it plays, but likely not as meant).
//
// korvane2-tool lint prints the findings of a whole directory; the game checks
// the files it is about to reload and keeps the running scene when one has an
// error. Nothing here draws, plays or writes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum LintSeverity : int32_t {
    LINT_ERROR = 0,
    LINT_WARNING = 1,
};

struct LintFinding {
    LintSeverity severity = LINT_ERROR;
    std::string file;      // '/' separators, relative to the data directory
    uint32_t line = 0;     // 1-based; 0 when the finding is about the whole file
    std::string message;   // one line, no trailing newline
};

// "FILE:LINE: error: message" ("FILE: warning: message" without a line).
std::string LintFormat(const LintFinding& finding);

// Where findings go, one call each, in the order they are found.
class LintSink {
public:
    virtual ~LintSink() = default;
    virtual void Report(const LintFinding& finding) = 0;
};

// Writes each finding as one LintFormat line to a stdio stream (not owned).
class LintPrintSink : public LintSink {
public:
    explicit LintPrintSink(FILE* out) : out(out) {}
    void Report(const LintFinding& finding) override;

private:
    FILE* out;
};

struct LintCounts {
    uint32_t errors = 0;
    uint32_t warnings = 0;
};

// Checks the whole data directory (a host path, with or without a trailing '/').
LintCounts LintDataDirectory(const std::string& dataDirectory, LintSink* sink);

// Checks one file of the data directory, named as findings name it (a loose
// file's path, or a package's path and an entry name): the findings about that
// file alone, with the rest of the directory read only as far as the check needs
// it (the scenes that exist, the dialogs of the language table).
LintCounts LintDataFile(const std::string& dataDirectory, const std::string& file, LintSink* sink);
// The same for several files at once, the directory read once for all of them
// (what a reload of the game checks).
LintCounts LintDataFiles(const std::string& dataDirectory, const std::vector<std::string>& files, LintSink* sink);

// True, with *number set, for the name of a scene description exactly as the
// game names it ("%5u.ini": the number right-aligned in five characters,
// space-padded, wider when it has more digits, then ".ini" in any case):
// " 1234.ini" is scene 1234's, "1234.ini" and "01234.ini" are no scene's.
bool LintDescriptionNumber(const std::string& name, uint32_t* number);

// One entry of a description, help page or options file, read as the kit's
// key/value reader reads it, with the line it stands on.
struct LintPair {
    std::string key, value;
    uint32_t line = 0;
    bool intendedMissing = false;   // the line's comment says "no such scene"
};
// The entries of a text in order. Lines are counted as the reader splits them:
// at line feeds.
std::vector<LintPair> LintReadPairs(const std::string& text);
