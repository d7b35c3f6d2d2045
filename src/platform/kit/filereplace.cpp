/*
 * Builds the new contents in a separate KitNewFile and puts it over the target only after every
 * step has succeeded. Begin resolves the target and opens a stream, FileReplaceWrite appends to
 * it, and FileReplaceCommit flushes, syncs, sets the mode, closes and commits. A failed write is
 * remembered in the object and makes the commit fail. Once arguments are accepted, failures and
 * commits release everything through FileReplaceAbandon. The call counters are global, shared by
 * all replacements.
 */
#include "kit/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "kit/path.h"

namespace {

uint32_t gFailAt = 0;
uint32_t gCalls = 0;

// Counts one system call; false when the test seam makes this one fail.
bool CallAllowed()
{
    ++gCalls;
    // Only the chosen call fails: with gFailAt 3, calls 1 and 2 pass, 3 fails and 4 passes again.
    return gFailAt == 0 || gCalls != gFailAt;
}

// Bad arguments return before the abandon, so status 4 leaves a replacement in progress as it was.
int Begin(KitFileReplace* replace, const std::string& host)
{
    if (!replace || host.empty())
        return 4;
    FileReplaceAbandon(replace);
    replace->failed = false;
    // A file reached through a symbolic link is replaced where it really lies,
    // so that the link stays a link.
    std::string target = host;
    // realpath fails when the file does not exist yet; the unresolved path then stays the target.
    if (char* resolved = realpath(host.c_str(), nullptr)) {
        target = resolved;
        free(resolved);
    }
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return 1;
    const size_t slash = target.rfind('/');
    // "a/b.dat" splits into "a" and "b.dat", "/b.dat" into "/" and "b.dat", and "b.dat" into "."
    // and itself.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    if (!CallAllowed())
        return 1;
    replace->dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int copy = -1;
    // The stream gets a duplicate descriptor because fclose closes the one it owns, while
    // replace->file must keep its own for the later commit.
    if (replace->dirFd < 0 || !replace->file.Create(replace->dirFd, name, std::string(), 0600) ||
        (copy = dup(replace->file.Fd())) < 0 || !(replace->handle = fdopen(copy, "wb"))) {
        // copy is still valid here only if fdopen failed, so no stream owns it and it must be
        // closed by hand.
        if (copy >= 0)
            close(copy);
        FileReplaceAbandon(replace);
        return 1;
    }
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

KitFileReplace::~KitFileReplace()
{
    FileReplaceAbandon(this);
}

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
        // A short write leaves the new file incomplete, so the flag blocks further writes and the
        // commit.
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
    // fflush must precede fsync, or the sync would miss bytes still in the stdio buffer. After a
    // failure the && chain skips the remaining steps without counting them.
    bool ok = CallAllowed() && fflush(replace->handle) == 0;
    ok = ok && CallAllowed() && fsync(fd) == 0;
    ok = ok && CallAllowed() && fchmod(fd, KitNewFileMode(replace->target)) == 0;
    // The close always happens; a failing close fails the commit.
    bool closed = fclose(replace->handle) == 0;
    replace->handle = nullptr;
    // The seam is asked only after the real close, so a simulated failure does not leak the
    // stream.
    ok = ok && CallAllowed() && closed;
    ok = ok && CallAllowed() && replace->file.Commit();
    FileReplaceAbandon(replace);
    return ok ? 0 : 1;
}

// May be called repeatedly or on an object never begun, since each released resource is marked as
// closed.
void FileReplaceAbandon(KitFileReplace* replace)
{
    if (!replace)
        return;
    if (replace->handle) {
        fclose(replace->handle);
        replace->handle = nullptr;
    }
    replace->file.Abandon();
    if (replace->dirFd >= 0) {
        close(replace->dirFd);
        replace->dirFd = -1;
    }
    replace->target.clear();
    replace->failed = false;
}

int FileReplaceWhole(const char* path, const void* data, uint32_t size)
{
    // Null data with size 0 is accepted and replaces the target with an empty file.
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

// Restarts the count. A successful FileReplaceWhole with data makes 7 calls: one in Begin, one
// write and five in the commit. With size 0 it makes 6.
void FileFailReplaceCall(uint32_t nth)
{
    gFailAt = nth;
    gCalls = 0;
}

uint32_t FileReplaceCallCount()
{
    return gCalls;
}
