/*
 * Judges from the text alone whether a directory and a name joined stay below a root, and builds
 * the joined form for messages. KitDataNameProblem walks both parts with one shared depth; the
 * file system is not consulted.
 */
#include "kit/dataname.h"

#include <cstring>

namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// Walks the components of text from *depth; false as soon as a ".." climbs
// above depth 0.
bool Walk(const char* text, long* depth)
{
    const char* component = text;
    for (const char* p = text;; ++p) {
        // The terminating zero falls through like a separator, so the last component is counted
        // too.
        if (*p && !IsSeparator(*p))
            continue;
        const size_t length = size_t(p - component);
        if (length == 2 && component[0] == '.' && component[1] == '.') {
            // Depth may return to 0 but not pass it: "MUSIC" with "../x.wav" runs 1, 0, 1, while
            // "../../x.wav" reaches -1 and stops.
            if (--*depth < 0)
                return false;
        } else if (length > 0 && !(length == 1 && component[0] == '.')) {
            ++*depth;
        }
        if (!*p)
            return true;
        component = p + 1;
    }
}

} // namespace

const char* KitDataNameProblem(const char* directory, const char* name)
{
    if (!directory)
        directory = "";
    if (!name)
        name = "";
    if (IsSeparator(name[0]))
        return "an absolute name";
    if (strchr(name, ':') || strchr(directory, ':'))
        return "a name with a drive";
    long depth = 0;
    if (!Walk(directory, &depth) || !Walk(name, &depth))
        return "a name that leads out of the data directory";
    return nullptr;
}

std::string KitDataFileName(const char* directory, const char* name)
{
    std::string text;
    if (directory && *directory)
        text = std::string(directory) + "/";
    text += name ? name : "";
    for (char& c : text)
        if (c == '\\')
            c = '/';
    return text;
}
