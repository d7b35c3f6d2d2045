/*
 * Creates a file that has no name yet, or only a temporary one, and gives it its final name at
 * commit with one link or rename. Create records which kind it got in anonymous_ and temporary_;
 * Commit picks its system calls from those, via_ and replace, then finishes through Abandon, which
 * closes the descriptor and unlinks whatever temporary_ still names. Names are resolved against
 * the caller's directory descriptor, which is kept but not closed here.
 */
#include "kit/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

// A name for a temporary file beside name: name.new-XXXXXXXX, different on every call.
std::string TemporaryName(const std::string& name)
{
    static uint32_t counter = 0;
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The counter changes the result even when two calls read the same clock value. Another
    // process may still arrive at the same name, so callers depend on O_EXCL or linkat reporting
    // EEXIST.
    uint32_t mix = uint32_t(getpid()) * 2654435761u ^ uint32_t(now.tv_nsec) ^ (++counter * 40503u);
    char suffix[16];
    snprintf(suffix, sizeof suffix, ".new-%08x", unsigned(mix));
    return name + suffix;
}

// These two must agree with the format string in TemporaryName, or leftovers would no longer be
// recognised.
constexpr char kTemporaryMark[] = ".new-";
constexpr size_t kTemporaryDigits = 8;

} // namespace

bool KitIsTemporaryName(const std::string& entry, const std::string& name)
{
    const size_t mark = sizeof kTemporaryMark - 1;
    // The mark and digits take 13 characters, so "a.new-0012abcd", with 14, is the shortest form
    // accepted and gives base 1.
    if (entry.size() <= mark + kTemporaryDigits)
        return false;
    const size_t base = entry.size() - mark - kTemporaryDigits;
    if (entry.compare(base, mark, kTemporaryMark) != 0)
        return false;
    for (size_t i = base + mark; i < entry.size(); ++i)
        if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f')))
            return false;
    return name.empty() || (base == name.size() && entry.compare(0, base, name) == 0);
}

int KitRemoveStaleTemporaries(int dirFd, const std::string& name)
{
    // Opening "." again gives the scan its own read position, and closedir then closes this copy
    // instead of the caller's dirFd.
    const int copy = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0)
            close(copy);
        return 0;
    }
    int removed = 0;
    int error = errno;
    while (dirent* entry = readdir(dir)) {
        // unlinkat without AT_REMOVEDIR leaves a directory of that name alone.
        if (KitIsTemporaryName(entry->d_name, name) && unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    closedir(dir);
    errno = error;
    return removed;
}

bool KitNewFile::Create(int dirFd, const std::string& name, const std::string& via, mode_t mode)
{
    Abandon();
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a dangling link count as an existing entry too.
    if (!via.empty() && fstatat(dirFd, via.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return false;
    }
    dirFd_ = dirFd;
    name_ = name;
    via_ = via;
    fd_ = openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    anonymous_ = fd_ >= 0;
    if (anonymous_)
        return true;
    // No anonymous files here: a named one, exclusively created.
    if (!via.empty()) {
        fd_ = openat(dirFd, via.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0)
            temporary_ = via;
        return fd_ >= 0;
    }
    // Only a name clash is worth another attempt; any other error ends the loop with its errno
    // intact.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        std::string candidate = TemporaryName(name);
        fd_ = openat(dirFd, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd_ >= 0)
            temporary_ = candidate;
        else if (errno != EEXIST)
            break;
    }
    return fd_ >= 0;
}

bool KitNewFile::LinkAs(const std::string& linkName)
{
    char proc[64];
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd_);
    // AT_SYMLINK_FOLLOW is needed because the /proc entry is itself a link to the open file.
    // linkat does not replace an existing name, which gives Commit its EEXIST.
    if (linkat(AT_FDCWD, proc, dirFd_, linkName.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != ENOENT)
        return false;
    // Without /proc an anonymous file can still be linked by a privileged process.
    return linkat(fd_, "", dirFd_, linkName.c_str(), AT_EMPTY_PATH) == 0;
}

bool KitNewFile::Commit(bool replace)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    bool ok;
    // After this link the file has two names; temporary_ stays set so that Abandon removes the
    // extra one.
    if (!anonymous_ && !replace) {
        // A second name for the temporary file only where the name is free.
        ok = linkat(dirFd_, temporary_.c_str(), dirFd_, name_.c_str(), 0) == 0;
    } else if (!anonymous_) {
        ok = renameat(dirFd_, temporary_.c_str(), dirFd_, name_.c_str()) == 0;
        if (ok)
            temporary_.clear();
    } else if (!replace) {
        ok = LinkAs(name_);
    } else if (!via_.empty()) {
        ok = LinkAs(via_);
        if (ok && renameat(dirFd_, via_.c_str(), dirFd_, name_.c_str()) != 0) {
            int error = errno;
            unlinkat(dirFd_, via_.c_str(), 0);
            errno = error;
            ok = false;
        }
    } else {
        // Straight under the name when it is free, else beside it and renamed over.
        ok = LinkAs(name_);
        // A clash on the name beside sets EEXIST again and the loop tries another; any other
        // LinkAs error fails the loop condition.
        for (int attempt = 0; !ok && errno == EEXIST && attempt < 100; ++attempt) {
            std::string beside = TemporaryName(name_);
            if (!LinkAs(beside))
                continue;
            ok = renameat(dirFd_, beside.c_str(), dirFd_, name_.c_str()) == 0;
            if (!ok) {
                int error = errno;
                unlinkat(dirFd_, beside.c_str(), 0);
                errno = error;
                break;
            }
        }
    }
    int error = errno;
    Abandon();
    errno = error;
    return ok;
}

void KitNewFile::Abandon()
{
    // Saved so that cleaning up after a failure does not hide its cause from the caller.
    int error = errno;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        unlinkat(dirFd_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    errno = error;
}

mode_t KitNewFileMode(int dirFd, const std::string& name)
{
    struct stat st;
    if (fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    // The umask can be read only by setting it, hence the second call to restore it. A umask of
    // 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
