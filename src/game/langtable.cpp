// Globals: the language table read from "Lang.txt", and handing out its lines.
//
// Each text line is "dialog value voice text": two unsigned numbers, a voice word
// and the subtitle. The bytes are read exactly as far as the entry goes (it has no
// terminating zero).
#include <cstring>
#include <utility>

#include "game/globals.h"
#include "game/sound.h"

namespace {

// A bounded view of one line's bytes.
struct LineCursor {
    const char* p;
    const char* end;   // the line's end: its CR or LF, a NUL, or the end of the text

    bool AtEnd() const { return p == end; }
    void SkipBlanks()
    {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\v' || *p == '\f'))
            ++p;
    }
    // An unsigned number as "%u" reads it: an optional sign, then digits; a
    // negative value wraps, an overflowing one saturates before it is cut to 32 bits.
    bool ReadNumber(uint32_t* value)
    {
        SkipBlanks();
        bool negative = false;
        if (p < end && (*p == '+' || *p == '-'))
            negative = *p++ == '-';
        const char* digits = p;
        uint64_t n = 0;
        for (; p < end && *p >= '0' && *p <= '9'; ++p)
            n = n > (UINT64_MAX - 9) / 10 ? UINT64_MAX : n * 10 + uint64_t(*p - '0');
        if (p == digits)
            return false;
        *value = uint32_t(negative ? 0 - n : n);
        return true;
    }
    // One word, as "%s" reads it; false for no word or one over max characters.
    bool ReadWord(std::string* word, size_t max)
    {
        SkipBlanks();
        const char* start = p;
        while (p < end && *p != ' ' && (*p < '\t' || *p > '\r'))
            ++p;
        size_t length = size_t(p - start);
        if (length == 0 || length > max)
            return false;
        word->assign(start, length);
        return true;
    }
};

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == '\0';
}

// What ParseLine says of a line of blanks only: no line of the table, and
// nothing skipped.
const char* const kBlankLine = "";

// Parses the line starting at text[start]. Null for a line of the table, in
// *dialog and *line; else kBlankLine, or why the line is skipped.
const char* ParseLine(const char* text, size_t size, size_t start, uint32_t* dialog, LangLine* line)
{
    const char* p = text + start;
    const char* limit = text + size;
    // The line feed of a CR LF pair is blank space at the start of the next line.
    if (p < limit && *p == '\n' && start > 0 && text[start - 1] == '\r')
        ++p;
    const char* end = p;
    while (end < limit && !IsLineEnd(*end))
        ++end;
    LineCursor cursor{p, end};
    cursor.SkipBlanks();
    if (cursor.AtEnd())
        return kBlankLine;
    if (!cursor.ReadNumber(dialog))
        return "no dialog number";
    if (!cursor.ReadNumber(&line->lineValue))
        return "no value after the dialog number";
    cursor.SkipBlanks();
    if (cursor.AtEnd())
        return "no voice after the value";
    if (!cursor.ReadWord(&line->voice, kLangVoiceMax))
        return "a voice of more than 63 characters";
    cursor.SkipBlanks();
    if (cursor.AtEnd())
        return "no subtitle after the voice";
    // The text runs to the line feed: the CR of a CR LF pair stays as its last
    // character; a lone CR, a NUL or the end of the entry end it.
    const char* textStart = cursor.p;
    const char* textEnd = end;
    if (textEnd + 1 < limit && textEnd[0] == '\r' && textEnd[1] == '\n')
        ++textEnd;
    size_t length = size_t(textEnd - textStart);
    line->text.assign(textStart, length < kLangTextMax ? length : kLangTextMax);
    return nullptr;
}

// The allocator's own bytes beside each block, and the links of a map's node.
constexpr uint64_t kBlockBytes = 16;
constexpr uint64_t kNodeLinks = 32;

// The heap bytes of a string: none while it fits in place.
uint64_t StringBytes(const std::string& text)
{
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 + kBlockBytes : 0;
}

// What appending line to dialog of dialogs takes: its strings, the growth of
// the dialog's array and the dialog's node when it is new.
uint64_t LineBytes(const std::map<uint32_t, DialogLines>& dialogs, uint32_t dialog, const LangLine& line)
{
    uint64_t bytes = StringBytes(line.voice) + StringBytes(line.text);
    const auto at = dialogs.find(dialog);
    const size_t count = at == dialogs.end() ? 0 : at->second.lines.size();
    const size_t capacity = at == dialogs.end() ? 0 : at->second.lines.capacity();
    if (at == dialogs.end())
        bytes += sizeof(std::pair<const uint32_t, DialogLines>) + kNodeLinks + kBlockBytes;
    if (count == capacity)
        bytes += (capacity ? capacity : 1) * sizeof(LangLine) + (capacity ? 0 : kBlockBytes);
    return bytes;
}

} // namespace

void ParseLanguageTable(const char* text, size_t size, std::map<uint32_t, DialogLines>* dialogs,
                        LangSkipped* skipped, LangMemory* memory)
{
    if (skipped)
        *skipped = LangSkipped();
    if (!text || !dialogs)
        return;
    size_t start = 0;
    for (uint32_t number = 1;; ++number) {
        uint32_t dialog = 0;
        LangLine line;
        const char* why = ParseLine(text, size, start, &dialog, &line);
        if (!why && memory) {
            const uint64_t bytes = LineBytes(*dialogs, dialog, line);
            if (bytes > memory->room || memory->held > memory->room - bytes) {
                memory->refusedNeed = memory->held + bytes;
                return;
            }
            memory->held += bytes;
        }
        if (!why) {
            DialogLines& lines = (*dialogs)[dialog];
            lines.nextIndex = 0;
            lines.lines.push_back(std::move(line));
        } else if (why != kBlankLine && skipped && skipped->count++ == 0) {
            skipped->firstLine = number;
            skipped->firstReason = why;
        }
        // The next line starts after a CR, or after a LF that does not follow a CR.
        size_t next = start;
        while (next < size && !(text[next] == '\r' ||
                                (text[next] == '\n' && !(next > 0 && text[next - 1] == '\r'))))
            ++next;
        if (next >= size)
            return;
        start = next + 1;
    }
}

// Starts the voice of a line: "+N" is a silent line of N seconds, anything else
// names the voice file ("\DIALOG\<voice>.dat").
static void StartLineVoice(const LangLine& line)
{
    QeSound* sound = QeSound::Instance();
    if (!sound)
        return;
    if (line.voice[0] == '+')
        sound->SetPause(StateNumber(line.voice.c_str() + 1));
    else
        sound->PlayVoice(line.voice.c_str());
}

bool Globals::NextDialogLine(uint32_t dialog, char* text, size_t textSize, uint32_t* value)
{
    if (dialog == kNoDialog) {
        auto current = dialogs.find(currentDialog);
        if (current != dialogs.end())
            current->second.nextIndex = 0;
        currentDialog = kNoDialog;
        return false;
    }
    auto found = dialogs.find(dialog);
    if (dialog == currentDialog) {
        if (found == dialogs.end() || found->second.nextIndex >= found->second.lines.size()) {
            currentDialog = kNoDialog;
            return false;
        }
    } else {
        if (found == dialogs.end()) {
            currentDialog = kNoDialog;
            return false;
        }
        currentDialog = dialog;
        found->second.nextIndex = 0;
    }
    DialogLines& lines = found->second;
    if (lines.nextIndex >= lines.lines.size()) {
        currentDialog = kNoDialog;
        return false;
    }
    const LangLine& line = lines.lines[lines.nextIndex];
    if (value)
        *value = line.lineValue;
    if (text && textSize > 0) {
        size_t length = !line.text.empty() && line.text[0] == '.' ? 0 : line.text.size();
        if (length >= textSize)
            length = textSize - 1;
        memcpy(text, line.text.data(), length);
        text[length] = '\0';
    }
    StartLineVoice(line);
    ++lines.nextIndex;
    return true;
}
