// PackageWriteEntry: the new package is composed beside the old one from the old
// package's bytes and the new entry, then renamed over it.
#include <cstring>
#include <vector>

#include "epk/format.h"
#include "epk/package.h"
#include "epk/writer.h"

using namespace epk;

namespace {

constexpr uint64_t kMaxPackageSize = UINT32_MAX; // offsets are 32-bit

// Closes file and opens the committed package under the same path and mode.
int Reopen(KitFile* file, int mode)
{
    std::string host = file->hostPath;
    FileClose(file);
    return FileOpen(file, host.c_str(), mode);
}

void PutTable(std::vector<uint8_t>* bytes, const std::vector<uint64_t>& offsets)
{
    bytes->resize(offsets.size() * 4);
    for (size_t i = 0; i < offsets.size(); ++i)
        PutU32(bytes->data() + 4 * i, uint32_t(offsets[i]));
}

// Version 200: header, the old entry area moved to start at 28 with the replaced
// entry's record and data swapped for the new ones (or the new entry appended),
// then the table, whose offsets shift with the bytes they point at.
int WriteVersion200(KitFile* file, bool replacing, uint32_t index, const EncodedEntry& entry)
{
    const KitPackageState& state = file->package;
    const uint64_t areaStart = state.headerSize;
    const uint64_t areaEnd = state.areaEnd;
    uint64_t from = areaEnd, to = areaEnd; // the bytes the new entry replaces
    if (replacing) {
        Record old;
        if (!ReadRecord(file, index, &old))
            return 1;
        from = old.offset;
        to = old.offset + old.recordSize + uint64_t(old.storedSize);
        if (to > areaEnd)
            return 5;
        for (uint32_t i = 0; i < state.count; ++i)
            if (state.offsets[i] > from && state.offsets[i] < to)
                return 5; // another record inside the bytes being replaced
    }
    const int64_t shift = int64_t(kHeaderSize) - int64_t(areaStart);
    const int64_t delta = int64_t(kRecordSize) + int64_t(entry.storedSize) - int64_t(to - from);
    const uint32_t count = state.count + (replacing ? 0 : 1);
    if (int64_t(areaEnd) + shift + delta + 4 * int64_t(count) > int64_t(kMaxPackageSize))
        return 1;

    std::vector<uint64_t> offsets(count);
    for (uint32_t i = 0; i < state.count; ++i) {
        uint64_t offset = state.offsets[i];
        int64_t moved = int64_t(offset) + shift + (offset > from ? delta : 0);
        offsets[i] = uint64_t(moved);
    }
    if (replacing)
        offsets[index] = uint64_t(int64_t(from) + shift);
    else
        offsets[count - 1] = uint64_t(int64_t(areaEnd) + shift);

    uint8_t header[kHeaderSize];
    BuildHeader(header, state.tag, count);
    std::vector<uint8_t> table;
    PutTable(&table, offsets);

    PackageOutput out;
    if (!out.Create(file->hostPath, std::string()))
        return 1;
    bool ok = out.Write(header, kHeaderSize) && out.CopyFrom(file, areaStart, from - areaStart) &&
              out.Write(entry.record, kRecordSize) && out.Write(entry.stored, entry.storedSize) &&
              out.CopyFrom(file, to, areaEnd - to) && out.Write(table.data(), table.size()) &&
              out.Commit();
    return ok ? 0 : 1;
}

// Version 100: every entry becomes a version 200 record (times 0) followed by its
// stored bytes, in index order, with the new entry in place of the replaced one
// or after the last; written into the "_tmp" file, which is then renamed over the
// package.
int WriteUpgraded(KitFile* file, PackageOutput* out, bool replacing, uint32_t index,
                  const EncodedEntry& entry)
{
    const KitPackageState& state = file->package;
    const uint32_t count = state.count + (replacing ? 0 : 1);
    uint8_t header[kHeaderSize];
    BuildHeader(header, state.tag, count);
    if (!out->Write(header, kHeaderSize))
        return 1;
    std::vector<uint64_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i) {
        offsets[i] = out->Position();
        if (offsets[i] > kMaxPackageSize)
            return 1;
        if (i == state.count || (replacing && i == index)) {
            if (!out->Write(entry.record, kRecordSize) || !out->Write(entry.stored, entry.storedSize))
                return 1;
            continue;
        }
        Record old;
        if (!ReadRecord(file, i, &old))
            return 1;
        // The entry keeps exactly the bytes a read of it gives: a stored entry is
        // read by its unpacked size, whatever its stored size says, so that many
        // bytes are copied and the record says so. Bytes a read would refuse as
        // lying outside the entry area are refused here too.
        uint32_t storedSize = old.method == PACKAGE_STORE ? old.unpackedSize : old.storedSize;
        if (old.dataOffset + storedSize > state.areaEnd)
            return 8;
        uint8_t record[kRecordSize];
        BuildRecord(record, old.name, old.unpackedSize, storedSize, old.method, 0, 0);
        if (!out->Write(record, kRecordSize) || !out->CopyFrom(file, old.dataOffset, storedSize))
            return 1;
    }
    std::vector<uint8_t> table;
    PutTable(&table, offsets);
    if (out->Position() + table.size() > kMaxPackageSize || !out->Write(table.data(), table.size()))
        return 1;
    return out->Commit() ? 0 : 1;
}

} // namespace

int PackageWriteEntry(KitFile* file, const char* name, const void* data, uint32_t size,
                      bool replace, int method, uint32_t sourceTime)
{
    if (!file || !file->handle || !file->package.usable)
        return 5;
    if (file->mode != KIT_FILE_WRITE && file->mode != KIT_FILE_READWRITE)
        return 1;
    if (!data)
        size = 0;
    if (size > kPackageMaxEntrySize)
        return 4;

    // A version 100 package is upgraded through "<path>_tmp", which must not exist.
    PackageOutput upgrade;
    const bool upgrading = file->package.version == 100;
    if (upgrading && !upgrade.Create(file->hostPath, "_tmp"))
        return 1;

    char normalised[kNameSlot];
    NormaliseName(name, UINT64_MAX, normalised);
    uint32_t index = 0;
    int found = FindEntry(file, normalised, &index);
    if (found == 1)
        return 1;
    const bool replacing = found == 0;
    if (replacing && !replace)
        return 9;

    EncodedEntry entry;
    int status = EncodeEntry(normalised, data, size, method, sourceTime, &entry);
    if (status != 0)
        return status;

    const int mode = file->mode;
    status = upgrading ? WriteUpgraded(file, &upgrade, replacing, index, entry)
                       : WriteVersion200(file, replacing, index, entry);
    if (status != 0)
        return status;
    return Reopen(file, upgrading ? KIT_FILE_READWRITE : mode);
}
