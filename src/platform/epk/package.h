#pragma once
// EPK packages on an open KitFile: recognition, name tables, entry reading and writing.
//
// A package holds named entries, each stored raw (method 0), LZW-compressed
// (method 1, epk/lzw.h) or as a zlib stream (method 2). Version 100 packages
// ("EPCK") are read only; version 200 packages ("EPK2") are read and written, and
// writing into a version 100 package first rewrites it as version 200.
//
// Entry names are normalised the same way when stored and when looked up: only
// the last path component counts ('/' or '\'), and a name of 64 characters or
// more keeps its first characters and its extension (from the last dot, at most
// 32 characters) so that it is exactly 63 characters long. Lookups fold the ASCII
// letters' case.
//
// Status codes as kit/file.h: 0 success, 1 failed, 2 out of memory, 4 bad
// arguments, 5 package not usable, 7 entry not found, 8 data cannot be decoded,
// 9 entry exists.
#include <cstdint>

#include "kit/file.h"

enum : int { PACKAGE_STORE = 0, PACKAGE_LZW = 1, PACKAGE_ZLIB = 2 };

// Entries whose unpacked size exceeds this are neither read nor written (status 2
// when reading, 4 when writing), so damaged sizes never cause huge allocations.
constexpr uint32_t kPackageMaxEntrySize = 512u << 20;

// Why an open file is not a usable package (KitPackageState::problem).
enum PackageProblem : int {
    PACKAGE_OK = 0,
    PACKAGE_NOT_RECOGNISED, // no "EPCK" or "EPK2" magic
    PACKAGE_BAD_VERSION,    // "EPK2" with a version low byte below 200
    PACKAGE_BAD_CHECKSUM,   // the version 200 header checksum does not match
    PACKAGE_TRUNCATED,      // header, count, offset table or records do not fit the file
};

// A short English description of a PackageProblem, for messages.
const char* PackageProblemText(int problem);

// Called by FileOpen on every file it opens: reads the header and, for version
// 200, the offset table, and fills file->package. Never fails; a file that is not
// a usable package keeps usable false and its problem says why.
void PackageProbe(KitFile* file);

// The normalised form of name (see above) into a 64-byte slot, zero-filled.
void PackageNormaliseName(const char* name, char out[64]);

// For a usable package with at least one entry: a zeroed table of 64 bytes per
// entry holding each entry's normalised name in index order, kept by file for
// lookups. Null otherwise or when out of memory. The caller owns the table and
// frees it with MemFree after closing every handle that uses it.
char* PackageLoadNames(KitFile* file);

// Makes another open handle of the same package use a table from
// PackageLoadNames. Status 0; 5 when file is not a usable package; 4 when table
// is null or was not made for a package of file's entry count (it is then not used).
int PackageShareNames(KitFile* file, const char* table);

// Reads the entry named name: *data receives a block of *size unpacked bytes that
// the caller frees with MemFree (null for an empty entry). Status 0, 5 not usable,
// 7 no such entry, 2 out of memory or unpacked size above kPackageMaxEntrySize,
// 8 unknown method, data outside the entry area, an unpacked size that no stream
// of the stored size can reach, or data that does not decode to exactly the
// unpacked size, 1 read error. On failure *data is null and *size 0.
int PackageReadEntry(KitFile* file, void** data, uint32_t* size, const char* name);

// Adds the entry name, or replaces the first entry of that name when replace is
// set (else status 9). Null data or size 0 gives an empty entry, stored with
// method 0. Methods 1 and 2 are kept only when they save at least 5 bytes; every
// other method stores the bytes raw with method 0. sourceTime is stored as given;
// the write time is now (seconds since 1970, UTC).
//
// The new package is written as a new file and put over the old one when
// complete, so a write that fails, or a writer killed in the middle, leaves the
// package byte-identical and no other file behind; the handle then reads the new
// package (its name table, if any, is dropped: the table's owner still frees it).
// A version 100 package is rewritten as version 200 through the file named as
// its path followed by "_tmp"; when that file exists the write fails (status 1)
// and the existing file is left alone. The handle must be open for writing.
// An upgraded entry keeps exactly the bytes a read of it gives; an entry whose
// bytes lie outside the entry area stops the upgrade (status 8).
// Status 0, 5 not usable, 9 exists, 2 out of memory, 4 bad arguments (size above
// kPackageMaxEntrySize), 8 damaged version 100 entry, 1 file error or a handle
// opened for reading only.
int PackageWriteEntry(KitFile* file, const char* name, const void* data, uint32_t size,
                      bool replace, int method, uint32_t sourceTime);

// An entry's record, for listing tools.
struct PackageEntryInfo {
    char name[64];          // normalised
    uint32_t unpackedSize;
    uint32_t storedSize;
    uint8_t method;
    uint32_t sourceTime;    // 0 for version 100
    uint32_t writeTime;     // 0 for version 100
};

// The record of entry index (0 .. count - 1). Status 0, 5 not usable, 4 index
// out of range, 1 read error.
int PackageGetEntry(KitFile* file, uint32_t index, PackageEntryInfo* info);

// The index of the first entry named name, as PackageReadEntry finds it (its
// size and method then come from PackageGetEntry). Status 0, 5 not usable,
// 4 bad arguments, 7 no such entry, 1 read error.
int PackageFindEntry(KitFile* file, const char* name, uint32_t* index);

// PackageReadEntry by index instead of name, with the same results (4 for an index
// out of range).
int PackageReadEntryAt(KitFile* file, uint32_t index, void** data, uint32_t* size);
