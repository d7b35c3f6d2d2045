/*
 * Wraps stdio streams and directory listings behind game paths, which KitHostPath translates
 * before the host is asked. FileOpen and FileCreate both end in OpenHost, which fills the KitFile;
 * only FileOpen then runs PackageProbe on it. FileRead, FileWrite and FileSeek share lastAccess,
 * so a change between reading and writing gets the positioning call stdio requires. A listing
 * holds its DIR stream in KitFileFind from FileFindFirst until FileFindClose.
 */
#include "kit/file.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

#include "epk/package.h"
#include "kit/path.h"

namespace {

// Closes whatever the object held before trying the new file, so a failed open also loses the
// previous one.
int OpenHost(KitFile* file, const std::string& host, const char* cmode, int mode)
{
    FileClose(file);
    if (host.empty())
        return 1;
    struct stat st;
    // On some systems fopen accepts a directory for reading and only the reads fail, so a
    // directory is refused here.
    if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return 1;
    file->handle = fopen(host.c_str(), cmode);
    if (!file->handle)
        return 1;
    file->mode = mode;
    file->lastAccess = 0;
    file->hostPath = host;
    return 0;
}

int OpenExisting(KitFile* file, const std::string& host, int mode)
{
    // Every mode opens an existing file only; write does not shorten it.
    const char* cmode = (mode == KIT_FILE_WRITE || mode == KIT_FILE_READWRITE) ? "r+b" : "rb";
    // Any other value, 0 or 7 for example, is stored as KIT_FILE_READ to agree with the "rb"
    // stream.
    if (mode != KIT_FILE_WRITE && mode != KIT_FILE_READWRITE)
        mode = KIT_FILE_READ;
    int status = OpenHost(file, host, cmode, mode);
    // The probe needs the open handle. Whatever it finds, the status stays 0 and the file remains
    // open.
    if (status == 0)
        PackageProbe(file);
    return status;
}

// Copies with truncation and always terminates: with nameSize 8, "SAVEGAME.DAT" becomes "SAVEGAM".
// A null buffer or size 0 is skipped, and the listing call still reports a match.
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

int FileCreate(KitFile* file, const char* path)
{
    if (!file)
        return 4;
    // "w+b" empties an existing file at once, before anything new is written.
    return OpenHost(file, KitHostPath(path), "w+b", KIT_FILE_READWRITE);
}

int FileCreate(KitFile* file, const wchar_t* path)
{
    if (!file)
        return 4;
    return OpenHost(file, KitHostPath(path), "w+b", KIT_FILE_READWRITE);
}

int FileClose(KitFile* file)
{
    if (!file || !file->handle)
        return 0;
    // fclose writes out buffered data, so a failure here can mean lost writes. The stream is gone
    // either way, which is why the fields are reset regardless of rc.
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
    // An unknown origin counts as the start of the file.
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
    // Bytes still in the stdio buffer are not in st_size, so they are pushed out before fstat.
    fflush(file->handle);
    struct stat st;
    if (fstat(fileno(file->handle), &st) != 0)
        return 0;
    return uint64_t(st.st_size);
}

// Gives 0 for a directory and for an empty file too, so 0 does not prove that the file is missing.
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

// True for directories as well, unlike the regular-file test in FileSize.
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

// Splits the path into directory and pattern: "SAVE\*.DAT" gives "SAVE/" and "*.DAT", "SAVE\"
// gives "SAVE/" and "*", and a bare "*.DAT" searches ".". A name without wildcards is taken whole
// as the directory.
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
    // To fnmatch, "*.*" demands a dot, while game paths use it for every name, including those
    // without an extension.
    if (pattern == "*.*")
        pattern = "*";
    std::string host = KitHostPath(directory.c_str());
    DIR* dir = opendir(host.empty() ? "." : host.c_str());
    if (!dir)
        return false;
    find->dir = dir;
    find->pattern = pattern;
    // The stream stays open only when a first name was found; with no match it is closed here.
    if (FileFindNextA(find, name, nameSize))
        return true;
    FileFindClose(find);
    return false;
}

bool FileFindFirst(KitFileFind* find, const wchar_t* path, char* name, uint32_t nameSize)
{
    return FileFindFirst(find, KitNarrow(path).c_str(), name, nameSize);
}

// Names come in readdir's order, which is not sorted. Reaching the end leaves the stream open
// until FileFindClose.
bool FileFindNextA(KitFileFind* find, char* name, uint32_t nameSize)
{
    if (!find || !find->dir)
        return false;
    while (dirent* entry = readdir(static_cast<DIR*>(find->dir))) {
        if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, ".."))
            continue;
        // Case is ignored, so "*.dat" finds "GAME.DAT" on a case-sensitive file system.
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
    // malloc(0) may return null, which a caller would take for out of memory, so at least one byte
    // is requested.
    return malloc(size ? size : 1);
}
