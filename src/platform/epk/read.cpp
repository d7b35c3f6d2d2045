#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "epk/format.h"
#include "epk/lzw.h"
#include "epk/package.h"

using namespace epk;

namespace {

// A name table ends with one extra slot that no normalised name can fill (a zero
// first byte followed by a non-zero byte), so that PackageShareNames can check
// that a table belongs to a package of the same entry count without reading
// beyond it.
constexpr uint8_t kTableEndMark = 0xFF;

bool IsTableEnd(const char* slot)
{
    return slot[0] == 0 && uint8_t(slot[1]) == kTableEndMark;
}

// Reads and decodes the data of record into a new block. See PackageReadEntry.
int ReadData(KitFile* file, const Record& record, void** data, uint32_t* size)
{
    const KitPackageState& state = file->package;
    if (record.unpackedSize == 0)
        return 0;
    if (record.unpackedSize > kPackageMaxEntrySize)
        return 2;
    if (record.method > PACKAGE_ZLIB)
        return 8;
    // Method 0 reads the unpacked size, the others the stored size; either way
    // the bytes must lie inside the entry area.
    uint32_t readSize = record.method == PACKAGE_STORE ? record.unpackedSize : record.storedSize;
    if (record.dataOffset + readSize > state.areaEnd)
        return 8;
    // Neither decoder can expand its input beyond a fixed ratio (LZW: 255 bytes
    // per 9-bit code; deflate: 1032 to 1), so a larger unpacked size is damage and
    // is refused before allocating for it.
    uint64_t stored = readSize;
    if ((record.method == PACKAGE_LZW && record.unpackedSize > stored * 8 / 9 * 255) ||
        (record.method == PACKAGE_ZLIB && record.unpackedSize > stored * 1100 + 1024))
        return 8;
    uint8_t* out = static_cast<uint8_t*>(MemAlloc(record.unpackedSize));
    if (!out)
        return 2;
    if (record.method == PACKAGE_STORE) {
        if (!ReadAt(file, record.dataOffset, out, readSize)) {
            MemFree(out);
            return 1;
        }
    } else {
        uint8_t* stored = static_cast<uint8_t*>(MemAlloc(readSize));
        if (!stored) {
            MemFree(out);
            return 2;
        }
        int status = 0;
        if (readSize && !ReadAt(file, record.dataOffset, stored, readSize)) {
            status = 1;
        } else if (record.method == PACKAGE_LZW) {
            if (!LzwDecode(stored, readSize, out, record.unpackedSize))
                status = 8;
        } else {
            uLongf outSize = record.unpackedSize;
            if (uncompress(out, &outSize, stored, readSize) != Z_OK || outSize != record.unpackedSize)
                status = 8;
        }
        MemFree(stored);
        if (status != 0) {
            MemFree(out);
            return status;
        }
    }
    *data = out;
    *size = record.unpackedSize;
    return 0;
}

} // namespace

void PackageNormaliseName(const char* name, char out[64])
{
    NormaliseName(name, UINT64_MAX, out);
}

char* PackageLoadNames(KitFile* file)
{
    if (!file || !file->handle || !file->package.usable || file->package.count == 0)
        return nullptr;
    uint32_t count = file->package.count;
    // The probe bounded count by the file's size, so this is at most ~2/3 of it.
    uint64_t bytes = (uint64_t(count) + 1) * kNameSlot;
    char* table = static_cast<char*>(MemAlloc(size_t(bytes)));
    if (!table)
        return nullptr;
    memset(table, 0, size_t(bytes));
    Record record;
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadRecord(file, i, &record)) {
            MemFree(table);
            return nullptr;
        }
        memcpy(table + uint64_t(i) * kNameSlot, record.name, kNameSlot);
    }
    char* end = table + uint64_t(count) * kNameSlot;
    end[1] = char(kTableEndMark);
    PutU32(reinterpret_cast<uint8_t*>(end + 4), count);
    file->package.names = table;
    return table;
}

int PackageShareNames(KitFile* file, const char* table)
{
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (!table)
        return 4;
    uint32_t count = file->package.count;
    for (uint32_t i = 0; i < count; ++i)
        if (IsTableEnd(table + uint64_t(i) * kNameSlot))
            return 4;
    const char* end = table + uint64_t(count) * kNameSlot;
    if (!IsTableEnd(end) || GetU32(reinterpret_cast<const uint8_t*>(end + 4)) != count)
        return 4;
    file->package.names = table;
    return 0;
}

int PackageReadEntryAt(KitFile* file, uint32_t index, void** data, uint32_t* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (!data || !size || index >= file->package.count)
        return 4;
    Record record;
    if (!ReadRecord(file, index, &record))
        return 1;
    return ReadData(file, record, data, size);
}

int PackageFindEntry(KitFile* file, const char* name, uint32_t* index)
{
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (!index)
        return 4;
    return FindEntry(file, name, index);
}

int PackageReadEntry(KitFile* file, void** data, uint32_t* size, const char* name)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (!data || !size)
        return 4;
    uint32_t index = 0;
    int status = FindEntry(file, name, &index);
    if (status != 0)
        return status;
    return PackageReadEntryAt(file, index, data, size);
}

int PackageGetEntry(KitFile* file, uint32_t index, PackageEntryInfo* info)
{
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (!info || index >= file->package.count)
        return 4;
    Record record;
    if (!ReadRecord(file, index, &record))
        return 1;
    memcpy(info->name, record.name, kNameSlot);
    info->unpackedSize = record.unpackedSize;
    info->storedSize = record.storedSize;
    info->method = record.method;
    info->sourceTime = record.sourceTime;
    info->writeTime = record.writeTime;
    return 0;
}
