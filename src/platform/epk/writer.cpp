/*
 * Builds a replacement package beside the old one and swaps it in only when complete. Create opens
 * the directory and a new file there, Write, WriteAt and CopyFrom fill it, and Commit flushes it
 * and puts it in place. One failed write or copy sets a lasting flag that makes Commit drop the
 * file, so callers may check late. EncodeEntry is separate: it prepares an entry's record and
 * stored bytes in memory for a caller to write.
 */
#include "epk/writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "epk/lzw.h"
#include "epk/package.h"
#include "epk/write_seam.h"

namespace {

uint32_t gFailAt = 0;
uint32_t gCalls = 0;

// The one place where bytes go into a new package file.
bool SeamWrite(FILE* file, const void* data, size_t size)
{
    ++gCalls;
    // The failing call is counted too, and only that one fails: with gFailAt 2, calls 1 and 3
    // still reach fwrite.
    if (gFailAt != 0 && gCalls == gFailAt)
        return false;
    // Success means stdio took the bytes; a disk error may surface only at the fflush in Commit.
    return fwrite(data, 1, size, file) == size;
}

} // namespace

void PackageFailWriteCall(uint32_t nth)
{
    gFailAt = nth;
    gCalls = 0;
}

uint32_t PackageWriteCallCount()
{
    return gCalls;
}

namespace epk {

bool PackageOutput::Create(const std::string& finalPath, const std::string& exclusiveSuffix)
{
    Abandon();
    if (finalPath.empty())
        return false;
    // A package reached through a symbolic link is replaced where it really lies,
    // so that the link stays a link.
    std::string target = finalPath;
    // realpath gives null for a package that does not exist yet, and the path is then used as
    // given.
    if (char* resolved = realpath(finalPath.c_str(), nullptr)) {
        target = resolved;
        free(resolved);
    }
    struct stat st;
    if (!exclusiveSuffix.empty() && lstat((finalPath + exclusiveSuffix).c_str(), &st) == 0)
        return false; // not ours: left alone
    size_t slash = target.rfind('/');
    // "a.epk" gives ".", "/a.epk" gives "/", "/data/a.epk" gives "/data".
    std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    dirFd_ = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0)
        return false;
    // What a writer of this package killed half-way left goes first.
    KitRemoveStaleTemporaries(dirFd_, name);
    // The exclusive name lies beside the file actually replaced.
    std::string via = exclusiveSuffix.empty() ? std::string() : name + exclusiveSuffix;
    int copy = -1;
    // The stream gets its own descriptor, so that Commit can fclose it while newFile_ still holds
    // the file.
    if (!newFile_.Create(dirFd_, name, via, 0600) || (copy = dup(newFile_.Fd())) < 0 ||
        !(file_ = fdopen(copy, "w+b"))) {
        // Without a stream nothing else owns the copy, and Abandon would not close it.
        if (copy >= 0)
            close(copy);
        Abandon();
        return false;
    }
    final_ = target;
    name_ = name;
    position_ = 0;
    failed_ = false;
    return true;
}

bool PackageOutput::Write(const void* data, size_t size)
{
    if (!file_ || failed_)
        return false;
    // Empty writes never reach the seam, so they don't count as write calls.
    if (size == 0)
        return true;
    if (!SeamWrite(file_, data, size)) {
        failed_ = true;
        return false;
    }
    position_ += size;
    return true;
}

// Meant for patching bytes already written: the end is restored as it was, so offset + size must
// not pass it. With the end at 500, 16 bytes at 0 move position_ to 0, 16, then back to 500.
bool PackageOutput::WriteAt(uint64_t offset, const void* data, size_t size)
{
    if (!file_ || failed_)
        return false;
    uint64_t end = position_;
    if (fseeko(file_, off_t(offset), SEEK_SET) != 0) {
        failed_ = true;
        return false;
    }
    position_ = offset;
    bool ok = Write(data, size);
    if (ok && fseeko(file_, off_t(end), SEEK_SET) != 0)
        failed_ = true;
    position_ = end;
    return !failed_;
}

bool PackageOutput::CopyFrom(KitFile* source, uint64_t offset, uint64_t length)
{
    static const uint32_t kBlock = 32768;
    std::vector<uint8_t> block(kBlock);
    while (length > 0) {
        // 70000 bytes go as 32768, 32768 and 4464: three seam calls.
        uint32_t n = length < kBlock ? uint32_t(length) : kBlock;
        if (!ReadAt(source, offset, block.data(), n) || !Write(block.data(), n)) {
            // A failed read must spoil the output as well, or Commit would accept a partial copy.
            failed_ = true;
            return false;
        }
        offset += n;
        length -= n;
    }
    return !failed_;
}

bool PackageOutput::Commit()
{
    if (!file_ || failed_) {
        Abandon();
        return false;
    }
    // fflush comes first because fsync does not see bytes still in the stdio buffer.
    bool ok = fflush(file_) == 0 && fsync(fileno(file_)) == 0 &&
              fchmod(fileno(file_), KitNewFileMode(dirFd_, name_)) == 0;
    // fclose stands on the left so that it runs even after an earlier failure.
    ok = (fclose(file_) == 0) && ok;
    file_ = nullptr;
    ok = ok && newFile_.Commit();
    Abandon();
    return ok;
}

void PackageOutput::Abandon()
{
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    newFile_.Abandon();
    if (dirFd_ >= 0) {
        close(dirFd_);
        dirFd_ = -1;
    }
}

EncodedEntry::~EncodedEntry()
{
    free(buffer);
}

// Without compression entry->stored points at the caller's data, which must then outlive the
// entry's use.
int EncodeEntry(const char* normalisedName, const void* data, uint32_t size, int method,
                uint32_t sourceTime, EncodedEntry* entry)
{
    if (!data)
        size = 0;
    if (size > kPackageMaxEntrySize)
        return 4;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint8_t stored = PACKAGE_STORE;
    entry->stored = bytes;
    entry->storedSize = size;
    if (size > 0 && (method == PACKAGE_LZW || method == PACKAGE_ZLIB)) {
        // Sizes compared as signed numbers: a compressed form is kept only when it
        // is smaller than size - 4.
        int64_t keepBelow = int64_t(size) - 4;
        uint64_t capacity = uint64_t(size) + size / 100 + 12;
        entry->buffer = static_cast<uint8_t*>(malloc(size_t(capacity)));
        if (!entry->buffer)
            return 2;
        if (method == PACKAGE_LZW) {
            // Sizes up to 6 leave no room for a gain, so LZW is not tried and the data stays
            // stored.
            int64_t giveUpAt = int64_t(size) - 6;
            uint32_t length = giveUpAt > 0 ? LzwEncode(bytes, size, entry->buffer, uint32_t(giveUpAt)) : 0;
            if (length > 0 && int64_t(length) < keepBelow) {
                stored = PACKAGE_LZW;
                entry->stored = entry->buffer;
                entry->storedSize = length;
            }
        } else {
            uLongf length = uLongf(capacity);
            if (compress2(entry->buffer, &length, bytes, size, Z_DEFAULT_COMPRESSION) == Z_OK &&
                int64_t(length) < keepBelow) {
                stored = PACKAGE_ZLIB;
                entry->stored = entry->buffer;
                entry->storedSize = uint32_t(length);
            }
        }
        // entry->stored still points at the caller's bytes here, so the buffer can go.
        if (stored == PACKAGE_STORE) {
            free(entry->buffer);
            entry->buffer = nullptr;
        }
    }
    BuildRecord(entry->record, normalisedName, size, entry->storedSize, stored, sourceTime,
                uint32_t(time(nullptr)));
    return 0;
}

} // namespace epk
