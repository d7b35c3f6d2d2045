/*
 * Opens, reads, writes and lists files by game name, on top of stdio and POSIX directory streams.
 * The opens translate the name to a host path and meet in OpenAt, which gets a descriptor from
 * FileOpenRegular and wraps it in a FILE; opens of existing files then run PackageProbe. KitFile
 * carries the state between calls, above all lastAccess, which lets reads and writes alternate on
 * one handle. A listing keeps its stream and pattern in KitFileFind, and one that was started must
 * be ended with FileFindClose.
 */
#include "kit/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "epk/package.h"
#include "kit/path.h"
#include "kit/refusal.h"

namespace {

// Why an entry of this kind is not opened as a file.
const char* RefusalFor(mode_t mode)
{
    if (S_ISDIR(mode))
        return "not a regular file (a directory)";
    if (S_ISFIFO(mode))
        return "not a regular file (a FIFO)";
    if (S_ISCHR(mode))
        return "not a regular file (a character device)";
    if (S_ISBLK(mode))
        return "not a regular file (a block device)";
    if (S_ISSOCK(mode))
        return "not a regular file (a socket)";
    if (S_ISLNK(mode))
        return "a symbolic link, which is not followed here";
    return "not a regular file";
}

// The C library mode for a FileOpen mode and its open(2) flags.
int HostFlags(int mode)
{
    return mode == KIT_FILE_WRITE || mode == KIT_FILE_READWRITE ? O_RDWR : O_RDONLY;
}

// Picks an fdopen mode that agrees with the flags of the descriptor. fdopen never truncates, so
// "wb" and "w+b" do not shorten the file; O_TRUNC in the open does. FileCreate's O_RDWR with
// O_TRUNC gives "w+b", a FileOpen for writing gives "r+b".
const char* StdioMode(int flags)
{
    const int access = flags & O_ACCMODE;
    if (flags & O_APPEND)
        return access == O_RDWR ? "a+b" : "ab";
    if (access == O_RDONLY)
        return "rb";
    if (access == O_WRONLY)
        return "wb";
    return (flags & O_TRUNC) ? "w+b" : "r+b";
}

// Opens name (below dirFd) through the one open and wraps the descriptor; host
// is its host path, under which a refusal is told.
int OpenAt(KitFile* file, int dirFd, const std::string& name, int flags, int mode, const std::string& host)
{
    // Closing first lets a KitFile be reused without leaking its old handle, and leaves it closed
    // on each failure below.
    FileClose(file);
    file->refusal = nullptr;
    if (name.empty())
        return 1;
    const int fd = FileOpenRegular(dirFd, name.c_str(), flags, host.c_str(), &file->refusal);
    if (fd < 0)
        return 1;
    file->handle = fdopen(fd, StdioMode(flags));
    if (!file->handle) {
        close(fd);
        return 1;
    }
    file->mode = mode;
    file->lastAccess = 0;
    file->hostPath = host;
    return 0;
}

int OpenExisting(KitFile* file, const std::string& host, int mode)
{
    // Every mode opens an existing file only; write does not shorten it.
    if (mode != KIT_FILE_WRITE && mode != KIT_FILE_READWRITE)
        mode = KIT_FILE_READ;
    int status = OpenAt(file, AT_FDCWD, host, HostFlags(mode), mode, host);
    if (status == 0)
        PackageProbe(file);
    return status;
}

// Shared by the narrow and wide FileReadWhole; Char only selects the FileOpen overload. The
// outputs are cleared before the arguments are checked, so they hold null and 0 even after status
// 4.
template <typename Char>
int ReadWhole(const Char* path, uint32_t maxSize, void** data, uint32_t* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!path || !data || !size)
        return 4;
    KitFile file;
    if (FileOpen(&file, path, KIT_FILE_READ) != 0)
        return 1;
    const int status = FileReadAll(&file, maxSize, data, size);
    FileClose(&file);
    return status;
}

// Cuts a name that does not fit and still terminates it: with nameSize 8, "autosave.dat" becomes
// "autosav". Without a buffer nothing is copied, yet the entry still counts as found.
void CopyName(const char* from, char* name, uint32_t nameSize)
{
    if (!name || nameSize == 0)
        return;
    size_t n = strlen(from);
    if (n >= nameSize)
        n = nameSize - 1;
    memcpy(name, from, n);
    name[n] = 0;
}

} // namespace

namespace {

// Does the work of FileOpenRegular without telling the refusal. *refusal is not touched on success
// or for a missing name, so the caller must set it to null first.
int OpenRegular(int dirFd, const char* name, int flags, const char** refusal)
{
    if (!name || !*name) {
        errno = ENOENT;
        return -1;
    }
    // Looked at before the open, so that a device is never opened at all.
    struct stat st;
    // The look must treat links as the open will: with O_NOFOLLOW the link itself is judged and
    // refused, otherwise its target is judged.
    const int statFlags = (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0;
    if (fstatat(dirFd, name, &st, statFlags) == 0 && !S_ISREG(st.st_mode)) {
        *refusal = RefusalFor(st.st_mode);
        errno = S_ISDIR(st.st_mode) ? EISDIR : S_ISLNK(st.st_mode) ? ELOOP : EINVAL;
        return -1;
    }
    // A failed look does not end the call, since with O_CREAT the name may not exist yet. 0666
    // matters only when the file is created, and the umask reduces it.
    int fd = openat(dirFd, name, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Replaced meanwhile by something that cannot be opened without blocking.
        const int error = errno;
        if (fstatat(dirFd, name, &st, statFlags) == 0 && !S_ISREG(st.st_mode))
            *refusal = RefusalFor(st.st_mode);
        // The second look may have overwritten errno; the caller gets the one from openat.
        errno = error;
        return -1;
    }
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *refusal = RefusalFor(st.st_mode);
        close(fd);
        errno = EINVAL;
        return -1;
    }
    // O_NONBLOCK was wanted only for the open; the other status flags, such as O_APPEND, are kept.
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int FileOpenRegular(int dirFd, const char* name, int flags, const char* told, const char** refusal)
{
    const char* why = nullptr;
    const int fd = OpenRegular(dirFd, name, flags, &why);
    if (why && told)
        KitRefuseFile(KitDataRelativeName(told).c_str(), why);
    if (refusal)
        *refusal = why;
    return fd;
}

int FileOpen(KitFile* file, const char* path, int mode)
{
    if (!file)
        return 4;
    return OpenExisting(file, KitHostPath(path), mode);
}

int FileOpen(KitFile* file, const wchar_t* path, int mode)
{
    if (!file)
        return 4;
    return OpenExisting(file, KitHostPath(path), mode);
}

int FileOpenIn(KitFile* file, const char* directory, const char* name, int mode)
{
    if (!file || !directory || !name)
        return 4;
    // Done here as well as in OpenAt, because KitOpenParentBelow can fail before OpenAt is reached
    // and the file must be closed then too.
    FileClose(file);
    file->refusal = nullptr;
    if (mode != KIT_FILE_WRITE && mode != KIT_FILE_READWRITE)
        mode = KIT_FILE_READ;
    const std::string base = KitHostPath(directory);
    std::string last;
    const int dirFd = KitOpenParentBelow(base, name, false, &last);
    if (dirFd < 0)
        return 1;
    // The host path of what was opened: base, the name's directories as given, the entry.
    std::string relative(name);
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    // With base "/g/data" and name "SAVE\1\a.sav", relative is "SAVE/1/a.sav" and slash is 6, so
    // "SAVE/1/" and then last are appended to "/g/data/". A name without a slash adds only last.
    const size_t slash = relative.find_last_of('/');
    std::string host = base;
    if (!host.empty() && host.back() != '/')
        host += '/';
    host += (slash == std::string::npos ? std::string() : relative.substr(0, slash + 1)) + last;
    const int status = OpenAt(file, dirFd, last, HostFlags(mode) | O_NOFOLLOW, mode, host);
    close(dirFd);
    if (status == 0)
        PackageProbe(file);
    return status;
}

int FileCreate(KitFile* file, const char* path)
{
    if (!file)
        return 4;
    const std::string host = KitHostPath(path);
    return OpenAt(file, AT_FDCWD, host, O_RDWR | O_CREAT | O_TRUNC, KIT_FILE_READWRITE, host);
}

int FileCreate(KitFile* file, const wchar_t* path)
{
    return FileCreate(file, KitNarrow(path).c_str());
}

int FileReadAll(KitFile* file, uint32_t maxSize, void** data, uint32_t* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!file || !file->handle || !data || !size)
        return 4;
    const uint64_t length = FileSize(file);
    // The limit is a uint32_t, so a length that passes it also fits the casts below.
    if (length > maxSize)
        return 2;
    uint8_t* bytes = static_cast<uint8_t*>(MemAlloc(size_t(length)));
    if (!bytes)
        return 2;
    // The read starts at 0 wherever the file stood, and success leaves the position at the end. A
    // short read is a failure, so a partly filled block is never handed out.
    if (FileSeek(file, 0, KIT_SEEK_SET) != 0 || (length > 0 && FileRead(file, bytes, uint32_t(length)) != length)) {
        MemFree(bytes);
        return 1;
    }
    *data = bytes;
    *size = uint32_t(length);
    return 0;
}

int FileReadWhole(const char* path, uint32_t maxSize, void** data, uint32_t* size)
{
    return ReadWhole(path, maxSize, data, size);
}

int FileReadWhole(const wchar_t* path, uint32_t maxSize, void** data, uint32_t* size)
{
    return ReadWhole(path, maxSize, data, size);
}

int FileClose(KitFile* file)
{
    if (!file || !file->handle)
        return 0;
    // fclose can fail while writing out buffered data, but the stream is gone either way, so the
    // handle is dropped regardless. refusal is left as it is; the opens reset it.
    int rc = fclose(file->handle);
    file->handle = nullptr;
    file->mode = 0;
    file->lastAccess = 0;
    file->hostPath.clear();
    file->package = KitPackageState();
    return rc == 0 ? 0 : 1;
}

uint32_t FileRead(KitFile* file, void* buffer, uint32_t size)
{
    if (!file || !file->handle || !buffer || size == 0)
        return 0;
    // The C library needs a positioning call between a write and a read.
    if (file->lastAccess == 2)
        fseeko(file->handle, 0, SEEK_CUR);
    file->lastAccess = 1;
    return uint32_t(fread(buffer, 1, size, file->handle));
}

uint32_t FileWrite(KitFile* file, const void* buffer, uint32_t size)
{
    if (!file || !file->handle || !buffer || size == 0)
        return 0;
    // ... and between a read and a write.
    if (file->lastAccess == 1)
        fseeko(file->handle, 0, SEEK_CUR);
    file->lastAccess = 2;
    return uint32_t(fwrite(buffer, 1, size, file->handle));
}

int FileSeek(KitFile* file, int64_t offset, int origin)
{
    if (!file || !file->handle)
        return 1;
    // An origin other than the current position or the end counts as the start. fseeko is itself a
    // positioning call, so the next read or write needs no extra one.
    int whence = origin == KIT_SEEK_CUR ? SEEK_CUR : origin == KIT_SEEK_END ? SEEK_END : SEEK_SET;
    file->lastAccess = 0;
    return fseeko(file->handle, off_t(offset), whence) == 0 ? 0 : 1;
}

int64_t FileTell(KitFile* file)
{
    if (!file || !file->handle)
        return -1;
    return int64_t(ftello(file->handle));
}

uint64_t FileSize(KitFile* file)
{
    if (!file || !file->handle)
        return 0;
    // Written bytes still in the stdio buffer would be missing from the size that fstat reports.
    fflush(file->handle);
    struct stat st;
    if (fstat(fileno(file->handle), &st) != 0)
        return 0;
    return uint64_t(st.st_size);
}

// Gives 0 for whatever is not a regular file, so 0 can mean missing, empty or a directory.
uint64_t FileSize(const char* path)
{
    struct stat st;
    std::string host = KitHostPath(path);
    if (host.empty() || stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return uint64_t(st.st_size);
}

uint64_t FileSize(const wchar_t* path)
{
    return FileSize(KitNarrow(path).c_str());
}

// True for a directory too, since the kind of entry is not checked.
bool FileExists(const char* path)
{
    struct stat st;
    std::string host = KitHostPath(path);
    return !host.empty() && stat(host.c_str(), &st) == 0;
}

bool FileExists(const wchar_t* path)
{
    return FileExists(KitNarrow(path).c_str());
}

bool FileFindFirst(KitFileFind* find, const char* path, char* name, uint32_t nameSize)
{
    if (!find || !path)
        return false;
    FileFindClose(find);
    std::string game(path);
    for (char& c : game)
        if (c == '\\')
            c = '/';
    // A last component with wildcards is the pattern; otherwise every name matches.
    std::string directory = game;
    std::string pattern = "*";
    size_t slash = game.find_last_of('/');
    std::string last = slash == std::string::npos ? game : game.substr(slash + 1);
    if (last.find_first_of("*?") != std::string::npos) {
        pattern = last;
        directory = slash == std::string::npos ? std::string(".") : game.substr(0, slash + 1);
    }
    // fnmatch would demand a dot in the name, but "*.*" has to find names without an extension as
    // well.
    if (pattern == "*.*")
        pattern = "*";
    std::string host = KitHostPath(directory.c_str());
    DIR* dir = opendir(host.empty() ? "." : host.c_str());
    if (!dir)
        return false;
    find->dir = dir;
    find->pattern = pattern;
    if (FileFindNextA(find, name, nameSize))
        return true;
    FileFindClose(find);
    return false;
}

bool FileFindFirstIn(KitFileFind* find, const char* directory, const char* name, char* entry, uint32_t entrySize)
{
    if (!find || !directory || !name)
        return false;
    FileFindClose(find);
    const std::string base = KitHostPath(directory);
    const int fd = KitOpenDirectoryBelow(base, name, false);
    if (fd < 0)
        return false;
    // On success the stream owns fd and closedir closes it; only a failed fdopendir leaves it to
    // be closed here.
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    find->dir = dir;
    find->pattern = "*";
    if (FileFindNextA(find, entry, entrySize))
        return true;
    FileFindClose(find);
    return false;
}

bool FileFindFirst(KitFileFind* find, const wchar_t* path, char* name, uint32_t nameSize)
{
    return FileFindFirst(find, KitNarrow(path).c_str(), name, nameSize);
}

// Advances the one directory stream, so names come in the order readdir gives them, unsorted. Case
// is ignored: "*.sav" finds "GAME.SAV". At the end the stream stays open until FileFindClose.
bool FileFindNextA(KitFileFind* find, char* name, uint32_t nameSize)
{
    if (!find || !find->dir)
        return false;
    while (dirent* entry = readdir(static_cast<DIR*>(find->dir))) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        if (fnmatch(find->pattern.c_str(), entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        CopyName(entry->d_name, name, nameSize);
        return true;
    }
    return false;
}

void FileFindClose(KitFileFind* find)
{
    if (find && find->dir) {
        closedir(static_cast<DIR*>(find->dir));
        find->dir = nullptr;
    }
}

void MemFree(void* block)
{
    free(block);
}

void* MemAlloc(size_t size)
{
    // malloc(0) may return null, which FileReadAll would take for lack of memory when the file is
    // empty.
    return malloc(size ? size : 1);
}
