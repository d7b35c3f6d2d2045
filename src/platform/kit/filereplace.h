#pragma once
// Replacing a whole file safely: the new bytes go to a new file of the old one's
// directory (a KitNewFile, kit/new_file.h: anonymous where the file system
// allows), which is flushed to the disk and then put in place over the old one.
// Until then nothing of the old file changes; a failure at any step (or a
// process that dies in the middle) leaves the old file whole, or no file when
// there was none, and no temporary file behind.
//
// What the name holds is replaced, never written through: a symbolic link of
// that name becomes the new file and its target stays as it was (so does a
// hard link's other name). Paths are game names (kit/path.h); the directories
// on the way are reached as usual and must exist.
//
// The game's own files are written with the *In forms: the file `name` below
// a directory (the game-files directory, kit/gamefiles.h) whose entries are
// never followed, so that links a downloaded game planted there cannot lead a
// write outside it (kit/path.h: KitOpenDirectoryBelow).
//
// Every step that asks the system for something (creating the temporary file,
// each write, the flush, the sync to the disk, the permissions, the close, putting
// it in place) is one "call". Tests make the nth call fail with FileFailReplaceCall
// to show that no failure damages the old file.
#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/new_file.h"

// Flags of the *In forms.
enum : uint32_t {
    KIT_REPLACE_MAKE_DIRECTORIES = 1,   // missing directories of name are made
    KIT_REPLACE_NEW_ONLY = 2,           // the commit never replaces: status 9 when the name is taken
};

// Not copyable; destroying an uncommitted replacement abandons it.
struct KitFileReplace {
    KitFileReplace() = default;
    KitFileReplace(const KitFileReplace&) = delete;
    KitFileReplace& operator=(const KitFileReplace&) = delete;
    ~KitFileReplace();

    FILE* handle = nullptr;      // on a copy of the new file's descriptor, null when none is open
    KitNewFile file;             // the new file, put over the target by Commit
    int dirFd = -1;              // the target's directory while a file is open
    std::string name;            // the target's name in dirFd
    std::string target;          // its host path
    uint32_t flags = 0;          // KIT_REPLACE_*
    bool ready = false;          // FileReplaceReady succeeded: only the commit is left
    bool failed = false;         // a call failed: Commit abandons
};

// Creates the temporary file for path. Status 0, 1 when it cannot be created
// (a directory of that name, a missing directory), 4 bad arguments.
int FileReplaceBegin(KitFileReplace* replace, const char* path);
int FileReplaceBegin(KitFileReplace* replace, const wchar_t* path);

// The same for the file `name` ('/' or '\' separators) below `directory`:
// nothing below directory is followed, and a symbolic link among name's
// directories (or anything there that is not a directory) is refused with
// status 1 and told once (kit/refusal.h). flags are KIT_REPLACE_*.
int FileReplaceBeginIn(KitFileReplace* replace, const char* directory, const char* name, uint32_t flags);

// Appends bytes to the temporary file; true when all were written. After a
// failure every later write fails too.
bool FileReplaceWrite(KitFileReplace* replace, const void* data, uint32_t size);

// Flushes and syncs the temporary file and gives it the old file's permissions
// (or the usual ones for a new file): everything but putting it in place, so
// that several files can be made ready before any of them changes. Status 0,
// or 1 when a step failed (the temporary file is then deleted).
int FileReplaceReady(KitFileReplace* replace);

// Makes the file ready when it is not yet, then renames it over the target.
// Status 0; 1 when any step failed (the temporary file is then deleted and the
// old file is as it was); 9 with KIT_REPLACE_NEW_ONLY when the name is taken.
// The object is closed afterwards in every case.
int FileReplaceCommit(KitFileReplace* replace);

// Closes and deletes the temporary file, if any; the target is untouched.
void FileReplaceAbandon(KitFileReplace* replace);

// The whole file in one go: Begin, one Write, Commit. Status as Commit (4 for
// bad arguments).
int FileReplaceWhole(const char* path, const void* data, uint32_t size);
int FileReplaceWhole(const wchar_t* path, const void* data, uint32_t size);

// The same below a directory (FileReplaceBeginIn). This is the kit's way to
// write a new file inside a directory without following links: with
// KIT_REPLACE_NEW_ONLY it never overwrites what is there (status 9: try
// another name), as screenshots need.
int FileReplaceWholeIn(const char* directory, const char* name, const void* data, uint32_t size, uint32_t flags);

// Removes from the directory `name` below `directory` (nothing below directory
// followed; "" is directory itself) the temporaries that writers killed
// between their two steps left, names NAME.new-XXXXXXXX (kit/new_file.h), of
// any NAME. Returns how many were removed.
int FileRemoveTemporariesIn(const char* directory, const char* name);

// Test seam: from now on, call number nth (1 = the first after this) fails; 0
// fails none. FileReplaceCallCount gives the calls made since.
void FileFailReplaceCall(uint32_t nth);
uint32_t FileReplaceCallCount();
