/*
 * Reads small files whole and creates directory chains with plain POSIX calls, reporting failure
 * as false.
 */
#include "kit/host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool KitReadSmallFile(const std::string& path, size_t maxBytes, std::string* bytes)
{
    bytes->clear();
    // Non-blocking, so that a FIFO planted under the name is not waited on.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info;
    // Checked on the open descriptor, so type and size belong to the very file being read, even if
    // the name is replaced meanwhile.
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && uint64_t(info.st_size) <= maxBytes;
    if (ok) {
        bytes->resize(size_t(info.st_size));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            ssize_t got = read(fd, &(*bytes)[done], bytes->size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            // A read of 0 means the file shrank after fstat; that fails too.
            ok = got > 0;
            if (ok)
                done += size_t(got);
        }
    }
    close(fd);
    if (!ok)
        bytes->clear();
    return ok;
}

bool KitMakeDirectories(const std::string& directory, unsigned mode)
{
    if (directory.empty())
        return false;
    struct stat info;
    // Searching from 1 skips a root slash: /a/b/ tries /a, then /a/b, and stops.
    for (size_t at = directory.find('/', 1);; at = directory.find('/', at + 1)) {
        std::string part = directory.substr(0, at);
        // EEXIST is tolerated because another process may create the directory between stat and
        // mkdir.
        if (stat(part.c_str(), &info) != 0 && mkdir(part.c_str(), mode_t(mode)) != 0 && errno != EEXIST)
            return false;
        if (at == std::string::npos || at + 1 >= directory.size())
            break;
    }
    return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
