#pragma once
// Inner layout of EPK packages, shared by the reader and the writers. Not part
// of the kit's interface (see epk/package.h).
//
// Version 200: a 28-byte header, the entry area (each entry a record followed by
// its stored data), then an offset table of one u32 per entry (the record's file
// offset) filling the last 4 x count bytes of the file. Version 100: a 32-byte
// header followed by count records of 152 bytes; data offsets are absolute.
// Numbers are little-endian u32.
#include <cstdint>

#include "kit/file.h"

namespace epk {

constexpr uint32_t kHeaderSize = 28;
constexpr uint32_t kRecordSize = 92;
constexpr uint32_t kV100HeaderSize = 32;
constexpr uint32_t kV100RecordSize = 152;
constexpr uint32_t kV100NameSize = 128;
constexpr uint32_t kNameSlot = 64;          // a normalised name and its terminator
constexpr uint32_t kChecksumConstant = 0x2F6B3E19;
constexpr uint32_t kMaxEntrySize = 512u << 20;

inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// The checksum of a 28-byte version 200 header, its checksum field taken as 0.
uint32_t HeaderChecksum(const uint8_t header[kHeaderSize]);

// A version 200 header: magic, tag, size 28, version 200, count, checksum, 0.
void BuildHeader(uint8_t header[kHeaderSize], uint32_t tag, uint32_t count);

// Normalises at most length bytes of name (stopping at a zero) into out.
void NormaliseName(const char* name, uint64_t length, char out[kNameSlot]);

// One entry's record as read from either layout.
struct Record {
    char name[kNameSlot];   // normalised
    uint64_t offset;        // of the record
    uint32_t recordSize;    // version 200 size field; 152 for version 100
    uint64_t dataOffset;
    uint32_t unpackedSize;
    uint32_t storedSize;
    uint8_t method;
    uint32_t sourceTime;
    uint32_t writeTime;
};

// Reads record index of a usable package. False when it cannot be read.
bool ReadRecord(KitFile* file, uint32_t index, Record* record);

// The 92-byte version 200 record of an entry (data offset 0, bytes 81-83 zero).
void BuildRecord(uint8_t out[kRecordSize], const char* normalisedName, uint32_t unpackedSize,
                 uint32_t storedSize, uint8_t method, uint32_t sourceTime, uint32_t writeTime);

// Finds the first entry whose normalised name matches name's, ASCII case folded.
// Status 0 (index set), 7 no such entry, 1 read error.
int FindEntry(KitFile* file, const char* name, uint32_t* index);

// Bytes from a file position: false unless all size bytes were read.
bool ReadAt(KitFile* file, uint64_t offset, void* buffer, uint32_t size);

} // namespace epk
