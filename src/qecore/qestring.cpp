/*
 * Holds a terminated character array that grows through Reserve alone. Reserve reports nothing, so
 * its callers look at data and capacity afterwards to learn whether it worked. Since Release
 * leaves the old capacity and length behind, methods test data before trusting either.
 */
#include "qecore/qestring.h"

#include <cstring>

#include "qecore/qeallocator.h"

QeString::QeString(const char* text)
{
    // The members have no initialisers, and Reserve would otherwise test an indeterminate pointer.
    Init();
    Assign(text);
}

QeString::QeString(const QeString& other)
{
    Init();
    // Also runs for a source without data, which gives this string a buffer holding an empty text.
    Reserve(other.length);
    if (data && other.data) {
        memcpy(data, other.data, (size_t)other.length + 1);
        length = other.length;
    }
}

QeString& QeString::operator=(const QeString& other)
{
    if (this != &other) {
        if (other.data)
            Assign(other.data);
        else if (data) {
            // The buffer and its capacity are kept for later use.
            data[0] = 0;
            length = 0;
        }
    }
    return *this;
}

void QeString::Init()
{
    data = nullptr;
    capacity = 0;
    length = 0;
}

void QeString::Reserve(uint32_t n)
{
    // Adding the terminator would wrap to 0 where size_t has 32 bits.
    if (n == UINT32_MAX)
        return;
    if (!data) {
        char* fresh = QeNewArray<char>((size_t)n + 1);
        if (!fresh)
            return;
        data = fresh;
        capacity = n;
        data[0] = 0;
        length = 0;
    } else if (capacity < n) {
        char* fresh = QeNewArray<char>((size_t)n + 1);
        if (!fresh)
            return;
        memcpy(fresh, data, (size_t)length + 1);
        QeDeleteArray(data);
        data = fresh;
        capacity = n;
    }
}

void QeString::Assign(const char* text)
{
    if (!text)
        return;
    const size_t n = strlen(text);
    if (n >= UINT32_MAX)
        return;
    // text may point into data, which Reserve only replaces when it grows, and a
    // text inside data never needs more than the current capacity.
    Reserve((uint32_t)n);
    // Reserve failed, so the old value stays as it was.
    if (!data || capacity < n)
        return;
    memmove(data, text, n + 1);
    length = (uint32_t)n;
}

void QeString::ToLower()
{
    if (!data)
        return;
    for (uint32_t i = 0; i < length; ++i)
        if (data[i] >= 'A' && data[i] <= 'Z')
            data[i] = (char)(data[i] - 'A' + 'a');
}

const char* QeString::Extension() const
{
    if (!data || length <= 2)
        return nullptr;
    // "a.b" gives "b", ".txt" gives null, and "name." gives an empty string. Separators are not
    // looked at, so "dir.x/file" gives "x/file".
    for (uint32_t i = length - 1; i >= 1; --i)
        if (data[i] == '.')
            return data + i + 1;
    return nullptr;
}

void QeString::StripDirectory()
{
    if (!data)
        return;
    uint32_t start = 0;
    // For "C:\dir/a.txt" start becomes 2, 3 and then 7, leaving the 5 characters "a.txt".
    for (uint32_t i = 0; i < length; ++i)
        if (data[i] == '/' || data[i] == ':' || data[i] == '\\')
            start = i + 1;
    if (start == 0)
        return;
    memmove(data, data + start, (size_t)(length - start) + 1);
    length -= start;
}

void QeString::Release()
{
    QeDeleteArray(data);
    data = nullptr;
}
