#pragma once
// Replacing a whole file safely: the new bytes go to a new file of the old one's
// directory (a KitNewFile, kit/new_file.h: anonymous where the file system
// allows), which is flushed to the disk and then put in place over the old one.
// Until then nothing of the old file changes; a failure at any step (or a
// process that dies in the middle) leaves the old file whole, or no file when
// there was none, and no temporary file behind.
//
// Paths are game names (kit/path.h). The directory must exist.
//
// Every step that asks the system for something (creating the temporary file,
// each write, the flush, the sync to the disk, the permissions, the close, putting
// it in place) is one "call". Tests make the nth call fail with FileFailReplaceCall
// to show that no failure damages the old file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/new_file.h"

// Not copyable; destroying an uncommitted replacement abandons it.
struct KitFileReplace {
    KitFileReplace() = default;
    KitFileReplace(const KitFileReplace&) = delete;
    KitFileReplace& operator=(const KitFileReplace&) = delete;
    ~KitFileReplace();

    FILE* handle = nullptr;      // on a copy of the new file's descriptor, null when none is open
    KitNewFile file;             // the new file, put over the target by Commit
    int dirFd = -1;              // the target's directory while a file is open
    std::string target;          // the host path it replaces
    bool failed = false;         // a call failed: Commit abandons
};

// Creates the temporary file for path. Status 0, 1 when it cannot be created,
// 4 bad arguments.
int FileReplaceBegin(KitFileReplace* replace, const char* path);
int FileReplaceBegin(KitFileReplace* replace, const wchar_t* path);

// Appends bytes to the temporary file; true when all were written. After a
// failure every later write fails too.
bool FileReplaceWrite(KitFileReplace* replace, const void* data, uint32_t size);

// Flushes and syncs the temporary file, gives it the old file's permissions (or
// the usual ones for a new file) and renames it over the target. Status 0, or 1
// when any step failed (the temporary file is then deleted and the old file is
// as it was). The object is closed afterwards in both cases.
int FileReplaceCommit(KitFileReplace* replace);

// Closes and deletes the temporary file, if any; the target is untouched.
void FileReplaceAbandon(KitFileReplace* replace);

// The whole file in one go: Begin, one Write, Commit. Status 0 or 1 (4 for
// bad arguments).
int FileReplaceWhole(const char* path, const void* data, uint32_t size);
int FileReplaceWhole(const wchar_t* path, const void* data, uint32_t size);

// Test seam: from now on, call number nth (1 = the first after this) fails; 0
// fails none. FileReplaceCallCount gives the calls made since.
void FileFailReplaceCall(uint32_t nth);
uint32_t FileReplaceCallCount();
