#include "kit/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "kit/path.h"

namespace {

uint32_t gFailAt = 0;
uint32_t gCalls = 0;

// Counts one system call; false when the test seam makes this one fail.
bool CallAllowed()
{
    ++gCalls;
    return gFailAt == 0 || gCalls != gFailAt;
}

// The permissions of the file being replaced, or the usual ones for a new file.
mode_t ReplacedMode(const std::string& target)
{
    struct stat st;
    if (stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

int Begin(KitFileReplace* replace, const std::string& host)
{
    if (!replace || host.empty())
        return 4;
    FileReplaceAbandon(replace);
    replace->failed = false;
    // A file reached through a symbolic link is replaced where it really lies,
    // so that the link stays a link.
    std::string target = host;
    if (char* resolved = realpath(host.c_str(), nullptr)) {
        target = resolved;
        free(resolved);
    }
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return 1;
    if (!CallAllowed())
        return 1;
    std::vector<char> pattern(target.begin(), target.end());
    static const char suffix[] = ".new-XXXXXX";
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return 1;
    replace->handle = fdopen(fd, "wb");
    if (!replace->handle) {
        close(fd);
        unlink(pattern.data());
        return 1;
    }
    replace->temporary = pattern.data();
    replace->target = target;
    return 0;
}

int Whole(KitFileReplace* replace, const void* data, uint32_t size)
{
    if (!replace->handle)
        return 1;
    if (!FileReplaceWrite(replace, data, size)) {
        FileReplaceAbandon(replace);
        return 1;
    }
    return FileReplaceCommit(replace);
}

} // namespace

int FileReplaceBegin(KitFileReplace* replace, const char* path)
{
    return Begin(replace, path ? KitHostPath(path) : std::string());
}

int FileReplaceBegin(KitFileReplace* replace, const wchar_t* path)
{
    return Begin(replace, path ? KitHostPath(path) : std::string());
}

bool FileReplaceWrite(KitFileReplace* replace, const void* data, uint32_t size)
{
    if (!replace || !replace->handle || replace->failed)
        return false;
    if (size == 0)
        return true;
    if (!data || !CallAllowed() || fwrite(data, 1, size, replace->handle) != size) {
        replace->failed = true;
        return false;
    }
    return true;
}

int FileReplaceCommit(KitFileReplace* replace)
{
    if (!replace || !replace->handle)
        return 1;
    if (replace->failed) {
        FileReplaceAbandon(replace);
        return 1;
    }
    int fd = fileno(replace->handle);
    bool ok = CallAllowed() && fflush(replace->handle) == 0;
    ok = ok && CallAllowed() && fsync(fd) == 0;
    ok = ok && CallAllowed() && fchmod(fd, ReplacedMode(replace->target)) == 0;
    // The close always happens; a failing close fails the commit.
    bool closed = fclose(replace->handle) == 0;
    replace->handle = nullptr;
    ok = ok && CallAllowed() && closed;
    ok = ok && CallAllowed() && rename(replace->temporary.c_str(), replace->target.c_str()) == 0;
    if (!ok)
        unlink(replace->temporary.c_str());
    replace->temporary.clear();
    replace->target.clear();
    replace->failed = false;
    return ok ? 0 : 1;
}

void FileReplaceAbandon(KitFileReplace* replace)
{
    if (!replace)
        return;
    if (replace->handle) {
        fclose(replace->handle);
        replace->handle = nullptr;
    }
    if (!replace->temporary.empty())
        unlink(replace->temporary.c_str());
    replace->temporary.clear();
    replace->target.clear();
    replace->failed = false;
}

int FileReplaceWhole(const char* path, const void* data, uint32_t size)
{
    if (!path || (!data && size))
        return 4;
    KitFileReplace replace;
    int status = FileReplaceBegin(&replace, path);
    return status != 0 ? status : Whole(&replace, data, size);
}

int FileReplaceWhole(const wchar_t* path, const void* data, uint32_t size)
{
    if (!path || (!data && size))
        return 4;
    KitFileReplace replace;
    int status = FileReplaceBegin(&replace, path);
    return status != 0 ? status : Whole(&replace, data, size);
}

void FileFailReplaceCall(uint32_t nth)
{
    gFailAt = nth;
    gCalls = 0;
}

uint32_t FileReplaceCallCount()
{
    return gCalls;
}
