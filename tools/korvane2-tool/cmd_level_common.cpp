// Pieces shared by the level commands (level_tool.h).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/text.h"
#include "level_tool.h"

namespace {

// The last component of a host path: the name the game would load the level under.
std::string BaseName(const std::string& path)
{
    // levels/a.krv gives a.krv, and a name without a slash is returned whole.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The level is touched only in the last step, after the file has been read, measured, parsed and
// found usable. Each refusal before that prints its own message, so the caller has only to return
// a status.
bool ToolLoadLevel(const ToolArgs& args, const std::string& path, CLevel* level)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ToolReadFile(path, &bytes, &error)) {
        ToolFail(args, error);
        return false;
    }
    // The length is cast to 32 bits below; without this test 4294967300 bytes would be taken for
    // 4.
    if (bytes.size() > UINT32_MAX) {
        ToolFail(args, path + ": too large for a level file");
        return false;
    }
    LevelFileData parsed;
    if (!LevelFileParse(bytes.data(), uint32_t(bytes.size()), &parsed, nullptr)) {
        ToolFail(args, path + ": not a level file (it does not start with KRVL)");
        return false;
    }
    std::string why = LevelUnusableReason(parsed);
    if (!why.empty()) {
        ToolFail(args, path + ": unusable level: " + why);
        return false;
    }
    return level->LoadMemory(bytes.data(), uint32_t(bytes.size()), ToolWiden(BaseName(path)).c_str());
}

bool ToolParseFloat(const ToolArgs& args, const std::string& text, const char* what, float* value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    double parsed = strtod(start, &end);
    // Narrowed before the test so that 1e39, finite as a double but infinite as a float, is
    // refused. Text left over, as in 1.5x, is refused too, and on failure *value is not changed.
    float narrowed = float(parsed);
    if (text.empty() || end == start || *end != '\0' || !std::isfinite(narrowed)) {
        ToolFail(args, "\"" + text + "\" is not a number (" + what + ")");
        return false;
    }
    *value = narrowed;
    return true;
}

// Accepts low and high themselves. The sign is taken off first and the digits are read as a
// magnitude of at most 18 nines, so negating it cannot overflow; -5 is read as 5 and then negated.
bool ToolParseInteger(const ToolArgs& args, const std::string& text, const char* what, int64_t low, int64_t high,
                      int64_t* value)
{
    bool negative = !text.empty() && text[0] == '-';
    int64_t magnitude = 0;
    bool ok = StrToWholeNumber(text.c_str() + (negative ? 1 : 0), 0, INT64_C(999999999999999999), &magnitude);
    int64_t number = negative ? -magnitude : magnitude;
    if (!ok || number < low || number > high) {
        ToolFail(args, "\"" + text + "\" is not a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high) + " (" + what + ")");
        return false;
    }
    *value = number;
    return true;
}

std::string ToolFloatText(float value)
{
    char text[32];
    // Nine significant digits are enough to read back the same float. 0.5 stays 0.5, while 0.1
    // shows as 0.100000001.
    snprintf(text, sizeof text, "%.9g", double(value));
    return text;
}
