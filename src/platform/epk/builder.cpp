/*
 * Streams a package front to back. A zeroed header holds the place, each added entry appends its
 * record and stored data while its file offset is remembered, and finishing writes those offsets
 * as the trailing table, then the real header, which needs the final count. A non-null out marks a
 * package in progress, so adding and finishing fail before a begin and after a finish or abandon.
 */
#include "epk/builder.h"

#include "epk/format.h"
#include "epk/writer.h"
#include "kit/path.h"

using namespace epk;

PackageBuilder::PackageBuilder() = default;

PackageBuilder::~PackageBuilder() = default;

int PackageBuildBegin(PackageBuilder* builder, const char* path, uint32_t tag)
{
    if (!builder || !path)
        return 4;
    builder->out.reset(new PackageOutput());
    builder->offsets.clear();
    builder->tag = tag;
    uint8_t header[kHeaderSize] = {0}; // written for real by PackageBuildFinish
    if (!builder->out->Create(KitHostPath(path), std::string()) ||
        !builder->out->Write(header, kHeaderSize)) {
        builder->out.reset();
        return 1;
    }
    return 0;
}

int PackageBuildAdd(PackageBuilder* builder, const char* name, const void* data, uint32_t size,
                    int method, uint32_t sourceTime)
{
    if (!builder || !builder->out)
        return 4;
    char normalised[kNameSlot];
    NormaliseName(name, UINT64_MAX, normalised);
    EncodedEntry entry;
    int status = EncodeEntry(normalised, data, size, method, sourceTime, &entry);
    if (status != 0)
        return status;
    uint64_t offset = builder->out->Position();
    // Counts the offset table too, with this entry's own slot, so the finished file stays within
    // 32-bit offsets. A first entry at 28 with 100 stored bytes gives 28 + 92 + 100 + 4 = 224.
    uint64_t end = offset + kRecordSize + entry.storedSize + 4 * (uint64_t(builder->offsets.size()) + 1);
    if (end > UINT32_MAX)
        return 1;
    if (!builder->out->Write(entry.record, kRecordSize) ||
        !builder->out->Write(entry.stored, entry.storedSize))
        return 1;
    builder->offsets.push_back(uint32_t(offset));
    return 0;
}

int PackageBuildFinish(PackageBuilder* builder)
{
    if (!builder || !builder->out)
        return 1;
    std::vector<uint8_t> table(builder->offsets.size() * 4);
    for (size_t i = 0; i < builder->offsets.size(); ++i)
        PutU32(table.data() + 4 * i, builder->offsets[i]);
    uint8_t header[kHeaderSize];
    BuildHeader(header, builder->tag, uint32_t(builder->offsets.size()));
    // Commit runs only once both the table and the header are written.
    bool ok = builder->out->Write(table.data(), table.size()) &&
              builder->out->WriteAt(0, header, kHeaderSize) && builder->out->Commit();
    builder->out.reset();
    return ok ? 0 : 1;
}

void PackageBuildAbandon(PackageBuilder* builder)
{
    if (builder)
        builder->out.reset();
}
