#include "qecore/qegamefiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

std::string WithSlash(std::string directory)
{
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory;
}

bool IsFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

std::string QeGameFilesDirectory(const std::string& dataDirectory)
{
    std::string data = WithSlash(dataDirectory);
    // Writable means both that we may write and that the directory is not marked
    // read-only: the superuser passes access() on any directory, and must not
    // write into an installed game whose files were made read-only.
    struct stat info;
    if (access(data.c_str(), W_OK) == 0 && stat(data.c_str(), &info) == 0 && (info.st_mode & 0222) != 0)
        return data;
    // The XDG rule: a relative XDG_DATA_HOME is ignored.
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/')
        return WithSlash(xdg) + "korvane2/";
    const char* home = getenv("HOME");
    return WithSlash(home && home[0] ? home : "") + ".local/share/korvane2/";
}

std::string QeGameFileToRead(const std::string& dataDirectory, const char* name)
{
    std::string own = QeGameFilesDirectory(dataDirectory) + name;
    if (IsFile(own))
        return own;
    return WithSlash(dataDirectory) + name;
}

bool QeMakeDirectories(const std::string& directory)
{
    if (directory.empty())
        return false;
    struct stat info;
    for (size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
        std::string part = directory.substr(0, at);
        if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos || at + 1 >= directory.size())
            break;
    }
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
