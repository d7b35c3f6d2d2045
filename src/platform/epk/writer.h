#pragma once
// The parts the package writers share: a new package file written in the
// directory of the one it replaces and put over it when complete, and the
// encoding of one entry.
#include <cstdint>
#include <cstdio>
#include <string>

#include "epk/format.h"
#include "kit/new_file.h"

namespace epk {

// A new file for a final path (a KitNewFile: anonymous where the file system
// allows, so a killed writer leaves nothing). Nothing reaches the final path
// until Commit puts the new file over it; destroying an uncommitted output drops it.
class PackageOutput {
public:
    PackageOutput() = default;
    PackageOutput(const PackageOutput&) = delete;
    PackageOutput& operator=(const PackageOutput&) = delete;
    ~PackageOutput() { Abandon(); }

    // Creates the new file for finalPath (a host path). When exclusiveSuffix is
    // given, the file is put in place through the name finalPath + exclusiveSuffix,
    // which must not exist: Create fails while it does (the suffixed name of the
    // file a symbolic link leads to is checked too). False when the new file
    // cannot be created.
    bool Create(const std::string& finalPath, const std::string& exclusiveSuffix);

    // Appends bytes (one seam call). After any failure every later call fails.
    bool Write(const void* data, size_t size);
    // Writes bytes at an earlier position and returns to the end.
    bool WriteAt(uint64_t offset, const void* data, size_t size);
    // Appends length bytes of source from offset, in blocks of 32768 bytes.
    bool CopyFrom(KitFile* source, uint64_t offset, uint64_t length);
    uint64_t Position() const { return position_; }

    // Flushes the new file to the disk, gives it the final file's permissions (or
    // the usual ones for a new file) and puts it over the final path.
    bool Commit();
    // Closes and drops the new file, if any.
    void Abandon();

private:
    FILE* file_ = nullptr;  // on a copy of newFile_'s descriptor
    KitNewFile newFile_;
    int dirFd_ = -1;        // the final file's directory
    std::string final_;     // its host path
    std::string name_;      // its name in dirFd_
    uint64_t position_ = 0;
    bool failed_ = false;
};

// One entry ready to be written: its record and stored bytes.
struct EncodedEntry {
    uint8_t record[kRecordSize];
    const uint8_t* stored = nullptr; // the caller's data or the owned buffer
    uint32_t storedSize = 0;
    uint8_t* buffer = nullptr;       // owned compressed bytes, or null
    EncodedEntry() = default;
    EncodedEntry(const EncodedEntry&) = delete;
    EncodedEntry& operator=(const EncodedEntry&) = delete;
    ~EncodedEntry();
};

// Compresses data as method asks (kept only when it saves at least 5 bytes) and
// builds the record with the write time now. Status 0, 2 out of memory, 4 size
// above kPackageMaxEntrySize.
int EncodeEntry(const char* normalisedName, const void* data, uint32_t size, int method,
                uint32_t sourceTime, EncodedEntry* entry);

} // namespace epk
