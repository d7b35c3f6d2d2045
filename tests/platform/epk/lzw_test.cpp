#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "epk/lzw.h"
#include "epk_fixture.h"

namespace {

// The encoding rules followed literally: the dictionary is a list of strings, the
// extension search a linear scan over the entries of equal length, first match
// wins. Slow, but independent of the encoder's hash.
struct ReferenceResult {
    Bytes stream;
    // Code width starts at nine bits and only grows until a reset, so this keeps the maximum over
    // the whole input.
    uint32_t widest = 9;
    uint32_t resets = 0;
    uint32_t duplicates = 0; // entries added while an equal entry existed
};

// The input must not be empty, because the first match is taken from in[0] before the loop.
ReferenceResult ReferenceEncode(const Bytes& in)
{
    ReferenceResult result;
    std::vector<std::string> entries;
    // Indexed by string length. A match stops at 191 bytes, so the longest entry has 192 and 193
    // lists are enough.
    std::vector<std::vector<uint32_t>> byLength(193);
    auto find = [&](const std::string& s) -> int {
        if (s.size() > 192)
            return -1;
        for (uint32_t k : byLength[s.size()])
            if (entries[k] == s)
                return int(k);
        return -1;
    };
    std::vector<int> bits;
    uint32_t width = 9, limit = 512;
    auto emit = [&](uint32_t code) {
        for (int b = int(width) - 1; b >= 0; --b)
            bits.push_back((code >> b) & 1);
    };
    auto codeOf = [&](const std::string& s) -> uint32_t {
        // Single bytes are their own codes and entry k has code 256 + k. The cast to uint8_t keeps
        // bytes above 127 from turning negative where char is signed.
        return s.size() == 1 ? uint8_t(s[0]) : 256 + uint32_t(find(s));
    };
    std::string match(1, char(in[0]));
    for (size_t i = 1; i < in.size(); ++i) {
        std::string longer = match + char(in[i]);
        // The length test comes first: a 191-byte match is not extended even if the 192-byte
        // string is known. That string is then added again, which is how a long run of one byte
        // produces duplicates.
        if (longer.size() < 192 && find(longer) >= 0) {
            match = longer;
            continue;
        }
        // The code goes out before the new entry can change the width, so it is still written at
        // the old one.
        emit(codeOf(match));
        if (find(longer) >= 0)
            ++result.duplicates;
        byLength[longer.size()].push_back(uint32_t(entries.size()));
        entries.push_back(longer);
        // The byte that broke the match starts the next one, so no input is skipped.
        match = std::string(1, char(in[i]));
        // entries.size() + 255 is the code of the newest entry. Code 512 widens to 10 bits, 1024
        // to 11 and 2048 to 12; code 4000 clears everything before 13 bits could be needed.
        if (entries.size() + 255 > 3999) {
            entries.clear();
            for (auto& list : byLength)
                list.clear();
            width = 9;
            limit = 512;
            ++result.resets;
        } else if (entries.size() + 255 >= limit) {
            ++width;
            limit *= 2;
            result.widest = std::max(result.widest, width);
        }
    }
    // The last match has no following byte, so it is emitted without adding an entry.
    emit(codeOf(match));
    result.stream.assign(16, 0);
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        // Bits missing from the last byte are filled with zeros at its low end.
        for (size_t j = 0; j < 8; ++j)
            byte = uint8_t(byte << 1 | (i + j < bits.size() ? bits[i + j] : 0));
        result.stream.push_back(byte);
    }
    // Filled in last because the stream length counts the header and the padded final byte.
    PutU32(&result.stream, 8, uint32_t(result.stream.size()));
    PutU32(&result.stream, 12, uint32_t(in.size()));
    return result;
}

Bytes Encode(const Bytes& in, uint32_t giveUpAt = UINT32_MAX - 8)
{
    // Each code covers at least one byte and has at most 12 bits, so twice the input plus 64
    // leaves room for any stream. Two more bytes are allocated beyond the limit given to the
    // encoder.
    uint64_t capacity = std::min<uint64_t>(giveUpAt, in.size() * 2 + 64) + 2;
    Bytes out(capacity);
    uint32_t n = LzwEncode(in.data(), uint32_t(in.size()), out.data(), uint32_t(std::min<uint64_t>(giveUpAt, capacity - 2)));
    // A result of 0 means the encoder gave up, and the caller then gets an empty vector.
    out.resize(n);
    return out;
}

bool Decode(const Bytes& stream, Bytes* out)
{
    // Too short to hold the unpacked length, so out is passed at the size the caller gave it.
    if (stream.size() < 16)
        return LzwDecode(stream.data(), uint32_t(stream.size()), out->data(), uint32_t(out->size()));
    out->assign(GetU32(stream, 12), 0);
    return LzwDecode(stream.data(), uint32_t(stream.size()), out->data(), uint32_t(out->size()));
}

// Codes of the given widths, most significant bit first, behind a header.
Bytes Codes(const std::vector<std::pair<uint32_t, uint32_t>>& codes, uint32_t unpacked)
{
    // Nothing is checked here: the caller picks each width and the unpacked length, so both may
    // contradict the codes.
    std::vector<int> bits;
    for (auto [code, width] : codes)
        for (int b = int(width) - 1; b >= 0; --b)
            bits.push_back((code >> b) & 1);
    Bytes stream(16, 0);
    for (size_t i = 0; i < bits.size(); i += 8) {
        uint8_t byte = 0;
        for (size_t j = 0; j < 8; ++j)
            byte = uint8_t(byte << 1 | (i + j < bits.size() ? bits[i + j] : 0));
        stream.push_back(byte);
    }
    PutU32(&stream, 8, uint32_t(stream.size()));
    PutU32(&stream, 12, unpacked);
    return stream;
}

} // namespace

// "ABABABA": codes 65, 66, 256 (AB), 258 (ABA, the entry not yet added when the
// decoder reads it), nine bits each, then four padding bits.
TEST(Lzw, HandWorkedStreamHasExactBytes)
{
    const std::string text = "ABABABA";
    Bytes in(text.begin(), text.end());
    // The length 21 is 16 header bytes plus 5 for 36 bits. Codes 65 and 66 are 001000001 and
    // 001000010, giving 0x20, 0x90 and the top two bits of 0xA0.
    Bytes expected = {0, 0, 0, 0, 0, 0, 0, 0, 21, 0, 0, 0, 7, 0, 0, 0, 0x20, 0x90, 0xA0, 0x10, 0x20};
    Bytes stream = Encode(in);
    EXPECT_EQ(stream, expected);
    Bytes out;
    ASSERT_TRUE(Decode(stream, &out));
    EXPECT_EQ(out, in);
}

TEST(Lzw, EncoderGivesTheBytesOfTheRulesAndRoundTrips)
{
    struct Case {
        const char* what;
        Bytes data;
        bool resets;       // expected to empty the dictionary several times
        bool duplicates;   // expected to add a string that is already in the dictionary
    } cases[] = {
        {"dialog text", GameText(90000, 1), true, false},
        {"picture", GamePicture(160, 120, 2), true, false},
        {"one byte repeated", Bytes(40000, 'a'), false, true},
        {"noise", Noise(20000, 3), true, false},
        {"single byte", Bytes(1, 'x'), false, false},
        {"two bytes", Bytes{1, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReferenceResult reference = ReferenceEncode(c.data);
        // Checks the sample rather than the coder: without several resets and 12-bit codes the
        // comparison below would not exercise those paths.
        if (c.resets) {
            EXPECT_GE(reference.resets, 3u);
            EXPECT_EQ(reference.widest, 12u);
        }
        EXPECT_EQ(reference.duplicates > 0, c.duplicates);
        Bytes stream = Encode(c.data);
        EXPECT_EQ(stream, reference.stream);
        Bytes out;
        ASSERT_TRUE(Decode(stream, &out));
        EXPECT_EQ(out, c.data);
    }
}

// The codec's last few hundred output bytes and last stream bytes are handled
// with every bound checked, the rest in larger pieces. Around that change, at
// every length of short inputs, and of long ones whose last strings are as long
// as strings get, the stream is the rules' own (checked for the short ones) and
// decoding writes nothing past the output's end.
TEST(Lzw, EveryLengthRoundTripsWithinItsBuffer)
{
    const Bytes text = GameText(700, 9), picture = GamePicture(40, 10, 5), noise = Noise(12, 4);
    auto prefix = [](const Bytes& data) {
        return [&data](size_t size) { return Bytes(data.begin(), data.begin() + size); };
    };
    const struct {
        const char* what;
        std::function<Bytes(size_t)> make;
        size_t from, to;   // input lengths tried
    } sources[] = {
        {"dialog text", prefix(text), 1, 700},
        {"picture", prefix(picture), 1, 700},
        {"one byte repeated", [](size_t size) { return Bytes(size, 'z'); }, 1, 700},
        // Long strings that end a dozen bytes before the end of the output.
        {"a run, then a few other bytes",
         [&noise](size_t size) {
             Bytes data(size, 'z');
             std::copy(noise.begin(), noise.begin() + std::min<size_t>(size, 12), data.end() - std::min<size_t>(size, 12));
             return data;
         },
         1, 700},
        // Strings of 191 bytes from about 18 300 bytes on.
        {"one byte repeated, long", [](size_t size) { return Bytes(size, 'z'); }, 40000, 40300},
    };
    constexpr size_t kGuard = 300;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.what);
        for (size_t size = source.from; size <= source.to; ++size) {
            Bytes in = source.make(size);
            Bytes stream = Encode(in);
            if (size <= 700) {
                ASSERT_EQ(stream, ReferenceEncode(in).stream) << size << " bytes";
            }
            Bytes out(size + kGuard, 0xEE);
            ASSERT_TRUE(LzwDecode(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(size))) << size;
            EXPECT_EQ(Bytes(out.begin(), out.begin() + size), in) << size << " bytes";
            EXPECT_EQ(Bytes(out.begin() + size, out.end()), Bytes(kGuard, 0xEE)) << "written past " << size << " bytes";
        }
    }
}

// A stream from elsewhere may hold strings longer than the encoder makes, up to
// 254 bytes before the next code: strings growing by one byte a code (each code
// names the entry not yet added) to a longest one near that, then a few
// literals, decode without a byte past the output's end.
TEST(Lzw, LongestStringsStayWithinTheOutput)
{
    for (uint32_t longest = 240; longest <= 254; ++longest)
        for (uint32_t literals = 0; literals <= 12; ++literals) {
            SCOPED_TRACE(std::to_string(longest) + " bytes, then " + std::to_string(literals) + " literals");
            std::vector<std::pair<uint32_t, uint32_t>> codes = {{'z', 9}};
            for (uint32_t k = 0; k + 1 < longest; ++k)
                codes.push_back({256 + k, 9});
            Bytes expected(longest * (longest + 1) / 2, 'z');
            // A code read once 256 entries are in use has 10 bits.
            for (uint32_t i = 0; i < literals; ++i) {
                codes.push_back({'a' + i, longest - 1 + i < 256 ? 9 : 10});
                expected.push_back(uint8_t('a' + i));
            }
            Bytes stream = Codes(codes, uint32_t(expected.size()));
            constexpr size_t kGuard = 300;
            Bytes out(expected.size() + kGuard, 0xEE);
            ASSERT_TRUE(LzwDecode(stream.data(), uint32_t(stream.size()), out.data(), uint32_t(expected.size())));
            ASSERT_EQ(Bytes(out.begin(), out.begin() + expected.size()), expected);
            ASSERT_EQ(Bytes(out.begin() + expected.size(), out.end()), Bytes(kGuard, 0xEE));
        }
}

TEST(Lzw, GivesUpWhenTheStreamReachesTheLimit)
{
    Bytes text = GameText(5000, 7);
    Bytes full = Encode(text);
    ASSERT_GT(full.size(), 16u);
    Bytes out(full.size() + 2);
    // The limit is exclusive: a stream of exactly that length is given up with 0, and one byte
    // more lets it through.
    EXPECT_EQ(LzwEncode(text.data(), uint32_t(text.size()), out.data(), uint32_t(full.size())), 0u);
    EXPECT_EQ(LzwEncode(text.data(), uint32_t(text.size()), out.data(), uint32_t(full.size() + 1)),
              uint32_t(full.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + full.size()), full);
}

TEST(Lzw, DecoderRefusesMalformedStreams)
{
    Bytes good = Codes({{65, 9}, {66, 9}, {256, 9}, {258, 9}}, 7);
    Bytes out(7);
    // The unaltered stream must decode first, so that the refusals below come from the damage and
    // not from the way Codes packs.
    ASSERT_TRUE(LzwDecode(good.data(), uint32_t(good.size()), out.data(), 7));

    Bytes longHeader = good;
    PutU32(&longHeader, 8, uint32_t(good.size() + 1));
    Bytes shortHeader = good;
    PutU32(&shortHeader, 8, 15);
    // At the third code only entry 256 exists and 257 is about to be added, so 259 names nothing.
    // The four good codes expand to 1 + 1 + 2 + 3 = 7 bytes, one too many for 6.
    struct Case {
        const char* what;
        Bytes stream;
        uint32_t outSize;
    } cases[] = {
        {"no header", Bytes(10, 0), 7},
        {"length beyond the stored bytes", longHeader, 7},
        {"length shorter than the header", shortHeader, 7},
        {"unpacked length differs from the entry's", good, 8},
        {"first code is not a literal", Codes({{256, 9}, {65, 9}}, 2), 2},
        {"code beyond the next entry", Codes({{65, 9}, {66, 9}, {259, 9}}, 6), 6},
        {"more output than the unpacked length", Codes({{65, 9}, {66, 9}, {256, 9}, {258, 9}}, 6), 6},
        {"less output than the unpacked length", Codes({{65, 9}, {66, 9}}, 3), 3},
        {"no codes at all", Codes({}, 1), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes target(c.outSize);
        EXPECT_FALSE(LzwDecode(c.stream.data(), uint32_t(c.stream.size()), target.data(), c.outSize));
    }
}

// After the reset the next code is a first code again: a literal that adds no
// entry, so the code after it names the new dictionary's first entry "xy".
TEST(Lzw, DecoderStartsAfreshAfterAReset)
{
    std::vector<std::pair<uint32_t, uint32_t>> codes = {{'a', 9}};
    Bytes expected = {'a'};
    uint32_t width = 9, limit = 512, count = 0;
    bool reset = false;
    while (!reset) {
        // Literals cycle from 'b' to 'u', so 'x' and 'y' appear only after the reset.
        uint8_t literal = uint8_t('b' + count % 20);
        codes.push_back({literal, width});
        expected.push_back(literal);
        // An encoder has added one entry per code by now, count + 1 in all, so its newest code is
        // count + 256. These are the thresholds of ReferenceEncode: 10 bits at count 256 and the
        // reset at count 3744.
        if (++count + 256 >= 4000)
            reset = true;
        else if (count + 256 >= limit) {
            ++width;
            limit *= 2;
        }
    }
    // Makes sure that the reset really drops the width, from 12 bits back to 9.
    ASSERT_EQ(width, 12u);
    // A decoder that kept the old dictionary would still expand 256 to "ab", its first entry
    // before the reset.
    for (uint32_t code : {uint32_t('x'), uint32_t('y'), 256u})
        codes.push_back({code, 9});
    for (char c : std::string("xyxy"))
        expected.push_back(uint8_t(c));
    Bytes stream = Codes(codes, uint32_t(expected.size()));
    Bytes out;
    ASSERT_TRUE(Decode(stream, &out));
    EXPECT_EQ(out, expected);
}
