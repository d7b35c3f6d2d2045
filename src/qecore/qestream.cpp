/*
 * Builds text and binary reading and writing on the virtual Read, Write, Seek and Tell of a
 * concrete stream. A string reader first measures with CountUntil, then TakeText seeks back and
 * copies the measured bytes into the one text buffer, so the stream must be able to seek
 * backwards. Number readers convert a token taken that way, and number writers format into a fixed
 * buffer before writing.
 */
#include "qecore/qestream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qecore/qeallocator.h"

namespace {

// The bytes that end a count, as sets for CountUntil.
const uint8_t kBlanks[] = {0, 9, 10, 13, 32};
const uint8_t kQuote[] = {'"'};
const uint8_t kQuotedEnds[] = {'"', 0, 10, 13};
const uint8_t kZero[] = {0};

bool IsBlank(uint8_t b)
{
    return memchr(kBlanks, b, sizeof kBlanks) != nullptr;
}

// Returned when the text buffer cannot be allocated.
char g_emptyText[1] = {0};

} // namespace

QeStream::~QeStream()
{
    QeDeleteArray(text);
}

// The old characters are not carried over, because TakeText refills the buffer. The new array is
// allocated before the old one is freed, so a failure leaves text and textCapacity valid.
bool QeStream::GrowText(uint64_t bytes)
{
    if (textCapacity >= bytes)
        return true;
    if (bytes > UINT32_MAX)
        return false;
    char* fresh = QeNewArray<char>(size_t(bytes));
    if (!fresh)
        return false;
    QeDeleteArray(text);
    text = fresh;
    textCapacity = uint32_t(bytes);
    return true;
}

const char* QeStream::TakeText(uint32_t start, uint32_t count)
{
    // Counted in 64 bits: a text of 4 GiB - 1 bytes needs a buffer no tracked
    // array can hold, and is then given as empty like any other that cannot be.
    Seek(start);
    if (!GrowText(uint64_t(count) + 1)) {
        // The position moves on as if the text had been read, so a caller reading several strings
        // still gets past this one.
        Seek(start + count);
        return g_emptyText;
    }
    if (count && !Read(text, count)) {
        Seek(start + count);
        count = 0;
    }
    text[count] = 0;
    return text;
}

uint32_t QeStream::CountUntil(const uint8_t* stops, uint32_t stopCount, bool* stopped)
{
    const uint32_t start = Tell();
    uint32_t position = start;
    *stopped = false;
    // Blocks start small, as most counts are of short tokens, and grow on long ones.
    uint8_t block[4096];
    uint32_t blockSize = 32;
    while (position < size) {
        uint32_t got = size - position < blockSize ? size - position : blockSize;
        if (!Read(block, got)) {
            // Fewer bytes than the size says (a file that shrank): what is left,
            // byte by byte.
            Seek(position);
            got = 0;
            while (got < blockSize && got < size - position && Read(block + got, 1))
                ++got;
            if (got == 0)
                break;
        }
        const uint8_t* first = nullptr;
        for (uint32_t i = 0; i < stopCount; ++i) {
            // Once a stop is found, later stops are searched only in front of it, so the earliest
            // one wins. For a, b, line feed, quote with kQuotedEnds, the quote is found at 3, then
            // the line feed at 2.
            size_t within = first ? size_t(first - block) : got;
            if (const void* found = memchr(block, stops[i], within))
                first = static_cast<const uint8_t*>(found);
        }
        if (first) {
            const uint32_t before = position + uint32_t(first - block);
            // The block usually reaches beyond the stop, so the position is pulled back. Starting
            // at 100 with a stop at index 5 of the first block, the stream is left at 106 and 5 is
            // returned.
            Seek(before + 1);
            *stopped = true;
            return before - start;
        }
        position += got;
        // Doubles from 32 up to exactly 4096, the size of block.
        if (blockSize < sizeof block)
            blockSize *= 2;
    }
    return position - start;
}

// --- Binary readers -----------------------------------------------------------

int8_t QeStream::ReadByte()
{
    uint8_t b;
    if (!Read(&b, 1))
        return 0;
    byteScratch = (int8_t)b;
    return byteScratch;
}

int16_t QeStream::ReadShort()
{
    uint8_t b[2];
    if (!Read(b, 2))
        return 0;
    // Shifting makes the result independent of the host's byte order: 0x34, 0x12 gives 0x1234. The
    // memcpy keeps the bit pattern, so 0xFF, 0xFF gives -1.
    const uint16_t bits = (uint16_t)(b[0] | (b[1] << 8));
    memcpy(&shortScratch, &bits, sizeof bits);
    return shortScratch;
}

int32_t QeStream::ReadInt()
{
    uint8_t b[4];
    if (!Read(b, 4))
        return 0;
    // The bytes are widened to unsigned first, since a top byte of 0x80 or more shifted by 24
    // would not fit a signed int.
    const uint32_t bits = (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) |
                          ((uint32_t)b[3] << 24);
    int32_t value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

const char* QeStream::ReadString()
{
    const uint32_t start = Tell();
    bool stopped;
    const uint32_t count = CountUntil(kZero, sizeof kZero, &stopped);
    const char* result = TakeText(start, count);
    // TakeText leaves the position on the zero byte. Without a stop the data ended, and there is
    // nothing to step over.
    if (stopped)
        Seek(start + count + 1);
    return result;
}

// --- Text readers ---------------------------------------------------------------

void QeStream::SkipBlanks()
{
    uint32_t position = Tell();
    while (position < size) {
        uint8_t b;
        if (!Read(&b, 1))
            return;
        if (!IsBlank(b)) {
            // The test consumed the byte, so step back onto it for the next reader.
            Seek(position);
            return;
        }
        ++position;
    }
}

const char* QeStream::ReadToken()
{
    SkipBlanks();
    const uint32_t start = Tell();
    bool stopped;
    // From "  12 ab" this counts 2 and returns "12" with the position on the blank at offset 4,
    // which the next token read skips.
    const uint32_t count = CountUntil(kBlanks, sizeof kBlanks, &stopped);
    return TakeText(start, count);
}

float QeStream::ReadFloatText()
{
    SkipBlanks();
    // The whole token is consumed even if strtod uses just its beginning: "1.5x" gives 1.5 and the
    // x is gone.
    return (float)strtod(ReadToken(), nullptr);
}

int32_t QeStream::ReadIntText()
{
    SkipBlanks();
    const long value = strtol(ReadToken(), nullptr, 10);
    // Matters where long has 64 bits: 3000000000 becomes 2147483647. Where it has 32, strtol
    // itself stops at the bounds.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

const char* QeStream::ReadQuotedText()
{
    bool stopped;
    // The count is dropped; what matters is that the position ends just after the opening quote.
    CountUntil(kQuote, sizeof kQuote, &stopped);
    if (!stopped)
        return TakeText(Tell(), 0);
    const uint32_t start = Tell();
    const uint32_t count = CountUntil(kQuotedEnds, sizeof kQuotedEnds, &stopped);
    const char* result = TakeText(start, count);
    if (stopped)
        Seek(start + count + 1);
    return result;
}

// --- Writers --------------------------------------------------------------------

bool QeStream::WriteByte(uint8_t value)
{
    return Write(&value, 1);
}

bool QeStream::WriteText(const char* value)
{
    if (!value)
        return true;
    const size_t n = strlen(value);
    if (n > UINT32_MAX)
        return false;
    return Write(value, (uint32_t)n);
}

// Characters go out unescaped, so a value meant for ReadQuotedText must hold no quote, line feed
// or carriage return. Null writes an empty pair of quotes.
bool QeStream::WriteQuotedText(const char* value)
{
    const uint8_t quote = '"';
    return Write(&quote, 1) && WriteText(value) && Write(&quote, 1);
}

bool QeStream::WriteIntText(long value)
{
    snprintf(formatBuffer, sizeof formatBuffer, "%ld", value);
    return WriteText(formatBuffer);
}

bool QeStream::WriteFloatText(float value)
{
    // Fits with room to spare: the largest float takes 39 digits, a point, 6 decimals and perhaps
    // a sign, 47 characters.
    snprintf(formatBuffer, sizeof formatBuffer, "%f", (double)value);
    return WriteText(formatBuffer);
}
