#pragma once
// Helpers of the package tests: a temporary directory, files as byte vectors,
// game-like sample data and packages composed byte by byte.
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// A fresh directory under the system's temporary directory, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    const std::string& Dir() const { return dir_; }
    // The names of the files in the directory, sorted.
    std::vector<std::string> Files() const;

private:
    std::string dir_;
};

Bytes ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const Bytes& bytes);

// Sentences of an adventure's dialog (deterministic for a seed).
Bytes GameText(size_t size, uint32_t seed);
// An uncompressed 16-bit picture: gradients, flat panels and a little noise.
Bytes GamePicture(uint32_t width, uint32_t height, uint32_t seed);
// Bytes of a simple pseudo-random generator.
Bytes Noise(size_t size, uint32_t seed);

void PutU32(Bytes* bytes, size_t offset, uint32_t value);
uint32_t GetU32(const Bytes& bytes, size_t offset);

// One entry of a package composed by hand. stored is written as is; unpacked
// and method go into the record unchanged, so any inconsistency can be made.
struct RawEntry {
    std::string name;
    Bytes stored;
    uint32_t unpacked;
    uint8_t method;
    uint32_t recordSize = 92;   // version 200 record size field
};

// A version 200 package: header (headerSize bytes, the extra bytes zero),
// records and data in order, the offset table; the checksum is right.
Bytes ComposeV200(const std::vector<RawEntry>& entries, uint32_t tag = 0, uint32_t headerSize = 28);
// Recomputes the checksum of a composed version 200 header after a change.
void FixChecksum(Bytes* package);
// A version 100 package: 32-byte header, 152-byte records, then the data.
Bytes ComposeV100(const std::vector<RawEntry>& entries, uint32_t tag = 0);

// An entry stored raw.
RawEntry Stored(const std::string& name, const Bytes& data);
