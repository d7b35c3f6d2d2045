/*
 * Decides whether an opened file is a package the other code may use, and fills file->package with
 * what reads and writes rely on. PackageProbe resets that state, picks a version routine by the
 * first four bytes, and leaves the file positioned at its start. A version routine either records
 * a problem and returns, or sets the end of the entry area and, as its last step, marks the
 * package usable.
 */
#include <cstring>

#include "epk/format.h"
#include "epk/package.h"

using namespace epk;

namespace {

void ProbeVersion100(KitFile* file, uint64_t fileSize, KitPackageState* state)
{
    uint8_t header[kV100HeaderSize];
    state->version = 100;
    if (!ReadAt(file, 0, header, sizeof header)) {
        state->problem = PACKAGE_TRUNCATED;
        return;
    }
    state->tag = GetU32(header + 4);
    state->count = GetU32(header + 16);
    // The product is taken in 64 bits, so a huge count from a damaged header cannot wrap round and
    // pass.
    if (kV100HeaderSize + uint64_t(kV100RecordSize) * state->count > fileSize) {
        state->problem = PACKAGE_TRUNCATED;
        return;
    }
    // This version has no table at the end, so entries may reach to the last byte.
    state->areaEnd = fileSize;
    state->usable = true;
}

void ProbeVersion200(KitFile* file, uint64_t fileSize, const uint8_t header[kHeaderSize],
                     KitPackageState* state)
{
    state->version = 200;
    state->tag = GetU32(header + 4);
    state->headerSize = GetU32(header + 8);
    state->count = GetU32(header + 16);
    // Only the low byte of the field is compared: 200 passes, while 300 (0x12C) has the low byte
    // 44 and is refused.
    if ((GetU32(header + 12) & 0xFF) < 200) {
        state->problem = PACKAGE_BAD_VERSION;
        return;
    }
    if (HeaderChecksum(header) != GetU32(header + 20)) {
        state->problem = PACKAGE_BAD_CHECKSUM;
        return;
    }
    // Every entry needs its table slot and at least one record inside the area
    // between the header and the table.
    uint64_t count = state->count;
    uint64_t headerSize = state->headerSize;
    // Passing also means that 4 * count fits the uint32_t length given to ReadAt and that
    // tableStart cannot go below zero.
    if (headerSize < kHeaderSize || headerSize + count * (kRecordSize + 4) > fileSize ||
        4 * count > UINT32_MAX) {
        state->problem = PACKAGE_TRUNCATED;
        return;
    }
    uint64_t tableStart = fileSize - 4 * count;
    std::vector<uint8_t> table(size_t(4 * count));
    if (count && !ReadAt(file, tableStart, table.data(), uint32_t(4 * count))) {
        state->problem = PACKAGE_TRUNCATED;
        return;
    }
    state->offsets.resize(size_t(count));
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t offset = GetU32(&table[size_t(4 * i)]);
        // Only the fixed record must fit before the table here; the range of an entry's data is
        // checked when it is read.
        if (offset < headerSize || uint64_t(offset) + kRecordSize > tableStart) {
            state->offsets.clear();
            state->problem = PACKAGE_TRUNCATED;
            return;
        }
        state->offsets[size_t(i)] = offset;
    }
    state->areaEnd = tableStart;
    state->usable = true;
}

} // namespace

const char* PackageProblemText(int problem)
{
    switch (problem) {
    case PACKAGE_OK: return "usable";
    case PACKAGE_NOT_RECOGNISED: return "not recognised as a package";
    case PACKAGE_BAD_VERSION: return "unsupported version";
    case PACKAGE_BAD_CHECKSUM: return "header checksum does not match";
    case PACKAGE_TRUNCATED: return "truncated or damaged: its tables do not fit the file";
    }
    return "unknown problem";
}

void PackageProbe(KitFile* file)
{
    file->package = KitPackageState();
    KitPackageState& state = file->package;
    // This stands unless a version routine runs and records something else. Those routines leave
    // it alone on success, which is why it is overwritten at the end.
    state.problem = PACKAGE_NOT_RECOGNISED;
    uint64_t fileSize = FileSize(file);
    uint8_t header[kHeaderSize];
    if (fileSize >= 4 && ReadAt(file, 0, header, 4)) {
        if (memcmp(header, "EPCK", 4) == 0) {
            ProbeVersion100(file, fileSize, &state);
        } else if (memcmp(header, "EPK2", 4) == 0) {
            // With the magic present but less than a full header, the file counts as a truncated
            // package and not as an unknown one.
            if (ReadAt(file, 0, header, kHeaderSize))
                ProbeVersion200(file, fileSize, header, &state);
            else {
                state.version = 200;
                state.problem = PACKAGE_TRUNCATED;
            }
        }
    }
    if (state.usable)
        state.problem = PACKAGE_OK;
    FileSeek(file, 0, KIT_SEEK_SET);
}
