#include "qecore/qestream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qecore/qeallocator.h"

namespace {

bool IsBlank(uint8_t b)
{
    return b == 0 || b == 9 || b == 10 || b == 13 || b == 32;
}

bool IsQuote(uint8_t b)
{
    return b == '"';
}

bool EndsQuoted(uint8_t b)
{
    return b == '"' || b == 0 || b == 10 || b == 13;
}

bool IsZero(uint8_t b)
{
    return b == 0;
}

// Returned when the text buffer cannot be allocated.
char g_emptyText[1] = {0};

} // namespace

QeStream::~QeStream()
{
    QeDeleteArray(text);
}

bool QeStream::GrowText(uint32_t bytes)
{
    if (textCapacity >= bytes)
        return true;
    char* fresh = QeNewArray<char>(bytes);
    if (!fresh)
        return false;
    QeDeleteArray(text);
    text = fresh;
    textCapacity = bytes;
    return true;
}

const char* QeStream::TakeText(uint32_t start, uint32_t count)
{
    // count never exceeds size - start, so count + 1 cannot wrap.
    Seek(start);
    if (!GrowText(count + 1)) {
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

uint32_t QeStream::CountUntil(bool (*isStop)(uint8_t), bool* stopped)
{
    uint32_t position = Tell();
    uint32_t count = 0;
    *stopped = false;
    while (position < size) {
        uint8_t b;
        if (!Read(&b, 1))
            break;
        ++position;
        if (isStop(b)) {
            *stopped = true;
            break;
        }
        ++count;
    }
    return count;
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
    const uint16_t bits = (uint16_t)(b[0] | (b[1] << 8));
    memcpy(&shortScratch, &bits, sizeof bits);
    return shortScratch;
}

int32_t QeStream::ReadInt()
{
    uint8_t b[4];
    if (!Read(b, 4))
        return 0;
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
    const uint32_t count = CountUntil(IsZero, &stopped);
    const char* result = TakeText(start, count);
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
    const uint32_t count = CountUntil(IsBlank, &stopped);
    return TakeText(start, count);
}

float QeStream::ReadFloatText()
{
    SkipBlanks();
    return (float)strtod(ReadToken(), nullptr);
}

int32_t QeStream::ReadIntText()
{
    SkipBlanks();
    const long value = strtol(ReadToken(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return (int32_t)value;
}

const char* QeStream::ReadQuotedText()
{
    bool stopped;
    CountUntil(IsQuote, &stopped);
    if (!stopped)
        return TakeText(Tell(), 0);
    const uint32_t start = Tell();
    const uint32_t count = CountUntil(EndsQuoted, &stopped);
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
    snprintf(formatBuffer, sizeof formatBuffer, "%f", (double)value);
    return WriteText(formatBuffer);
}
