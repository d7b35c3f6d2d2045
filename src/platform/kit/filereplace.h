#pragma once
// Replacing a whole file safely: the new bytes go to a temporary file beside the
// old one, which is flushed to the disk and then renamed over it. Until the
// rename nothing of the old file changes; a failure at any step (or a process
// that dies in the middle) leaves the old file whole, or no file when there was
// none, and no temporary file behind.
//
// Paths are game names (kit/path.h). The directory must exist.
//
// Every step that asks the system for something (creating the temporary file,
// each write, the flush, the sync to the disk, the permissions, the close, the
// rename) is one "call". Tests make the nth call fail with FileFailReplaceCall
// to show that no failure damages the old file.
#include <cstdint>
#include <cstdio>
#include <string>

struct KitFileReplace {
    FILE* handle = nullptr;      // the temporary file, null when none is open
    std::string temporary;       // its host path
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
