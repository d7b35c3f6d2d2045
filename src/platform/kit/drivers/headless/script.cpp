/*
 * Turns a script into a list of commands in two stages: the whole source is read into memory, then
 * cut into lines that are parsed one at a time. A line loses its comment, then goes to ParseLine
 * both as words and as the raw text after the first word. ParseLine reports a problem as a string,
 * empty for success, and KitScriptParse puts the script name and line number before it. The first
 * problem ends the parse, leaving the commands of earlier lines in the caller's vector.
 */
#include "kit/drivers/headless/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kit/keys.h"
#include "kit/text.h"

namespace {

// The message for a bad position spells these sizes out, so it has to change with them.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;

// The newline is absent because lines are already cut at it; '\r' counts, so a file with CRLF line
// ends gives no file name ending in '\r'.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One axis of a stick position: a whole number from -32768 to 32767.
bool StickAxis(const std::string& word, int64_t* value)
{
    // The sign is taken off first and picks the limit for the digits: "-32768" is read as 32768
    // under the limit 32768 and then negated, while "32768" fails against 32767.
    bool negative = !word.empty() && word[0] == '-';
    if (!StrToWholeNumber(word.c_str() + (negative ? 1 : 0), 0, negative ? 32768 : 32767, value))
        return false;
    if (negative)
        *value = -*value;
    return true;
}

// What is wrong with one line's words, or empty when they make a command.
std::string ParseLine(const std::vector<std::string>& words, const std::string& rest,
                      KitScriptCommand* command)
{
    // The caller skips lines without words, so words[0] exists.
    const std::string& word = words[0];
    size_t arguments = words.size() - 1;
    auto is = [&](const char* name) { return StrEqual(word.c_str(), name, true); };

    if (is("wait")) {
        command->op = KitScriptOp::Wait;
        if (arguments != 1)
            return "wait takes one frame count";
        if (!StrToWholeNumber(words[1].c_str(), 0, KIT_SCRIPT_MAX_WAIT, &command->count))
            return "wait takes a whole number of frames up to 1000000000, not '" + words[1] + "'";
        return std::string();
    }
    if (is("down") || is("move") || is("up") || is("tap")) {
        command->op = is("down") ? KitScriptOp::Down
                    : is("move") ? KitScriptOp::Move
                    : is("up")   ? KitScriptOp::Up
                                 : KitScriptOp::Tap;
        if (arguments != 2)
            return word + " takes a position X Y";
        int64_t x = 0, y = 0;
        // The limits are inclusive: "tap 319 239" passes and "tap 320 0" is refused.
        if (!StrToWholeNumber(words[1].c_str(), 0, kScreenWidth - 1, &x) ||
            !StrToWholeNumber(words[2].c_str(), 0, kScreenHeight - 1, &y))
            return "position " + words[1] + " " + words[2] + " is not a pixel of the 320 x 240 screen";
        command->x = int32_t(x);
        command->y = int32_t(y);
        return std::string();
    }
    if (is("stick")) {
        command->op = KitScriptOp::Stick;
        int64_t x = 0, y = 0;
        if (arguments != 2)
            return "stick takes a position X Y";
        if (!StickAxis(words[1], &x) || !StickAxis(words[2], &y))
            return "stick position " + words[1] + " " + words[2] + " is outside -32768..32767";
        command->x = int32_t(x);
        command->y = int32_t(y);
        return std::string();
    }
    if (is("key") || is("button")) {
        bool button = is("button");
        command->op = button ? KitScriptOp::Button : KitScriptOp::Key;
        if (arguments != 2)
            return word + (button ? " takes a button name and down or up" : " takes a key name and down or up");
        // KIT_KEY_NONE means an unknown name from either lookup, so one test serves both.
        command->key = button ? KitButtonFromName(words[1].c_str()) : KitKeyFromName(words[1].c_str());
        if (command->key == KIT_KEY_NONE)
            return (button ? "unknown button '" : "unknown key '") + words[1] + "'";
        if (StrEqual(words[2].c_str(), "down", true))
            command->keyDown = true;
        else if (StrEqual(words[2].c_str(), "up", true))
            command->keyDown = false;
        else
            return word + " state must be down or up, not '" + words[2] + "'";
        return std::string();
    }
    if (is("shot")) {
        command->op = KitScriptOp::Shot;
        if (rest.empty())
            return "shot takes a file name";
        // Taken from rest and not from the words, so blanks inside the name survive: "shot my
        // frame.png" writes "my frame.png".
        command->file = rest;
        return std::string();
    }
    if (is("expect")) {
        command->op = KitScriptOp::Expect;
        // The expectation is kept as text for the event queue and in parsed form for the report of
        // unreached ones. Parsing it here makes a malformed one fail before the run starts.
        command->text = rest;
        return KitExpectParseText(rest, &command->expectation);
    }
    if (is("console")) {
        command->op = KitScriptOp::Console;
        if (rest.empty())
            return "console takes a command";
        command->text = rest;
        return std::string();
    }
    if (is("text")) {
        command->op = KitScriptOp::Text;
        // The size test comes first: front() and back() need a character, and a lone quote would
        // pass as both ends. Inner quotes are kept, and "" gives an empty text.
        if (rest.size() < 2 || rest.front() != '"' || rest.back() != '"')
            return "text takes the typed text in double quotes";
        command->text = rest.substr(1, rest.size() - 2);
        return std::string();
    }
    if (is("suspend") || is("resume") || is("quit")) {
        command->op = is("suspend") ? KitScriptOp::Suspend
                    : is("resume")  ? KitScriptOp::Resume
                                    : KitScriptOp::Quit;
        if (arguments != 0)
            return word + " takes no arguments";
        return std::string();
    }
    return "unknown command '" + word + "'";
}

} // namespace

bool KitScriptParse(const std::string& text, const std::string& name,
                    std::vector<KitScriptCommand>* commands, std::string* error)
{
    commands->clear();
    size_t pos = 0;
    int32_t lineNumber = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a newline still counts; pos then lands past the end and stops the
        // loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;

        // The cut is made before the command is known, so neither a file name nor quoted text can
        // hold a '#'.
        size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.resize(hash);
        // Words are later passed on as C strings, which end at a NUL, so the rest of a word would
        // be ignored silently. A NUL inside a comment is already gone here.
        if (line.find('\0') != std::string::npos) {
            *error = name + ":" + std::to_string(lineNumber) + ": the line holds a NUL byte";
            return false;
        }
        std::vector<std::string> words = StrWords(line);
        if (words.empty())
            continue;

        // The text after the command word, blanks trimmed (shot's file name,
        // the expectation, the console command).
        size_t restStart = line.find(words[0]) + words[0].size();
        // Only the ends are trimmed: "shot  a b.png  # x" leaves "a b.png".
        while (restStart < line.size() && IsBlank(line[restStart]))
            ++restStart;
        size_t restEnd = line.size();
        while (restEnd > restStart && IsBlank(line[restEnd - 1]))
            --restEnd;
        std::string rest = line.substr(restStart, restEnd - restStart);

        KitScriptCommand command;
        command.line = lineNumber;
        std::string problem = ParseLine(words, rest, &command);
        if (!problem.empty()) {
            *error = name + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        commands->push_back(command);
    }
    return true;
}

bool KitScriptRead(const std::string& path, std::string* text, std::string* error)
{
    text->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = "cannot read script '" + path + "': " + strerror(errno);
        return false;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // The message is built before close, which may change errno. The partial text is dropped
        // so that a failed read leaves nothing to parse.
        if (got < 0) {
            *error = "cannot read script '" + path + "': " + strerror(errno);
            close(fd);
            text->clear();
            return false;
        }
        if (got == 0)
            break;
        // Tested before the append, so the text never grows past the limit; a script of exactly
        // that size is accepted.
        if (text->size() + size_t(got) > KIT_SCRIPT_MAX_BYTES) {
            *error = "script '" + path + "' is longer than " + std::to_string(KIT_SCRIPT_MAX_BYTES >> 20) + " MiB";
            close(fd);
            text->clear();
            return false;
        }
        text->append(buffer, size_t(got));
    }
    close(fd);
    return true;
}

bool KitScriptLoad(const std::string& path, std::vector<KitScriptCommand>* commands, std::string* error)
{
    // Cleared here as well, because a failed read returns before KitScriptParse could do it.
    commands->clear();
    std::string text;
    return KitScriptRead(path, &text, error) && KitScriptParse(text, path, commands, error);
}
