/*
 * Replaces a file by writing its new content to a temporary and putting that in place only once it
 * is complete. The order is begin, any number of writes, then commit, which runs FileReplaceReady
 * itself if the caller has not. KitFileReplace holds the directory descriptor, the temporary and a
 * stdio handle on it; FileReplaceAbandon releases them and serves failures, the end of a commit
 * and the destructor alike. The Whole functions run the full sequence for one block of data.
 */
#include "kit/filereplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kit/path.h"

namespace {

// Shared by all replacements, not kept per object. One replacement with a single non-empty write
// counts 7 calls: create, write, flush, sync, mode, close, commit. With gFailAt at 4 the sync is
// the one that fails.
uint32_t gFailAt = 0;
uint32_t gCalls = 0;

// Counts one system call; false when the test seam makes this one fail.
bool CallAllowed()
{
    ++gCalls;
    return gFailAt == 0 || gCalls != gFailAt;
}

// Starts the replacement of `name` in the open directory dirFd (taken over:
// closed on failure); target is its host path.
int BeginAt(KitFileReplace* replace, int dirFd, const std::string& name, const std::string& target, uint32_t flags)
{
    struct stat st;
    if (dirFd < 0 || name.empty() ||
        (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))) {
        // dirFd is not stored in replace yet, so it is closed by hand; after the assignment below
        // FileReplaceAbandon does it.
        if (dirFd >= 0)
            close(dirFd);
        return 1;
    }
    replace->dirFd = dirFd;
    // What a writer of this name killed half-way left goes first.
    KitRemoveStaleTemporaries(dirFd, name);
    int copy = -1;
    // The handle gets a duplicate descriptor, so that fclose in FileReplaceReady leaves the one
    // held by replace->file open. If fdopen fails, the duplicate belongs to nobody and is closed
    // here. Mode 0600 lasts until FileReplaceReady sets the final one.
    if (!CallAllowed() || !replace->file.Create(dirFd, name, std::string(), 0600) ||
        (copy = dup(replace->file.Fd())) < 0 || !(replace->handle = fdopen(copy, "wb"))) {
        if (copy >= 0)
            close(copy);
        FileReplaceAbandon(replace);
        return 1;
    }
    replace->name = name;
    replace->target = target;
    replace->flags = flags;
    return 0;
}

int Begin(KitFileReplace* replace, const std::string& host)
{
    if (!replace || host.empty())
        return 4;
    FileReplaceAbandon(replace);
    // The directories on the way are followed; the name itself is replaced as
    // it stands, whatever it is.
    const size_t slash = host.rfind('/');
    // "/a/b.sav" gives "/a" and "b.sav", "/b.sav" gives "/", and "b.sav" gives ".". A path ending
    // in a slash leaves an empty name, which BeginAt refuses with 1.
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    return BeginAt(replace, open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC), name, host, 0);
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

int FileReplaceBeginIn(KitFileReplace* replace, const char* directory, const char* name, uint32_t flags)
{
    if (!replace || !directory || !*directory || !name || !*name)
        return 4;
    FileReplaceAbandon(replace);
    const std::string base = KitHostPath(directory);
    std::string last;
    const int dirFd = KitOpenParentBelow(base, name, (flags & KIT_REPLACE_MAKE_DIRECTORIES) != 0, &last);
    if (dirFd < 0)
        return 1;
    std::string target = base;
    if (target.back() != '/')
        target += '/';
    return BeginAt(replace, dirFd, last, target + name, flags);
}

bool FileReplaceWrite(KitFileReplace* replace, const void* data, uint32_t size)
{
    // A failure sticks: later writes are refused and FileReplaceReady abandons the replacement, so
    // content with a gap is never committed. After FileReplaceReady the handle is null and writes
    // fail too.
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

int FileReplaceReady(KitFileReplace* replace)
{
    if (!replace || !replace->handle)
        return 1;
    if (replace->failed) {
        FileReplaceAbandon(replace);
        return 1;
    }
    int fd = fileno(replace->handle);
    // The order matters: fsync covers only what fflush has handed to the system, and fchmod needs
    // fd, which fclose ends. After a failure the remaining steps are skipped and not counted.
    bool ok = CallAllowed() && fflush(replace->handle) == 0;
    ok = ok && CallAllowed() && fsync(fd) == 0;
    ok = ok && CallAllowed() && fchmod(fd, KitNewFileMode(replace->dirFd, replace->name)) == 0;
    // The close always happens; a failing close fails the commit.
    bool closed = fclose(replace->handle) == 0;
    replace->handle = nullptr;
    ok = ok && CallAllowed() && closed;
    if (!ok) {
        FileReplaceAbandon(replace);
        return 1;
    }
    replace->ready = true;
    return 0;
}

int FileReplaceCommit(KitFileReplace* replace)
{
    // Without the ready check a second FileReplaceReady would find no handle and report failure.
    if (!replace || (!replace->ready && FileReplaceReady(replace) != 0))
        return 1;
    const bool replacing = (replace->flags & KIT_REPLACE_NEW_ONLY) == 0;
    int status = 0;
    if (!CallAllowed())
        status = 1;
    else if (!replace->file.Commit(replacing))
        status = !replacing && errno == EEXIST ? 9 : 1;
    // Runs after success too, closing dirFd and resetting the fields so that the object can begin
    // again. The status is settled before, while errno is still that of the commit.
    FileReplaceAbandon(replace);
    return status;
}

// Can be called in any state, since each handle is tested and then reset. dirFd is closed after
// the temporary is dropped, because that was created in it.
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
    replace->name.clear();
    replace->target.clear();
    replace->flags = 0;
    replace->ready = false;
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

int FileReplaceWholeIn(const char* directory, const char* name, const void* data, uint32_t size, uint32_t flags)
{
    if (!data && size)
        return 4;
    KitFileReplace replace;
    int status = FileReplaceBeginIn(&replace, directory, name, flags);
    return status != 0 ? status : Whole(&replace, data, size);
}

// Returns how many were removed; 0 also stands for a directory that cannot be opened.
int FileRemoveTemporariesIn(const char* directory, const char* name)
{
    if (!directory || !*directory)
        return 0;
    const std::string base = KitHostPath(directory);
    const int dirFd = KitOpenDirectoryBelow(base, name ? name : "", false);
    if (dirFd < 0)
        return 0;
    const int removed = KitRemoveStaleTemporaries(dirFd, std::string());
    close(dirFd);
    return removed;
}

// Restarts the count, so nth is 1 for the next call; 0 lets every call through. A run with 0
// followed by FileReplaceCallCount tells how many calls there are to fail in turn.
void FileFailReplaceCall(uint32_t nth)
{
    gFailAt = nth;
    gCalls = 0;
}

uint32_t FileReplaceCallCount()
{
    return gCalls;
}
