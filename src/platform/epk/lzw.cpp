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

// The encoder's dictionary: an open-addressing hash table from a string to its
// code. A string is known by its key, the code of the string one byte shorter
// and its last byte. Only entries that a match can extend into have a slot, the
// strings of at most kMaxMatch bytes; each of them enters the dictionary once,
// since it is added only after a search did not find it. (An entry one byte
// longer takes a code but no slot; only such an entry can repeat one already
// there, and the rules use the first.) A slot holds key << 12 | code (codes
// stay below 4001, so a key fits 20 bits and no filled slot is all ones); 64 KiB,
// emptied at each reset, kept at most a quarter full so that most searches end
// at their first slot.
//
// A string's slot is chosen by a hash of its bytes (StringHash), not of its key:
// the encoder hashes the input as it reads it, so the next slot to look at is
// known before the current search has ended, and the searches of one match
// overlap instead of waiting on each other. The key, compared in the slot, still
// tells strings apart exactly; the hash only decides where the search starts.
class EncoderDictionary {
public:
    static constexpr uint32_t kEmpty = 0xFFFFFFFF;

    EncoderDictionary() { Clear(); }

    void Clear() { memset(slots_, 0xFF, sizeof slots_); }

    // The code for key, whose string has the given hash, or 0 with *free set to
    // the empty slot where it belongs.
    uint32_t Find(uint32_t hash, uint32_t key, uint32_t* free) const
    {
        for (uint32_t i = hash >> (32 - kBits);; i = (i + 1) & kMask) {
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

    static uint32_t Key(uint32_t prefix, uint8_t byte) { return prefix << 8 | byte; }

    // The hash of a one-byte string, and of a string extended by one byte; the
    // top bits pick the first slot.
    static uint32_t StringHash(uint8_t byte) { return (0x2545F491u ^ byte) * 0x9E3779B1u; }
    static uint32_t StringHash(uint32_t hash, uint8_t byte) { return (hash ^ byte) * 0x9E3779B1u; }

private:
    static constexpr uint32_t kBits = 14; // 16384 slots for at most 3745 entries
    static constexpr uint32_t kMask = (1u << kBits) - 1;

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
        uint32_t match = in[0];
        uint32_t hash = EncoderDictionary::StringHash(in[0]);
        uint32_t i = 1;
        for (;;) {
            // Extend the match while the longer string is in the dictionary and
            // at most kMaxMatch bytes long: at most stop - i more bytes.
            const uint32_t stop = size - i > kMaxMatch - 1 ? i + (kMaxMatch - 1) : size;
            uint32_t key = 0, free = 0;
            bool searched = false;
            for (; i < stop; ++i) {
                hash = EncoderDictionary::StringHash(hash, in[i]);
                key = EncoderDictionary::Key(match, in[i]);
                uint32_t code = dictionary.Find(hash, key, &free);
                if (code == 0) {
                    searched = true;
                    break;
                }
                match = code;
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
            // A match as long as a code string may be gives an entry one byte
            // longer: it takes a code but no slot, as no match extends into it.
            if (searched)
                dictionary.Fill(free, key, 256 + count);
            ++count;
            match = in[i];
            hash = EncoderDictionary::StringHash(in[i++]);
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

namespace {

// Every byte value once, in order, and room behind them for a 16-byte piece:
// where the decoder copies a literal from.
struct Literals {
    uint8_t bytes[256 + 16];
};
constexpr Literals MakeLiterals()
{
    Literals l{};
    for (uint32_t c = 0; c < 256; ++c)
        l.bytes[c] = uint8_t(c);
    return l;
}
constexpr Literals kLiterals = MakeLiterals();

// The decoder's state between codes. Code c stands for the size_[c] bytes at
// source_[c]: for a literal its byte in kLiterals, for dictionary entry c - 256
// a string the decoder has already written, so an entry is never copied onto
// itself.
class Decoder {
public:
    Decoder(uint8_t* out, uint32_t outSize) : out_(out), outSize_(outSize)
    {
        for (uint32_t c = 0; c < 256; ++c) {
            source_[c] = kLiterals.bytes + c;
            size_[c] = 1;
        }
    }

    uint32_t Width() const { return width_; }
    uint32_t Written() const { return pos_; }
    // True while at least kRoom bytes of output are left: any string fits (it
    // is at most 255 bytes), and so does its copy in 16-byte pieces, which may
    // run over the string's end by up to 15 bytes.
    bool Roomy() const { return outSize_ - pos_ >= kRoom; }

    // Decodes one code of the current width. False for a code that cannot
    // come next, or a string that does not fit in the output. roomy: Roomy()
    // holds.
    template <bool roomy>
    bool Step(uint32_t code)
    {
        if (!havePrevious_) {
            // The first code after the start or a reset is a literal.
            if (code >= 256 || pos_ >= outSize_)
                return false;
            out_[pos_] = uint8_t(code);
            previousOffset_ = pos_++;
            previousSize_ = 1;
            havePrevious_ = true;
            return true;
        }
        // Every later code adds previous string + the first byte of its own
        // string, which in the output is the byte right after the previous string.
        if (previousSize_ >= 255)
            return false;
        uint32_t stringSize;
        if (code < 256 + count_) {
            stringSize = size_[code];
            if (!roomy && stringSize > outSize_ - pos_)
                return false;
            Copy<roomy>(out_ + pos_, source_[code], stringSize);
        } else if (code - 256 == count_) {
            // The entry not yet added: previous string + its own first byte.
            stringSize = previousSize_ + 1;
            if (!roomy && stringSize > outSize_ - pos_)
                return false;
            Copy<roomy>(out_ + pos_, out_ + previousOffset_, previousSize_);
            out_[pos_ + previousSize_] = out_[previousOffset_];
        } else {
            return false;
        }
        source_[256 + count_] = out_ + previousOffset_;
        size_[256 + count_] = uint8_t(previousSize_ + 1);
        ++count_;
        previousOffset_ = pos_;
        previousSize_ = stringSize;
        pos_ += stringSize;

        // Once the string is output and is the previous string: a reset leaves no
        // previous string, so the next code is read as a first code.
        if (count_ + 256 >= 4000) {
            count_ = 0;
            width_ = kFirstWidth;
            limit_ = kFirstLimit;
            havePrevious_ = false;
        } else if (count_ + 256 >= limit_) {
            ++width_;
            limit_ <<= 1;
        }
        return true;
    }

private:
    static constexpr uint32_t kRoom = 256;

    // Copies size bytes (at most 255) from from to to, which lies after the
    // string's end. roomy: in 16-byte pieces, each read whole before it is
    // written, so the bytes past the string's end that a piece carries along
    // are only ever later output, overwritten in turn.
    template <bool roomy>
    static void Copy(uint8_t* to, const uint8_t* from, uint32_t size)
    {
        if (!roomy) {
            memcpy(to, from, size);
            return;
        }
        uint32_t i = 0;
        do {
            uint8_t piece[16];
            memcpy(piece, from + i, 16);
            memcpy(to + i, piece, 16);
            i += 16;
        } while (i < size);
    }

    uint8_t* out_;
    uint32_t outSize_;
    uint32_t pos_ = 0;
    uint32_t width_ = kFirstWidth, limit_ = kFirstLimit, count_ = 0;
    bool havePrevious_ = false;
    uint32_t previousOffset_ = 0, previousSize_ = 0;
    const uint8_t* source_[256 + kMaxEntries];
    uint8_t size_[256 + kMaxEntries];
};

// width bits (at most 57) of the stream from bit position at, most significant
// first; the eight bytes from at / 8 must lie in the stream.
inline uint32_t CodeAt(const uint8_t* bits, uint64_t at, uint32_t width)
{
    uint64_t word;
    memcpy(&word, bits + (at >> 3), 8);
    word = __builtin_bswap64(word);
    return uint32_t((word << (at & 7)) >> (64 - width));
}

} // namespace

bool LzwDecode(const uint8_t* stream, uint32_t streamSize, uint8_t* out, uint32_t outSize)
{
    if (!stream || streamSize < kLzwHeaderSize)
        return false;
    uint32_t length = GetU32(stream + 8);
    if (length < kLzwHeaderSize || length > streamSize || GetU32(stream + 12) != outSize)
        return false;

    const uint8_t* bits = stream + kLzwHeaderSize;
    const uint32_t bytes = length - kLzwHeaderSize;
    const uint64_t bitCount = uint64_t(bytes) * 8;
    Decoder decoder(out, outSize);
    uint64_t at = 0; // bit position of the next code

    // While eight bytes can be read at the next code and the output has room,
    // codes are read eight bytes at a time and strings copied in pieces.
    if (bytes >= 8) {
        const uint64_t fastEnd = uint64_t(bytes - 8) * 8;
        while (at <= fastEnd && decoder.Roomy()) {
            uint32_t width = decoder.Width();
            if (!decoder.Step<true>(CodeAt(bits, at, width)))
                return false;
            at += width;
        }
    }
    // The rest with every bound checked; a code's bytes past the stream's end
    // read as zeros (they are never used: a code needs width bits left).
    while (bitCount - at >= decoder.Width()) {
        uint32_t width = decoder.Width();
        uint8_t word[8] = {};
        uint32_t first = uint32_t(at >> 3);
        for (uint32_t j = 0; j < 8 && first + j < bytes; ++j)
            word[j] = bits[first + j];
        if (!decoder.Step<false>(CodeAt(word, at & 7, width)))
            return false;
        at += width;
    }
    return decoder.Written() == outSize;
}
