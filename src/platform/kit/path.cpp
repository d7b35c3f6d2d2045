/*
 * Turns program names, with either slash and in any letter case, into host paths, and opens
 * directories below a base. KitHostPath works on strings: it starts relative names at
 * g_appDirectory and matches one component at a time. KitOpenDirectoryBelow and KitOpenParentBelow
 * instead walk through directory descriptors in OpenParts, which refuses links and ".." below the
 * base. KitSetAppDirectory has to run before relative names are resolved if they are to start at
 * that directory.
 */
#include "kit/path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "kit/refusal.h"
#include "kit/text.h"

namespace {

// Either empty or ending in '/'. KitDataRelativeName relies on the slash: with "/app/" set,
// "/apple/x" does not count as being inside.
std::string g_appDirectory;

bool Exists(const std::string& path)
{
    // lstat, so a link whose target is gone still exists as a name.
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
    // The exact spelling wins, and the directory is scanned only when it is absent.
    if (component == "." || component == ".." || Exists(exact)) {
        prefix = exact;
        return;
    }
    DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
    if (dir) {
        while (dirent* entry = readdir(dir)) {
            // When several entries differ only in case, the first one readdir returns is taken.
            // With no match the component stays as written, so a path to a file yet to be created
            // still comes out.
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

// The components of a relative name, without empty ones and ".".
std::vector<std::string> Components(const std::string& relative)
{
    std::vector<std::string> parts;
    size_t pos = 0;
    // Both separators split, so "a//b\.\c" gives a, b, c. A ".." is kept here for the callers to
    // refuse.
    while (pos <= relative.size()) {
        size_t end = relative.find_first_of("/\\", pos);
        if (end == std::string::npos)
            end = relative.size();
        std::string part = relative.substr(pos, end - pos);
        if (!part.empty() && part != ".")
            parts.push_back(part);
        pos = end + 1;
    }
    return parts;
}

// Tells that the walk below base met a link, or something that is not a
// directory, at walked.
void TellRefused(const std::string& base, const std::string& walked, bool link)
{
    std::string host = base;
    if (!host.empty() && host.back() != '/')
        host += '/';
    KitRefuseFile(KitDataRelativeName(host + walked).c_str(),
                  link ? "a symbolic link, which is not followed here" : "not a directory");
}

// Opens base and then each of the first `count` parts below it (see
// KitOpenDirectoryBelow).
int OpenParts(const std::string& base, const std::vector<std::string>& parts, size_t count, bool create)
{
    // The base is opened without O_NOFOLLOW, so it may itself be reached through a link; only the
    // parts below it are held to the stricter rule.
    int fd = open(base.empty() ? "." : base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string walked;
    for (size_t i = 0; i < count && fd >= 0; ++i) {
        // Following ".." could climb out of base.
        if (parts[i] == "..") {
            close(fd);
            errno = EINVAL;
            return -1;
        }
        const std::string entry = KitEntryName(fd, parts[i]);
        walked += (walked.empty() ? "" : "/") + entry;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int next = openat(fd, entry.c_str(), flags);
        // EEXIST means that something took the name after the first attempt. The second openat
        // applies the same flags, so a link or plain file put there is still refused.
        if (next < 0 && errno == ENOENT && create && (mkdirat(fd, entry.c_str(), 0777) == 0 || errno == EEXIST))
            next = openat(fd, entry.c_str(), flags);
        if (next < 0) {
            // O_NOFOLLOW on a link gives ELOOP, O_DIRECTORY on anything else ENOTDIR.
            const int error = errno;
            struct stat st;
            // The entry's own type, rather than the error from openat, decides between the two
            // messages and the errno reported.
            if (fstatat(fd, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (error == ELOOP || error == ENOTDIR)) {
                TellRefused(base, walked, S_ISLNK(st.st_mode));
                errno = S_ISLNK(st.st_mode) ? ELOOP : ENOTDIR;
            } else {
                errno = error;
            }
            close(fd);
            return -1;
        }
        // The parent is closed only after the child has been opened relative to it, so the walk
        // does not resolve earlier components again.
        close(fd);
        fd = next;
    }
    return fd;
}

} // namespace

// Returns the spelling found in the directory, or name unchanged when nothing matches, so the
// result can also be used to create an entry.
std::string KitEntryName(int dirFd, const std::string& name)
{
    struct stat st;
    if (name.empty() || fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return name;
    std::string found = name;
    const int copy = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            close(copy);
        return found;
    }
    while (dirent* entry = readdir(dir)) {
        if (StrEqual(entry->d_name, name.c_str(), true)) {
            found = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return found;
}

// The caller owns the returned descriptor. A relative name without components, such as "" or ".",
// opens base itself.
int KitOpenDirectoryBelow(const std::string& base, const std::string& relative, bool create)
{
    const std::vector<std::string> parts = Components(relative);
    return OpenParts(base, parts, parts.size(), create);
}

int KitOpenParentBelow(const std::string& base, const std::string& relative, bool create, std::string* name)
{
    const std::vector<std::string> parts = Components(relative);
    // OpenParts does not see the last component, so a final ".." has to be refused here.
    if (parts.empty() || parts.back() == "..") {
        errno = EINVAL;
        return -1;
    }
    // For "a/b/c.txt" this opens a, then b, and leaves c.txt to the caller: the last component is
    // neither opened nor checked, and may be missing or a link.
    const int fd = OpenParts(base, parts, parts.size() - 1, create);
    if (fd >= 0 && name)
        *name = KitEntryName(fd, parts.back());
    return fd;
}

std::string KitDataRelativeName(const std::string& host)
{
    const std::string& base = g_appDirectory;
    // With "/app/" set, "/app/maps/a.txt" becomes "maps/a.txt". The base alone is returned whole,
    // since cutting it would leave an empty name.
    if (!base.empty() && host.size() > base.size() && host.compare(0, base.size(), base) == 0)
        return host.substr(base.size());
    return host;
}

void KitSetAppDirectory(const char* directory)
{
    // Cleared first because KitHostPath puts the current value before relative names; otherwise a
    // second relative directory would land below the first.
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

std::wstring KitWiden(const char* text)
{
    std::wstring out;
    // The cast to unsigned char keeps bytes from 0x80 up positive where char is signed: 0xE9
    // becomes 0x00E9. KitNarrow turns it back into the same byte.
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

    // The loop drops empty components and with them a final slash, so it is remembered here and
    // put back. With "/app/" set and "data/maps" on disk, "Data\Maps\" becomes "/app/data/maps/".
    bool trailing = name.back() == '/';
    while (pos < name.size()) {
        size_t end = name.find('/', pos);
        if (end == std::string::npos)
            end = name.size();
        if (end > pos)
            AppendComponent(result, name.substr(pos, end - pos));
        pos = end + 1;
    }
    if (trailing && !result.empty() && result.back() != '/')
        result += '/';
    return result;
}
