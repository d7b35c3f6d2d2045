/*
 * Reads fields out of a text by moving one cursor forward. A reader moves the cursor past its
 * field only on success, though the blanks before a number or word stay consumed even when that
 * field fails. The first failure sets a flag that makes later reads return false at once, so a
 * caller can chain reads and test once at the end.
 */
#include "game/scene/valuescan.h"

bool ValueScanIsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

ValueScan::ValueScan(const char* text) : cursor(text ? text : "") {}

void ValueScan::SkipBlanks()
{
    while (ValueScanIsBlank(*cursor))
        ++cursor;
}

bool ValueScan::Digits(uint32_t* value)
{
    if (failed)
        return false;
    SkipBlanks();
    const char* p = cursor;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9') {
        failed = true;
        return false;
    }
    uint32_t result = 0;
    while (*p >= '0' && *p <= '9') {
        // Unsigned arithmetic drops multiples of 2^32 without an error: "4294967297" reads as 1.
        result = result * 10u + uint32_t(*p - '0');
        ++p;
    }
    cursor = p;
    *value = negative ? 0u - result : result;
    ++count;
    return true;
}

bool ValueScan::Unsigned(uint32_t* value)
{
    uint32_t read;
    if (!Digits(&read))
        return false;
    *value = read;
    return true;
}

bool ValueScan::Signed(int32_t* value)
{
    uint32_t read;
    if (!Digits(&read))
        return false;
    *value = int32_t(read); // the bits as a signed number: values past 2^31 - 1 wrap to negatives
    return true;
}

bool ValueScan::Word(char* out, size_t capacity)
{
    if (failed)
        return false;
    SkipBlanks();
    size_t length = 0;
    while (cursor[length] && !ValueScanIsBlank(cursor[length]))
        ++length;
    if (length == 0) {
        failed = true;
        return false;
    }
    // Capacity 0 is tested first because capacity - 1 would wrap to a huge limit. A buffer of 8
    // takes up to 7 characters.
    if (capacity == 0 || length > capacity - 1) {
        failed = true;
        overflowed = true;
        return false;
    }
    for (size_t i = 0; i < length; ++i)
        out[i] = cursor[i];
    out[length] = '\0';
    cursor += length;
    ++count;
    return true;
}

bool ValueScan::Literal(const char* text)
{
    if (failed)
        return false;
    // The cursor moves only once the whole literal has matched, so a mismatch leaves Rest() where
    // the literal began.
    const char* p = cursor;
    for (; *text; ++text) {
        if (ValueScanIsBlank(*text)) {
            while (ValueScanIsBlank(*p))
                ++p;
            continue;
        }
        if (*p != *text) {
            failed = true;
            return false;
        }
        ++p;
    }
    cursor = p;
    return true;
}

bool SceneFromReturnName(const char* name, uint32_t* scene)
{
    int32_t number = 0;
    ValueScan scan(name);
    if (!scan.Signed(&number))
        return false;
    *scene = uint32_t(number);
    return true;
}
