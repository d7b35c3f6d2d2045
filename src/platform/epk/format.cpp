/*
 * Converts between raw package bytes and the fields the rest of the package code works with. Both
 * record layouts are read into one Record with an absolute data offset, so callers need not care
 * about the version. Names pass through the same normalisation when read and when searched for,
 * which is what lets a lookup compare them directly. Only version 200 headers and records are
 * built here.
 */
#include "epk/format.h"

#include <cstring>

#include "epk/md5.h"
#include "kit/text.h"

namespace epk {

uint32_t HeaderChecksum(const uint8_t header[kHeaderSize])
{
    uint8_t copy[kHeaderSize];
    memcpy(copy, header, kHeaderSize);
    // The checksum field lies inside the hashed bytes, so it counts as zero. The result is then
    // the same whether the field is still empty or already filled, and the caller's header stays
    // unchanged.
    PutU32(copy + 20, 0);
    uint8_t digest[16];
    Md5Digest(copy, kHeaderSize, digest);
    return GetU32(digest) + kChecksumConstant;
}

void BuildHeader(uint8_t header[kHeaderSize], uint32_t tag, uint32_t count)
{
    memset(header, 0, kHeaderSize);
    memcpy(header, "EPK2", 4);
    PutU32(header + 4, tag);
    PutU32(header + 8, kHeaderSize);
    PutU32(header + 12, 200);
    PutU32(header + 16, count);
    // Must come last, since the checksum covers the fields set above.
    PutU32(header + 20, HeaderChecksum(header));
}

void NormaliseName(const char* name, uint64_t length, char out[kNameSlot])
{
    memset(out, 0, kNameSlot);
    if (!name)
        return;
    uint64_t size = 0;
    // The length limit matters for names in fixed record fields, which may fill the field without
    // a terminator.
    while (size < length && name[size])
        ++size;
    // Only the last path component counts.
    uint64_t start = 0;
    for (uint64_t i = 0; i < size; ++i)
        if (name[i] == '/' || name[i] == '\\')
            start = i + 1;
    const char* base = name + start;
    uint64_t baseSize = size - start;
    if (baseSize < kNameSlot) {
        memcpy(out, base, size_t(baseSize));
        return;
    }
    // 64 characters or more: the first characters and the extension (from the
    // last dot, at most 32 characters with the dot) make exactly 63.
    uint64_t dot = baseSize;
    for (uint64_t i = 0; i < baseSize; ++i)
        if (base[i] == '.')
            dot = i;
    uint64_t extension = dot < baseSize ? baseSize - dot : 0;
    if (extension > 32)
        extension = 32;
    // The head takes what the extension leaves of 63 characters. A 70-character name ending in
    // ".png" has its dot at 66, so the extension is 4 and the head 59; the last byte stays zero
    // from the memset.
    uint64_t head = kNameSlot - 1 - extension;
    memcpy(out, base, size_t(head));
    if (extension)
        memcpy(out + head, base + dot, size_t(extension));
}

bool ReadAt(KitFile* file, uint64_t offset, void* buffer, uint32_t size)
{
    if (offset > uint64_t(INT64_MAX) || FileSeek(file, int64_t(offset), KIT_SEEK_SET) != 0)
        return false;
    return FileRead(file, buffer, size) == size;
}

bool ReadRecord(KitFile* file, uint32_t index, Record* record)
{
    const KitPackageState& state = file->package;
    if (!state.usable || index >= state.count)
        return false;
    if (state.version == 100) {
        uint8_t raw[144];
        // Version 100 records sit back to back after the header, so no table is needed: index 2 is
        // at 32 + 152 * 2 = 336.
        uint64_t offset = kV100HeaderSize + uint64_t(kV100RecordSize) * index;
        if (!ReadAt(file, offset, raw, sizeof raw))
            return false;
        NormaliseName(reinterpret_cast<const char*>(raw), kV100NameSize, record->name);
        record->offset = offset;
        record->recordSize = kV100RecordSize;
        record->dataOffset = GetU32(raw + 128);
        record->unpackedSize = GetU32(raw + 132);
        record->storedSize = GetU32(raw + 136);
        record->method = raw[140];
        record->sourceTime = 0;
        record->writeTime = 0;
        return true;
    }
    uint8_t raw[kRecordSize];
    uint64_t offset = state.offsets[index];
    if (!ReadAt(file, offset, raw, kRecordSize))
        return false;
    NormaliseName(reinterpret_cast<const char*>(raw + 4), kNameSlot, record->name);
    record->offset = offset;
    record->recordSize = GetU32(raw);
    // Version 200 data follows its record, whose length comes from the file, not from kRecordSize.
    // A record at 28 with size 92 has its data at 120. The sum is 64-bit and cannot wrap.
    record->dataOffset = offset + record->recordSize;
    record->unpackedSize = GetU32(raw + 72);
    record->storedSize = GetU32(raw + 76);
    record->method = raw[80];
    record->sourceTime = GetU32(raw + 84);
    record->writeTime = GetU32(raw + 88);
    return true;
}

void BuildRecord(uint8_t out[kRecordSize], const char* normalisedName, uint32_t unpackedSize,
                 uint32_t storedSize, uint8_t method, uint32_t sourceTime, uint32_t writeTime)
{
    memset(out, 0, kRecordSize);
    PutU32(out, kRecordSize);
    StrCopy(reinterpret_cast<char*>(out + 4), normalisedName, kNameSlot);
    PutU32(out + 72, unpackedSize);
    PutU32(out + 76, storedSize);
    out[80] = method;
    PutU32(out + 84, sourceTime);
    PutU32(out + 88, writeTime);
}

int FindEntry(KitFile* file, const char* name, uint32_t* index)
{
    char wanted[kNameSlot];
    NormaliseName(name, UINT64_MAX, wanted);
    const KitPackageState& state = file->package;
    // With a name table loaded the search needs no file reads; otherwise every record up to the
    // match is read. On any status but 0, index is left as it was.
    if (state.names) {
        for (uint32_t i = 0; i < state.count; ++i)
            if (StrEqual(state.names + uint64_t(i) * kNameSlot, wanted, true)) {
                *index = i;
                return 0;
            }
        return 7;
    }
    Record record;
    for (uint32_t i = 0; i < state.count; ++i) {
        // An unreadable record ends the search, so a read error is not reported as a missing
        // entry.
        if (!ReadRecord(file, i, &record))
            return 1;
        if (StrEqual(record.name, wanted, true)) {
            *index = i;
            return 0;
        }
    }
    return 7;
}

} // namespace epk
