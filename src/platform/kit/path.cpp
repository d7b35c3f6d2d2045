/*
 * Resolves names from left to right: KitHostPath picks the starting prefix and splits the name,
 * and AppendComponent looks up each part in the prefix resolved so far. The application directory
 * goes through the same walk when it is set, and later relative names start from it.
 */
#include "kit/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "kit/text.h"

namespace {

// Either empty or a host path ending in '/'.
std::string g_appDirectory;

bool Exists(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Appends one component to prefix, taking the case-insensitive match when the
// component does not exist as written.
void AppendComponent(std::string& prefix, const std::string& component)
{
    std::string exact = prefix;
    if (!exact.empty() && exact.back() != '/')
        exact += '/';
    exact += component;
    if (component == "." || component == ".." || Exists(exact)) {
        prefix = exact;
        return;
    }
    // An empty prefix means the working directory. If the directory cannot be opened, the
    // component stays as written.
    DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
    if (dir) {
        while (dirent* entry = readdir(dir)) {
            if (StrEqual(entry->d_name, component.c_str(), true)) {
                exact.resize(exact.size() - component.size());
                exact += entry->d_name;
                break;
            }
        }
        closedir(dir);
    }
    prefix = exact;
}

} // namespace

void KitSetAppDirectory(const char* directory)
{
    // Cleared before the call below, since KitHostPath would otherwise resolve a relative
    // directory under the old one.
    g_appDirectory.clear();
    if (directory && *directory) {
        g_appDirectory = KitHostPath(directory);
        if (g_appDirectory.back() != '/')
            g_appDirectory += '/';
    }
}

const std::string& KitGetAppDirectory()
{
    return g_appDirectory;
}

std::string KitNarrow(const wchar_t* text)
{
    std::string out;
    if (text)
        for (; *text; ++text)
            out += char((unsigned char)(*text & 0xFF));
    return out;
}

// The cast to unsigned char keeps high bytes from being sign-extended: 0xE9 becomes character
// 0xE9.
std::wstring KitWiden(const char* text)
{
    std::wstring out;
    if (text)
        for (; *text; ++text)
            out += wchar_t((unsigned char)*text);
    return out;
}

std::string KitHostPath(const wchar_t* path)
{
    std::string narrow = KitNarrow(path);
    return KitHostPath(narrow.c_str());
}

std::string KitHostPath(const char* path)
{
    if (!path || !*path)
        return std::string();

    std::string name(path);
    for (char& c : name)
        if (c == '\\')
            c = '/';

    std::string result;
    size_t pos = 0;
    if (name[0] == '/') {
        result = "/";
        pos = 1;
    } else if (!g_appDirectory.empty()) {
        result = g_appDirectory;
    }

    // Noted before the walk, which drops the empty part after a final slash; it is added back at
    // the end.
    bool trailing = name.back() == '/';
    while (pos < name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string::npos)
            end = name.size();
        // In "a//b" the second pass has pos and end both 2, so nothing is appended.
        if (end > pos)
            AppendComponent(result, name.substr(pos, end - pos));
        pos = end + 1;
    }
    if (trailing && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}
