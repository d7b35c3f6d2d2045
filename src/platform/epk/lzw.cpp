#include "epk/lzw.h"

#include <cstring>

namespace {

constexpr uint32_t kFirstWidth = 9;
constexpr uint32_t kFirstLimit = 512;
constexpr uint32_t kMaxEntries = 4000 - 256; // the dictionary is emptied at this many entries
constexpr uint32_t kMaxMatch = 191;          // longest code string

inline void PutU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

inline void PutBigEndian(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The encoder's dictionary: an open-addressing hash from (code of a string, next
// byte) to the code of the longer string. Only the first entry made for a key is
// kept, which is the entry a search in entry order finds first: a string can
// enter the dictionary twice only when it is 192 bytes long, and such strings are
// never extended. A slot holds key << 12 | code (codes stay below 4001, so a key
// fits 20 bits and no filled slot is all ones); 64 KiB, emptied at each reset.
// The table is kept at most a quarter full so that most searches end at their
// first slot.
class EncoderDictionary {
public:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;

    EncoderDictionary() { Clear(); }

    void Clear() { memset(slots_, 0xFF, sizeof slots_); }

    // The code for key, or 0 with *free set to the empty slot where it belongs.
    uint32_t Find(uint32_t key, uint32_t* free) const
    {
        for (uint32_t i = Hash(key);; i = (i + 1) & kMask) {
            uint32_t slot = slots_[i];
            if (slot >> 12 == key)
                return slot & 0xFFF;
            if (slot == kEmpty) {
                *free = i;
                return 0;
            }
        }
    }

    // Fills the slot that Find gave for key.
    void Fill(uint32_t free, uint32_t key, uint32_t code) { slots_[free] = key << 12 | code; }

    // Records code for key unless the key already has a code.
    void Insert(uint32_t key, uint32_t code)
    {
        uint32_t free = 0;
        if (Find(key, &free) == 0)
            Fill(free, key, code);
    }

    static uint32_t Key(uint32_t prefix, uint8_t byte) { return prefix << 8 | byte; }

private:
    static constexpr uint32_t kBits = 14; // 16384 slots for at most 3745 entries
    static constexpr uint32_t kMask = (1u << kBits) - 1;
    static uint32_t Hash(uint32_t key) { return (key * 0x9E3779B1u) >> (32 - kBits); }

    uint32_t slots_[1u << kBits];
};

} // namespace

uint32_t LzwEncode(const uint8_t* in, uint32_t size, uint8_t* out, uint32_t giveUpAt)
{
    if (giveUpAt <= kLzwHeaderSize + 1)
        return 0;
    EncoderDictionary dictionary; // 64 KiB on the stack, emptied by its constructor

    memset(out, 0, kLzwHeaderSize);
    uint32_t pos = kLzwHeaderSize; // next byte of out
    uint64_t bits = 0;             // pending bits, the newest in the low end
    uint32_t pending = 0;          // number of pending bits (< 32 between codes)
    uint32_t width = kFirstWidth, limit = kFirstLimit, count = 0;

    if (size > 0) {
        uint32_t match = in[0], matchLength = 1;
        uint32_t i = 1;
        for (;;) {
            // Extend the match while the longer string is in the dictionary.
            uint32_t key = 0, free = 0;
            bool searched = false;
            while (i < size) {
                key = EncoderDictionary::Key(match, in[i]);
                if (matchLength >= kMaxMatch)
                    break;
                uint32_t code = dictionary.Find(key, &free);
                if (code == 0) {
                    searched = true;
                    break;
                }
                match = code;
                ++matchLength;
                ++i;
            }
            bits = bits << width | match;
            pending += width;
            if (pending >= 32) {
                pending -= 32;
                PutBigEndian(out + pos, uint32_t(bits >> pending));
                pos += 4;
            }
            if (pos + (pending + 7) / 8 >= giveUpAt)
                return 0;
            if (i >= size)
                break;
            if (searched)
                dictionary.Fill(free, key, 256 + count);
            else
                dictionary.Insert(key, 256 + count);
            ++count;
            match = in[i++];
            matchLength = 1;
            if (count + 255 > 3999) {
                count = 0;
                width = kFirstWidth;
                limit = kFirstLimit;
                dictionary.Clear();
            } else if (count + 255 >= limit) {
                ++width;
                limit <<= 1;
            }
        }
    }
    // The last bits, padded with zeros to a whole byte.
    for (; pending >= 8; pending -= 8)
        out[pos++] = uint8_t(bits >> (pending - 8));
    if (pending)
        out[pos++] = uint8_t(bits << (8 - pending));
    if (pos >= giveUpAt)
        return 0;
    PutU32(out + 8, pos);
    PutU32(out + 12, size);
    return pos;
}

bool LzwDecode(const uint8_t* stream, uint32_t streamSize, uint8_t* out, uint32_t outSize)
{
    if (!stream || streamSize < kLzwHeaderSize)
        return false;
    uint32_t length = GetU32(stream + 8);
    if (length < kLzwHeaderSize || length > streamSize || GetU32(stream + 12) != outSize)
        return false;

    // Entry k is the output bytes [offset[k], offset[k] + size[k]).
    uint32_t entryOffset[kMaxEntries];
    uint8_t entrySize[kMaxEntries];

    const uint8_t* p = stream + kLzwHeaderSize;
    const uint8_t* end = stream + length;
    uint64_t bitsLeft = uint64_t(length - kLzwHeaderSize) * 8;
    uint64_t acc = 0;      // unread bits, the oldest at bit accBits - 1
    uint32_t accBits = 0;
    uint32_t width = kFirstWidth, limit = kFirstLimit, count = 0;
    bool havePrevious = false;
    uint32_t previousOffset = 0, previousSize = 0;
    uint32_t pos = 0;

    while (bitsLeft >= width) {
        if (accBits < width) {
            if (end - p >= 4) {
                acc = acc << 32 | uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
                p += 4;
                accBits += 32;
            } else {
                while (accBits < width) {
                    acc = acc << 8 | *p++;
                    accBits += 8;
                }
            }
        }
        accBits -= width;
        bitsLeft -= width;
        uint32_t code = uint32_t(acc >> accBits) & ((1u << width) - 1);

        if (!havePrevious) {
            // The first code after the start or a reset is a literal.
            if (code >= 256 || pos >= outSize)
                return false;
            out[pos] = uint8_t(code);
            previousOffset = pos++;
            previousSize = 1;
            havePrevious = true;
            continue;
        }

        // Every later code adds previous string + the first byte of its own
        // string, which in the output is the byte right after the previous string.
        if (previousSize + 1 > 255)
            return false;
        uint32_t stringSize;
        if (code < 256) {
            if (pos >= outSize)
                return false;
            out[pos] = uint8_t(code);
            stringSize = 1;
        } else if (code - 256 < count) {
            uint32_t k = code - 256;
            uint32_t from = entryOffset[k];
            stringSize = entrySize[k];
            if (stringSize > outSize - pos)
                return false;
            if (pos - from >= 16 && outSize - pos >= 256) {
                // Copy in 16-byte pieces; every piece reads bytes already written.
                for (uint32_t i = 0; i < stringSize; i += 16)
                    memcpy(out + pos + i, out + from + i, 16);
            } else {
                memcpy(out + pos, out + from, stringSize);
            }
        } else if (code - 256 == count) {
            // The entry not yet added: previous string + its own first byte.
            stringSize = previousSize + 1;
            if (stringSize > outSize - pos)
                return false;
            memcpy(out + pos, out + previousOffset, previousSize);
            out[pos + previousSize] = out[previousOffset];
        } else {
            return false;
        }
        entryOffset[count] = previousOffset;
        entrySize[count] = uint8_t(previousSize + 1);
        ++count;
        previousOffset = pos;
        previousSize = stringSize;
        pos += stringSize;

        // Once the string is output and is the previous string: a reset leaves no
        // previous string, so the next code is read as a first code.
        if (count + 256 >= 4000) {
            count = 0;
            width = kFirstWidth;
            limit = kFirstLimit;
            havePrevious = false;
        } else if (count + 256 >= limit) {
            ++width;
            limit <<= 1;
        }
    }
    return pos == outSize;
}
