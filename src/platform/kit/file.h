#pragma once
// KitFile: the kit's file object, for plain files and for EPK packages.
//
// Paths are game names (see kit/path.h). FileOpen recognises a package by its
// first bytes; the package operations (epk/package.h) then work on the open file.
// The file stays usable as a plain file whatever it holds.
//
// Status codes: 0 success, 1 cannot open or failed, 2 out of memory,
// 3 data not recognised, 4 bad arguments, 5 package not usable, 7 entry not
// found, 8 decompression failed, 9 entry exists.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// FileOpen modes. Write opens only an existing file and writes from its start
// without shortening it. Mode 0 is taken as read.
enum : int { KIT_FILE_READ = 1, KIT_FILE_WRITE = 2, KIT_FILE_READWRITE = 3 };

enum : int { KIT_SEEK_SET = 0, KIT_SEEK_CUR = 1, KIT_SEEK_END = 2 };

// What FileOpen learnt of a package; owned by the package code (epk/).
struct KitPackageState {
    uint32_t version = 0;        // 0: not a package; 100 or 200
    bool usable = false;         // magic recognised, version 200 checksum right, tables fit the file
    int problem = 0;             // why not usable: a PackageProblem (epk/package.h)
    uint32_t tag = 0;
    uint32_t count = 0;          // entries
    uint32_t headerSize = 0;     // version 200: the header's size field
    uint64_t areaEnd = 0;        // end of the bytes entry data may occupy (v200: the table's start)
    std::vector<uint32_t> offsets; // version 200: the offset table, read when the file opens
    const char* names = nullptr; // name table of 64-byte slots, or null; not owned
};

struct KitFile {
    FILE* handle = nullptr;      // null when closed
    int mode = 0;                // the FileOpen mode, or KIT_FILE_READWRITE after FileCreate
    std::string hostPath;        // the translated path of the open file
    int lastAccess = 0;          // 0 none or positioned, 1 read, 2 write (see FileRead)
    KitPackageState package;
    // Why the last open refused the name though something is there (a static
    // text such as "not a regular file (a FIFO)"), or null: the open succeeded,
    // or nothing usable was found (a missing file, no permission).
    const char* refusal = nullptr;
};

// The kit's one open of a file by name. Every load of a loose file goes
// through it: FileOpen (and so packages, pictures, sounds, meshes, the key/value
// reader and the video streams), FileOpenIn, FileReplace's targets and the
// engine's stream files.
//
// Opens `name` relative to the directory dirFd (AT_FDCWD: name is a host path)
// with open(2) flags (O_RDONLY, O_RDWR, or a write with O_CREAT, O_TRUNC,
// O_APPEND; O_NOFOLLOW refuses a symbolic link itself), regular files only and
// never blocking: what is there is looked at first (a device is not even
// opened), opened with O_NONBLOCK (a FIFO without a writer cannot hold the
// open), checked again on the open descriptor (so what is read is what was
// checked), then made blocking again. Returns the descriptor (close-on-exec;
// the caller closes it), or -1 with errno set. When the name is there but is
// not a regular file (a directory, a FIFO, a device, a socket, through a link
// or not; a link itself with O_NOFOLLOW), *refusal (when given) says why, else
// it is null, and the refusal is told once (kit/refusal.h) under the host path
// `told` as KitDataRelativeName names it (null: not told).
int FileOpenRegular(int dirFd, const char* name, int flags, const char* told, const char** refusal);

// Opens an existing file. Status 0, or 1 when it cannot be opened (the file is
// then closed). A name that is not a regular file is refused without blocking
// (see FileOpenRegular) and told once with KitRefuseFile (kit/refusal.h), named
// as KitDataRelativeName names it; file->refusal says why.
int FileOpen(KitFile* file, const wchar_t* path, int mode);
int FileOpen(KitFile* file, const char* path, int mode);

// FileOpen of the file `name` below the directory `directory` without following
// anything below it (kit/path.h: KitOpenDirectoryBelow): a symbolic link there,
// as the file or on the way to it, is refused and told once, as is a name that
// is not a regular file. For the game's own files (saved games), whose
// directory a downloaded game may have planted links in.
int FileOpenIn(KitFile* file, const char* directory, const char* name, int mode);

// Creates the file (or truncates an existing one) and opens it for reading and writing.
int FileCreate(KitFile* file, const wchar_t* path);
int FileCreate(KitFile* file, const char* path);

// Whole-file reads. The file is read from its start into a MemAlloc block
// (*data, released with MemFree; one byte is allocated for an empty file) of
// *size bytes. maxSize is the most the caller takes: a larger file is refused
// before anything is allocated for it, so no file's size sets the memory beyond
// what the caller allows. Status 0; 1 cannot be opened or read whole (a file
// that shrinks while it is read); 2 larger than maxSize, or out of memory;
// 4 bad arguments. On failure *data is null and *size 0.
int FileReadAll(KitFile* file, uint32_t maxSize, void** data, uint32_t* size);
// FileOpen, FileReadAll, FileClose.
int FileReadWhole(const char* path, uint32_t maxSize, void** data, uint32_t* size);
int FileReadWhole(const wchar_t* path, uint32_t maxSize, void** data, uint32_t* size);

// Closes the file and forgets its package state (a name table stays with its owner).
// Closing a closed file does nothing. Status 0, or 1 when the close failed.
int FileClose(KitFile* file);

// Returns the number of bytes read or written (fewer at the end of the file or on error).
uint32_t FileRead(KitFile* file, void* buffer, uint32_t size);
uint32_t FileWrite(KitFile* file, const void* buffer, uint32_t size);

// Moves to offset from origin (KIT_SEEK_*). Status 0, 1 on failure or a closed file.
int FileSeek(KitFile* file, int64_t offset, int origin);
int64_t FileTell(KitFile* file);

// Size in bytes of the open file (0 when closed), or of the named file (0 when missing).
uint64_t FileSize(KitFile* file);
uint64_t FileSize(const wchar_t* path);
uint64_t FileSize(const char* path);

bool FileExists(const wchar_t* path);
bool FileExists(const char* path);

// Directory listing. FileFindFirst takes a directory name, optionally followed by
// a pattern with '*' and '?' as its last component ("SAVE\*.*", "SAVE\"); it
// returns true and the first matching name, or false when nothing matches.
// FileFindNextA gives the following names; FileFindClose ends the listing.
// Names are the bare entry names, without "." and "..".
struct KitFileFind {
    void* dir = nullptr;         // host directory stream
    std::string pattern;
};
bool FileFindFirst(KitFileFind* find, const wchar_t* path, char* name, uint32_t nameSize);
bool FileFindFirst(KitFileFind* find, const char* path, char* name, uint32_t nameSize);
// Lists every name of the directory `name` below `directory` without following
// anything below it (as FileOpenIn): a symbolic link there lists nothing and is
// told once.
bool FileFindFirstIn(KitFileFind* find, const char* directory, const char* name, char* entry, uint32_t entrySize);
bool FileFindNextA(KitFileFind* find, char* name, uint32_t nameSize);
void FileFindClose(KitFileFind* find);

// Releases a block that the kit allocated (entry data, name tables). Null does nothing.
void MemFree(void* block);
// Allocates a block that MemFree releases; null when out of memory.
void* MemAlloc(size_t size);
