// Lint of key/value text (descriptions, help pages, options) and of the
// language table: the entries as the kit's reader and the game's parsers read
// them, each with its line.
#include <string>
#include <vector>

#include "game/globals.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace {

// A rectangle side as the author wrote it (-1 rather than 4294967295).
std::string Side(uint32_t value)
{
    return std::to_string(int64_t(int32_t(value)));
}

} // namespace

std::vector<LintPair> LintReadPairs(const std::string& text)
{
    // The reader is run on each line by itself, so that every pair keeps the
    // number of the line it stands on; a line reads exactly as in the whole text.
    std::vector<LintPair> pairs;
    size_t start = 0;
    uint32_t line = 1;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        KitIniReader reader;
        if (end > start && IniOpenMemory(&reader, text.data() + start, end - start) == 0) {
            // A line may hold many pairs (NUL separates them as a line feed does):
            // its comment is looked at once, not once per pair.
            bool intendedMissing = StrLower(text.substr(start, end - start)).find("no such scene") != std::string::npos;
            char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
            while (IniReadPair(&reader, key, sizeof key, value, sizeof value))
                pairs.push_back(LintPair{key, value, line, intendedMissing});
            IniClose(&reader);
        }
        start = end + 1;
        ++line;
    }
    return pairs;
}

void LintChecker::CheckLineEnds(const std::string& where, const std::string& text)
{
    // The reader ends an entry at a line feed only: a carriage return alone (an
    // old Mac editor's line end) joins its line to the ones after it.
    uint32_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            ++line;
        else if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] != '\n') {
            Error(where, line,
                  "this line ends with a carriage return alone (an old Mac editor's line end): the game reads it "
                  "and the lines after it, up to the next line feed, as one entry; save the file with CR LF or "
                  "LF line ends");
            return;
        }
    }
}

void LintChecker::CheckRectangle(const std::string& where, uint32_t line, const std::string& key, uint32_t x1,
                                 uint32_t y1, uint32_t x2, uint32_t y2)
{
    // Sides are compared unsigned: a -1 is the largest value, so 0 0 -1 -1 spans
    // everything and -1 -1 -1 -1 (an automatic zone) nothing, both on purpose.
    if (x1 <= x2 && y1 <= y2)
        return;
    if (x1 == 0xFFFFFFFFu && y1 == 0xFFFFFFFFu && x2 == 0xFFFFFFFFu && y2 == 0xFFFFFFFFu)
        return;
    Error(where, line,
          key + ": the rectangle " + Side(x1) + " " + Side(y1) + " " + Side(x2) + " " + Side(y2) +
              " has its corners the wrong way round (x1 y1 is the top-left corner, x2 y2 the bottom-right, "
              "-1 the largest value): no tap can reach it");
}

void LintChecker::CheckFields(const std::string& where, uint32_t line, const std::string& key, int read,
                              int needed, const char* const* names)
{
    if (read >= needed)
        return;
    std::string missing;
    for (int i = read; i < needed; ++i)
        missing += std::string(missing.empty() ? "" : " ") + names[i];
    Warning(where, line,
            key + ": " + (needed - read == 1 ? "the field " : "the fields ") + missing + (needed - read == 1 ? " is" : " are") +
                " missing or not a number: the game takes 0");
}

void LintChecker::UnknownKey(const std::string& where, const LintPair& pair, const std::vector<std::string>& known,
                             const char* ofWhat, LintSeverity severity)
{
    const std::string nearest = Nearest(pair.key, known);
    Report(severity, where, pair.line,
          "unknown key \"" + pair.key + "\": " + ofWhat + " ignores the entry" +
              (nearest.empty() ? std::string() : " (the nearest key is \"" + nearest + "\")"));
}

void LintChecker::ReadDialogs()
{
    const std::string where = lang.where + "/Lang.txt";
    std::string text;
    if (!Has(lang, "Lang.txt")) {
        Error(where, 0, "is missing: no dialog has a line and every subtitle and voice is silent");
        return;
    }
    if (!Read(lang, "Lang.txt", &text, kLanguageTableLimit))
        return;
    // Each line goes through the game's own parser by itself, so that every
    // dialog line keeps the number of the line it stands on. The parser ends a
    // line at CR or at LF: a CR LF pair is one line here, and the empty line the
    // game sees between them adds nothing there either.
    size_t start = 0;
    uint32_t line = 1;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string row = text.substr(start, end - start);
        std::map<uint32_t, DialogLines> parsed;
        ParseLanguageTable(row.data(), row.size(), &parsed);
        if (parsed.empty()) {
            if (row.find_first_not_of(" \t") != std::string::npos)
                Error(where, line,
                      "the game skips this line: it must read \"dialog value voice text\" with a voice word of at "
                      "most " + std::to_string(kLangVoiceMax) + " characters");
        }
        for (const auto& d : parsed)
            for (const LangLine& l : d.second.lines) {
                const bool pause = l.voice.empty() || l.voice[0] == '+';
                const bool refused = !pause && !CheckLooseName(where, line, "DIALOG", l.voice + ".dat", "voice");
                dialogs[d.first].push_back(DialogLine{l.voice, line, pause || refused});
                if (!l.text.empty() && l.text[0] != '.')
                    texts.push_back(LangText{line, l.text});
            }
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        ++line;
    }
}

void LintChecker::CheckDialog(const std::string& where, uint32_t line, unsigned dialog)
{
    auto found = dialogs.find(dialog);
    if (found == dialogs.end()) {
        Error(where, line, "dialog " + std::to_string(dialog) + " has no lines in Lang.txt");
        return;
    }
    if (!checkedDialogs.insert(dialog).second)
        return;
    for (const DialogLine& l : found->second) {
        if (l.silent)
            continue;
        if (!LooseExists("DIALOG/" + l.voice + ".dat"))
            Error(lang.where + "/Lang.txt", l.line, "voice DIALOG/" + l.voice + ".dat is missing");
        else
            NeedSample("DIALOG/" + l.voice + ".dat");
    }
}
