/*
 * Chooses the directory that holds the game's own files, finds a file to read there and creates
 * directories. A writable data directory is used itself; otherwise the choice falls on a place
 * under the user's data home, usually with a subdirectory named after the data directory's
 * canonical path. Choosing creates nothing, so a chosen directory may not exist until
 * KitMakeDirectories has run. An empty result means there is nowhere to write, and reading then
 * falls back to the data directory.
 */
#include "kit/gamefiles.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "kit/cmdline.h"

namespace {

constexpr size_t kMaxNameBytes = 32;

std::string WithSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

std::string WithoutSlash(std::string directory)
{
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

// The absolute, link-free form of a directory without a trailing '/'; the
// directory as given (without its slash) when it cannot be resolved.
std::string Canonical(const std::string& directory)
{
    char resolved[PATH_MAX];
    if (!directory.empty() && realpath(directory.c_str(), resolved))
        return resolved;
    return WithoutSlash(directory);
}

// Refuses an unset or relative home and the root directory, also when written with several
// slashes.
bool UsableHome(const char* home)
{
    return home && home[0] == '/' && WithoutSlash(home) != "/";
}

// The home directory: $HOME, else the user database's; empty when neither is
// usable.
std::string HomeDirectory()
{
    const char* home = getenv("HOME");
    if (UsableHome(home))
        return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry;
    passwd* found = nullptr;
    // ERANGE means the buffer was too small for the entry, so it doubles until it reaches 1 MiB.
    // The strings in entry point into buffer, and returning a std::string copies the path out
    // before buffer is destroyed.
    while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE && buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (found && UsableHome(found->pw_dir))
        return found->pw_dir;
    return std::string();
}

// Says once that the game has nowhere to keep its files.
void TellNowhere()
{
    static bool told = false;
    if (told)
        return;
    told = true;
    fprintf(stderr, "korvane2: nowhere to keep saved games and options (no XDG_DATA_HOME, no HOME and no home "
                    "directory for this user): playing without saving\n");
}

} // namespace

std::string KitGameFilesName(const std::string& canonicalDirectory)
{
    const std::string path = WithoutSlash(canonicalDirectory);
    const size_t slash = path.rfind('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string name;
    for (char c : base) {
        if (name.size() == kMaxNameBytes)
            break;
        // A leading dot becomes '_', so the name is neither hidden nor "..". "My Game.v2" gives
        // "My_Game.v2"; a multi-byte character gives one '_' per byte.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && !name.empty());
        name += plain ? c : '_';
    }
    // The base is empty for the root directory, for instance.
    if (name.empty())
        name = "game";
    // The hash covers the whole path, so /a/game and /b/game share a readable part but differ in
    // the digits. Changing it would give existing games a new directory and leave their saved
    // files behind.
    uint32_t hash = 2166136261u;
    for (char c : path) {
        hash ^= uint8_t(c);
        hash *= 16777619u;
    }
    char digits[16];
    snprintf(digits, sizeof digits, "-%08x", unsigned(hash));
    return name + digits;
}

std::string KitGameFilesDirectoryFor(const std::string& dataDirectory, const std::string& executableDirectory)
{
    const std::string data = WithSlash(dataDirectory);
    // Writable means both that we may write and that the directory is not marked
    // read-only: the superuser passes access() on any directory, and must not
    // write into an installed game whose files were made read-only.
    struct stat info;
    if (access(data.c_str(), W_OK) == 0 && stat(data.c_str(), &info) == 0 && (info.st_mode & 0222) != 0)
        return data;
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    std::string share;
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        share = WithSlash(xdg);
    } else {
        const std::string home = HomeDirectory();
        if (home.empty()) {
            TellNowhere();
            return std::string();
        }
        share = WithSlash(home) + ".local/share/";
    }
    const std::string own = share + "korvane2/";
    const std::string canonical = Canonical(data);
    // Both sides are made canonical because the right one contains ".." and either may pass
    // through links. With the program in /usr/bin, data in /usr/share/korvane2 gets the directory
    // without a name of its own.
    if (!executableDirectory.empty() && canonical == Canonical(WithSlash(executableDirectory) + "../share/korvane2"))
        return own;
    return own + KitGameFilesName(canonical) + "/";
}

std::string KitGameFilesDirectory(const std::string& dataDirectory)
{
    return KitGameFilesDirectoryFor(dataDirectory, KitExecutableDirectory(nullptr));
}

std::string KitGameFileToRead(const std::string& dataDirectory, const char* name)
{
    const std::string directory = KitGameFilesDirectory(dataDirectory);
    struct stat info;
    // lstat does not follow a link in the last place, so a link or directory of that name counts
    // as absent.
    if (!directory.empty() && lstat((directory + name).c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return directory + name;
    return WithSlash(dataDirectory) + name;
}

bool KitMakeDirectories(const std::string& directory)
{
    if (directory.empty())
        return false;
    struct stat info;
    // The search starts at 1 to skip the root's slash. "/a/b/" makes "/a", then "/a/b", and stops
    // at the trailing slash.
    for (size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
        std::string part = directory.substr(0, at);
        // EEXIST is accepted because another process may make the directory between the two calls.
        if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos || at + 1 >= directory.size())
            break;
    }
    // The loop also passes over an existing plain file, so the final check is what ensures a
    // directory.
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
