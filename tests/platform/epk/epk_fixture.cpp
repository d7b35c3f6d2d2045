/*
 * Backs the package tests with scratch directories, repeatable sample data and packages laid out
 * field by field. The sample generators all draw from Next, whose state starts at the caller's
 * seed, so equal arguments give equal bytes. The composers build a package in memory and store
 * numbers low byte first through PutU32; the version 200 one computes the checksum last because it
 * covers header fields set before it. A test can damage the returned bytes, call FixChecksum if
 * the header must stay valid, and write the result into a TempDir.
 */
#include "epk_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "epk/md5.h"

namespace fs = std::filesystem;

TempDir::TempDir()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer with a
    // terminating zero.
    std::string pattern = (fs::temp_directory_path() / "k2-epk-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    // On failure dir_ stays empty, and the destructor then removes nothing.
    if (mkdtemp(buffer.data()))
        dir_ = buffer.data();
}

TempDir::~TempDir()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!dir_.empty())
        fs::remove_all(dir_, ec);
}

std::vector<std::string> TempDir::Files() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
    std::sort(names.begin(), names.end());
    return names;
}

Bytes ReadBytes(const std::string& path)
{
    // A file that cannot be opened reads as an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

namespace {

// A linear congruential step modulo 2^32. The low bits of such a generator repeat quickly, so the
// lowest eight are dropped and the result has 24 bits.
uint32_t Next(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

} // namespace

Bytes GameText(size_t size, uint32_t seed)
{
    static const char* const words[] = {
        "the", "door", "is", "locked", "Maren", "looks", "at", "old", "key", "under", "a",
        "stone", "lantern", "harbour", "I", "need", "to", "find", "way", "into", "tower",
        "before", "night", "falls", "you", "can't", "go", "there", "yet", "keeper", "said",
        "something", "about", "north", "wind", "and", "ship", "that", "never", "came", "back",
        "perhaps", "map", "will", "help", "me", "with", "this", "strange", "symbol"};
    const size_t wordCount = sizeof words / sizeof words[0];
    uint32_t state = seed;
    std::string text;
    unsigned line = 10;
    while (text.size() < size) {
        text += std::to_string(line++) + " 0 voice_" + std::to_string(Next(&state) % 500) + " ";
        size_t n = 4 + Next(&state) % 12;
        for (size_t i = 0; i < n; ++i) {
            text += words[Next(&state) % wordCount];
            text += i + 1 < n ? " " : (Next(&state) % 3 ? "." : "?");
        }
        text += "\r\n";
    }
    // The loop stops after a whole line, so the text is cut to the exact size and may end inside a
    // word.
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

Bytes GamePicture(uint32_t width, uint32_t height, uint32_t seed)
{
    Bytes pixels(size_t(width) * height * 2);
    uint32_t state = seed;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Scaled to 5, 6 and 5 bits: at width 160 the last column gives 159 * 31 / 160 = 30,
            // so no channel spills into its neighbour.
            uint32_t r = (x * 31) / width, g = (y * 63) / height, b = ((x + y) / 16) & 31;
            if ((x / 40 + y / 30) % 3 == 0) // flat panels
                r = 20, g = 40, b = 8;
            if (Next(&state) % 16 == 0)     // grain
                b ^= 1;
            // A panel without grain is 20, 40, 8, which packs to 0xA508 and is stored as 08 A5.
            uint16_t value = uint16_t(r << 11 | g << 5 | b);
            size_t at = (size_t(y) * width + x) * 2;
            pixels[at] = uint8_t(value);
            pixels[at + 1] = uint8_t(value >> 8);
        }
    return pixels;
}

Bytes Noise(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    uint32_t state = seed;
    for (auto& b : bytes)
        b = uint8_t(Next(&state));
    return bytes;
}

// Overwrites four existing bytes; the vector is not grown, so offset + 4 must not exceed its size.
void PutU32(Bytes* bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        (*bytes)[offset + i] = uint8_t(value >> (8 * i));
}

uint32_t GetU32(const Bytes& bytes, size_t offset)
{
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

void FixChecksum(Bytes* package)
{
    // The sum is taken over the first 28 bytes with its own field at 20 zeroed, so calling this
    // again gives the same value. Records, the offset table and any extra header bytes are not
    // covered.
    uint8_t header[28];
    memcpy(header, package->data(), 28);
    memset(header + 20, 0, 4);
    uint8_t digest[16];
    Md5Digest(header, 28, digest);
    uint32_t sum = uint32_t(digest[0]) | uint32_t(digest[1]) << 8 | uint32_t(digest[2]) << 16 |
                   uint32_t(digest[3]) << 24;
    PutU32(package, 20, sum + 0x2F6B3E19u);
}

Bytes ComposeV200(const std::vector<RawEntry>& entries, uint32_t tag, uint32_t headerSize)
{
    // headerSize must be at least 28, since the fixed fields and the checksum use that many bytes.
    Bytes out(headerSize, 0);
    memcpy(out.data(), "EPK2", 4);
    PutU32(&out, 4, tag);
    PutU32(&out, 8, headerSize);
    PutU32(&out, 12, 200);
    PutU32(&out, 16, uint32_t(entries.size()));
    std::vector<uint32_t> offsets;
    for (const RawEntry& e : entries) {
        offsets.push_back(uint32_t(out.size()));
        // The record takes at least 92 bytes even when its size field claims fewer, so the fixed
        // fields always fit.
        Bytes record(e.recordSize > 92 ? e.recordSize : 92, 0);
        PutU32(&record, 0, e.recordSize);
        // At most 63 bytes are copied, which leaves a zero after the longest name.
        memcpy(record.data() + 4, e.name.data(), std::min<size_t>(e.name.size(), 63));
        PutU32(&record, 72, e.unpacked);
        PutU32(&record, 76, uint32_t(e.stored.size()));
        record[80] = e.method;
        PutU32(&record, 84, 1234);
        PutU32(&record, 88, 5678);
        out.insert(out.end(), record.begin(), record.end());
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    }
    // The table follows the last entry's data, so with two entries the first offset sits 8 bytes
    // before the end.
    for (uint32_t offset : offsets) {
        out.resize(out.size() + 4);
        PutU32(&out, out.size() - 4, offset);
    }
    FixChecksum(&out);
    return out;
}

Bytes ComposeV100(const std::vector<RawEntry>& entries, uint32_t tag)
{
    // All records are reserved before any data is appended, so out.size() is the data offset of
    // the entry at hand: 336 for the first of two.
    Bytes out(32 + 152 * entries.size(), 0);
    memcpy(out.data(), "EPCK", 4);
    PutU32(&out, 4, tag);
    PutU32(&out, 16, uint32_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const RawEntry& e = entries[i];
        size_t record = 32 + 152 * i;
        memcpy(out.data() + record, e.name.data(), std::min<size_t>(e.name.size(), 127));
        PutU32(&out, record + 128, uint32_t(out.size()));
        PutU32(&out, record + 132, e.unpacked);
        PutU32(&out, record + 136, uint32_t(e.stored.size()));
        PutU32(&out, record + 140, e.method);
        out.insert(out.end(), e.stored.begin(), e.stored.end());
    }
    return out;
}

RawEntry Stored(const std::string& name, const Bytes& data)
{
    return RawEntry{name, data, uint32_t(data.size()), 0};
}
