/*
 * Exercises the text and binary readers of a stream, then the growth and copying rules of its
 * memory version. Most reading tests wrap their bytes in Reader, and tables of cases give the
 * expected value, often with the position after the read. Two small streams derived from QeStream
 * stand in for sources that are hard to make: one of nearly 4 GiB and one shorter than its stated
 * size. The position matters throughout, since each read starts where the one before it stopped.
 */
#include "qecore/qestreammembuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A memory stream reading a copy of text (the copy outlives the stream).
class Reader {
public:
    explicit Reader(const std::string& text) : bytes(text.begin(), text.end())
    {
        // Attach refuses a size of zero, so for an empty text the stream stays as constructed,
        // with nothing to read.
        if (!bytes.empty())
            stream.Attach(bytes.data(), (uint32_t)bytes.size());
    }
    QeStreamMemBuffer* operator->() { return &stream; }

private:
    // The stream only borrows these bytes. Members are destroyed in reverse order, so this one has
    // to stay declared before the stream.
    std::vector<uint8_t> bytes;
    QeStreamMemBuffer stream;
};

// Builds the string value by value, so zero bytes and bytes above 127 can be part of it.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += (char)v;
    return s;
}

TEST(QeStreamText, TokensSkipBlanksAndStopOnTheDelimiter)
{
    // The length is given because the literal holds a zero byte. "abc" takes positions 2 to 4, CR
    // is 5, "12" is 7 and 8, the zero byte is 10 and 'x' is 11.
    Reader r(std::string("  abc\r\n12\t\0x", 12));
    EXPECT_STREQ(r->ReadToken(), "abc");
    EXPECT_EQ(r->Tell(), 5u); // on the CR
    EXPECT_STREQ(r->ReadToken(), "12");
    EXPECT_STREQ(r->ReadToken(), "x"); // the zero byte is a blank
    EXPECT_STREQ(r->ReadToken(), "");
    EXPECT_EQ(r->Tell(), 12u);
}

TEST(QeStreamText, LastTokenWithoutDelimiterIsReadOnce)
{
    Reader r("Exit xyz");
    EXPECT_STREQ(r->ReadToken(), "Exit");
    EXPECT_STREQ(r->ReadToken(), "xyz");
    // At the end nothing is read again: not the 'z' of the previous token.
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(r->ReadToken(), "");
        EXPECT_EQ(r->Tell(), 8u);
    }
    // The other text readers also give zero or an empty string at the end, so a caller can't tell
    // that from a real 0 or "".
    EXPECT_EQ(r->ReadIntText(), 0);
    EXPECT_EQ(r->ReadFloatText(), 0.0f);
    EXPECT_STREQ(r->ReadQuotedText(), "");
    EXPECT_STREQ(r->ReadString(), "");
}

TEST(QeStreamText, SkipBlanksStopsOnTheFirstNonBlankOrAtTheEnd)
{
    Reader r(" \t\r\nq  ");
    r->SkipBlanks();
    EXPECT_EQ(r->Tell(), 4u);
    r->SkipBlanks(); // already on a non-blank
    EXPECT_EQ(r->Tell(), 4u);
    r->Seek(5);
    r->SkipBlanks();
    EXPECT_EQ(r->Tell(), 7u);
}

TEST(QeStreamText, QuotedText)
{
    struct Case {
        std::string data;
        const char* text;
        // The character that ends the text is consumed, be it a quote, CR, LF or zero byte. In the
        // first row the closing quote is at 16, so the position is 17; in "a\rb" the CR is at 2,
        // so it is 3. With no opening quote, the read runs to the end.
        uint32_t position; // after the read
    } cases[] = {
        {"Background \"bg 1\" next", "bg 1", 17},
        {"\"a\rb\"", "a", 3},
        {"\"a\nb\"", "a", 3},
        {std::string("\"a\0b\"", 5), "a", 3},
        {"x \"open to the end", "open to the end", 18},
        {"no quote at all", "", 15},
        {"\"\"", "", 2},
        {"\"", "", 1},
    };
    for (const Case& c : cases) {
        Reader r(c.data);
        EXPECT_STREQ(r->ReadQuotedText(), c.text) << c.data;
        EXPECT_EQ(r->Tell(), c.position) << c.data;
    }
    Reader r("Background \"bg 1\" next");
    EXPECT_STREQ(r->ReadToken(), "Background");
    EXPECT_STREQ(r->ReadQuotedText(), "bg 1");
    EXPECT_STREQ(r->ReadToken(), "next");
}

TEST(QeStreamText, FloatsAreDoublesNarrowedToFloat)
{
    struct Case {
        const char* data;
        // Compared exactly, without a tolerance, since the last row depends on the rounding of a
        // single bit.
        float value;
    } cases[] = {
        {"2144.2559", 2144.2559f},
        {"  -0.5x", -0.5f},
        {"abc", 0.0f},
        {"1e3", 1000.0f},
        {".25", 0.25f},
        {"1e400", INFINITY},
        // Just above the midpoint between 1 and the next float: as a double it is
        // the midpoint, which rounds to even (1), while strtof would give the next float.
        {"1.0000000596046447753906250000000001", 1.0f},
    };
    for (const Case& c : cases) {
        Reader r(c.data);
        EXPECT_EQ(r->ReadFloatText(), c.value) << c.data;
    }
}

TEST(QeStreamText, IntegersTakeTheLeadingDigitsAndSaturate)
{
    struct Case {
        const char* data;
        // Values out of range stop at the nearest limit and do not wrap. A sign without digits
        // gives 0, as does text that is no number.
        int32_t value;
    } cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"2147483647", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const Case& c : cases) {
        Reader r(c.data);
        EXPECT_EQ(r->ReadIntText(), c.value) << c.data;
    }
}

TEST(QeStreamText, TokensLongerThanTheTextBufferGrowIt)
{
    // The short tokens around the long one show that growing the buffer loses neither the position
    // nor the next read.
    std::string longWord(5000, 'w');
    Reader r("a " + longWord + " b");
    EXPECT_STREQ(r->ReadToken(), "a");
    EXPECT_EQ(r->ReadToken(), longWord);
    EXPECT_STREQ(r->ReadToken(), "b");
}

// A stream of 4 GiB - 1 bytes 'w' without a blank, made up as it is read.
class EndlessWord : public QeStream {
public:
    // The readers go by this size of the base class; no memory stands behind it.
    EndlessWord() { size = UINT32_MAX; }
    uint8_t* ReadAll() override { return nullptr; }
    bool Read(void* buffer, uint32_t count) override
    {
        // Written as a subtraction because position + count could wrap in 32 bits; position can't
        // exceed size, which is the largest value there is.
        if (count > size - position)
            return false;
        memset(buffer, 'w', count);
        position += count;
        return true;
    }
    bool Write(const void*, uint32_t) override { return false; }
    bool Seek(uint32_t to) override
    {
        position = to;
        return true;
    }
    uint32_t Tell() override { return position; }

private:
    uint32_t position = 0;
};

TEST(QeStreamText, ATokenTooLongForAnyBufferIsEmpty)
{
    // The token's length plus its terminator does not fit in 32 bits.
    EndlessWord stream;
    EXPECT_STREQ(stream.ReadToken(), "");
    // The word is passed over although it is not returned: 4294967295 characters plus a terminator
    // would wrap to 0.
    EXPECT_EQ(stream.Tell(), UINT32_MAX);
}

// A file stream whose file has shrunk since its size was taken: a read that
// goes past the real end fails after moving to it, as a file read does.
class ShrunkFile : public QeStream {
public:
    // The stated size is 1000 while the text in the test has 26 bytes, so a reader that trusts the
    // size asks for bytes that are not there.
    explicit ShrunkFile(const std::string& bytes) : bytes(bytes) { size = 1000; }
    uint8_t* ReadAll() override { return nullptr; }
    bool Read(void* buffer, uint32_t count) override
    {
        // The bytes that are left are copied and passed even when the read fails. At position 20
        // of 26, a read of 16 copies 6, moves to 26 and returns false.
        uint32_t left = uint32_t(bytes.size()) - position;
        memcpy(buffer, bytes.data() + position, count < left ? count : left);
        position += count < left ? count : left;
        return count <= left;
    }
    bool Write(const void*, uint32_t) override { return false; }
    bool Seek(uint32_t to) override
    {
        // Held to the real end so that the subtraction in Read can't go below zero.
        position = to < bytes.size() ? to : uint32_t(bytes.size());
        return true;
    }
    uint32_t Tell() override { return position; }

private:
    std::string bytes;
    uint32_t position = 0;
};

TEST(QeStreamText, AStreamShorterThanItsSizeIsReadToItsRealEnd)
{
    ShrunkFile stream("first second \"quoted\" last");
    EXPECT_STREQ(stream.ReadToken(), "first");
    EXPECT_STREQ(stream.ReadToken(), "second");
    EXPECT_STREQ(stream.ReadQuotedText(), "quoted");
    EXPECT_STREQ(stream.ReadToken(), "last");
    EXPECT_STREQ(stream.ReadToken(), "");
}

TEST(QeStreamBinary, LittleEndianSignedValues)
{
    // Low byte first: FE FF is 0xFFFE, which is -2 in 16 signed bits, and 78 56 34 12 is
    // 0x12345678.
    Reader r(Bytes({0xFE, 0xFF, 0x80, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(r->ReadShort(), -2);
    EXPECT_EQ(r->ReadByte(), -128);
    EXPECT_EQ(r->ReadInt(), 0x12345678);
    EXPECT_EQ(r->ReadInt(), -1);
    EXPECT_EQ(r->ReadByte(), 0); // at the end
}

TEST(QeStreamBinary, ShortReadsFailWithoutMoving)
{
    Reader r(Bytes({1, 2, 3}));
    // The nines are markers: any byte copied by the failing read would replace one.
    uint8_t out[4] = {9, 9, 9, 9};
    EXPECT_FALSE(r->Read(out, 4));
    EXPECT_EQ(r->Tell(), 0u);
    EXPECT_EQ(out[0], 9); // nothing copied
    EXPECT_EQ(r->ReadInt(), 0);
    EXPECT_EQ(r->Tell(), 0u);
    r->Seek(2);
    EXPECT_EQ(r->ReadShort(), 0);
    EXPECT_EQ(r->Tell(), 2u);
    EXPECT_EQ(r->ReadByte(), 3);
    EXPECT_TRUE(r->Read(out, 0));
    // The end itself, 3, is a valid position but 4 is not in these three attached bytes. A stream
    // that owns its buffer can seek past its data, as a later test does.
    EXPECT_FALSE(r->Seek(4));
    EXPECT_TRUE(r->Seek(3));
}

TEST(QeStreamBinary, StringsEndAfterTheirZeroByte)
{
    Reader r(Bytes({'m', 'e', 's', 'h', 0, 'r'}));
    EXPECT_STREQ(r->ReadString(), "mesh");
    EXPECT_EQ(r->Tell(), 5u);
    EXPECT_STREQ(r->ReadString(), "r"); // to the end
    EXPECT_EQ(r->Tell(), 6u);
    EXPECT_STREQ(r->ReadString(), "");
}

TEST(QeStreamMemBuffer, AttachRefusesNothing)
{
    QeStreamMemBuffer s;
    uint8_t byte = 7;
    EXPECT_FALSE(s.Attach(nullptr, 4));
    EXPECT_FALSE(s.Attach(&byte, 0));
    // A refused Attach leaves the stream its own 2048-byte buffer.
    EXPECT_EQ(s.Capacity(), 2048u);
    EXPECT_EQ(s.Size(), 0u);
    EXPECT_TRUE(s.Attach(&byte, 1));
    EXPECT_EQ(s.Buffer(), &byte);
    EXPECT_EQ(s.ReadByte(), 7);
    EXPECT_EQ(s.ReadAll(), nullptr);
}

TEST(QeStreamMemBuffer, NewStreamHasNoDataToRead)
{
    QeStreamMemBuffer s;
    uint8_t out;
    EXPECT_FALSE(s.Read(&out, 1)); // the 2048-byte buffer holds no data yet
    EXPECT_STREQ(s.ReadToken(), "");
}

TEST(QeStreamMemBuffer, WritesGrowByCountPlusTwiceTheCapacity)
{
    QeStreamMemBuffer s;
    std::vector<uint8_t> first(2000, 'a'), second(100, 'b');
    ASSERT_TRUE(s.Write(first.data(), 2000));
    EXPECT_EQ(s.Capacity(), 2048u);
    ASSERT_TRUE(s.Write(second.data(), 100));
    // 2000 + 100 bytes exceed 2048, so the capacity becomes 100 + 2 * 2048 = 4196. The first write
    // fitted and left it alone.
    EXPECT_EQ(s.Capacity(), 100u + 2 * 2048u);
    EXPECT_EQ(s.Size(), 2100u);
    EXPECT_EQ(s.Tell(), 2100u);
    EXPECT_EQ(s.Buffer()[1999], 'a');
    EXPECT_EQ(s.Buffer()[2000], 'b');
    EXPECT_EQ(s.Buffer()[2099], 'b');
}

TEST(QeStreamMemBuffer, WritingItsOwnBytesWhileGrowing)
{
    QeStreamMemBuffer s;
    std::vector<uint8_t> first(2048);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = (uint8_t)i;
    // Fills the buffer exactly, so the next write has to grow it. The old buffer may be freed only
    // after the source bytes have been copied out of it.
    ASSERT_TRUE(s.Write(first.data(), 2048));
    ASSERT_TRUE(s.Write(s.Buffer(), 2048)); // the source is the buffer being replaced
    ASSERT_EQ(s.Size(), 4096u);
    EXPECT_EQ(memcmp(s.Buffer() + 2048, first.data(), 2048), 0);
    s.Seek(1);
    // Bytes 2, 3 and 4 move to offsets 1 to 3. Source and target overlap, so a plain memcpy would
    // not do.
    ASSERT_TRUE(s.Write(s.Buffer() + 2, 3)); // overlapping, in place
    EXPECT_EQ(s.Buffer()[1], 2);
    EXPECT_EQ(s.Buffer()[3], 4);
}

TEST(QeStreamMemBuffer, WritingInsideTheDataKeepsItsEnd)
{
    QeStreamMemBuffer s;
    s.WriteText("abcdef");
    s.Seek(1);
    s.WriteText("XY");
    EXPECT_EQ(s.Size(), 6u);
    EXPECT_EQ(std::string((const char*)s.Buffer(), s.Size()), "aXYdef");
    // Skipped bytes past the end read as zeros.
    s.Seek(8);
    // The data ended at 6 and the write is at 8, so bytes 6 and 7 are filled with zeros and the
    // size becomes 9.
    s.WriteByte('z');
    EXPECT_EQ(std::string((const char*)s.Buffer(), s.Size()), std::string("aXYdef\0\0z", 9));
}

TEST(QeStreamMemBuffer, WritingToABorrowedBufferCopiesIt)
{
    uint8_t borrowed[4] = {'a', 'b', 'c', 'd'};
    QeStreamMemBuffer s;
    ASSERT_TRUE(s.Attach(borrowed, 4));
    // The position has to survive the change from the borrowed buffer to the copy, or the 'X'
    // would land elsewhere.
    s.Seek(1);
    ASSERT_TRUE(s.WriteByte('X'));
    EXPECT_EQ(borrowed[1], 'b');
    EXPECT_NE(s.Buffer(), borrowed);
    EXPECT_EQ(std::string((const char*)s.Buffer(), s.Size()), "aXcd");
}

TEST(QeStreamMemBuffer, WritersFormatWithoutSeparators)
{
    QeStreamMemBuffer s;
    s.WriteText("K");
    // Null text adds nothing: the expected result has the blank right after the K.
    s.WriteText(nullptr);
    s.WriteByte(' ');
    s.WriteQuotedText("a b");
    s.WriteIntText(-42);
    s.WriteFloatText(1.5f);
    s.WriteFloatText(-3.0e38f);
    const std::string written((const char*)s.Buffer(), s.Size());
    char large[64];
    // The longest kind of output: a sign, 39 digits, a point and 6 decimals make 47 characters.
    snprintf(large, sizeof large, "%f", (double)-3.0e38f); // 47 characters, none lost
    EXPECT_EQ(written, std::string("K \"a b\"-421.500000") + large);

    // What was written reads back.
    s.Seek(0);
    EXPECT_STREQ(s.ReadToken(), "K");
    EXPECT_STREQ(s.ReadQuotedText(), "a b");
    // Without a separator, -42 and 1.500000 run together as -421.500000, and the integer reader
    // stops at the point.
    EXPECT_EQ(s.ReadIntText(), -421);
}

} // namespace
