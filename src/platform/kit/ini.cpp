#include "kit/ini.h"

#include <cstdint>
#include <cstring>

#include "kit/file.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A piece of the reader's text: [begin, end).
struct Span {
    const char* begin;
    const char* end;
};

// Trims blank space, then removes one pair of surrounding quotes.
Span Clean(Span s)
{
    while (s.begin < s.end && IsBlank(*s.begin))
        ++s.begin;
    while (s.end > s.begin && IsBlank(s.end[-1]))
        --s.end;
    if (s.end - s.begin >= 2 && *s.begin == '"' && s.end[-1] == '"') {
        ++s.begin;
        --s.end;
    }
    return s;
}

// Copies a cleaned span, cut to KIT_INI_TEXT_MAX characters and to the buffer.
void Store(Span s, char* out, size_t capacity)
{
    if (!out || capacity == 0)
        return;
    size_t n = size_t(s.end - s.begin);
    if (n > KIT_INI_TEXT_MAX)
        n = KIT_INI_TEXT_MAX;
    if (n > capacity - 1)
        n = capacity - 1;
    memcpy(out, s.begin, n);
    out[n] = 0;
}

void StoreEmpty(char* out, size_t capacity)
{
    if (out && capacity > 0)
        out[0] = 0;
}

// Loading from a file is loading from memory after reading the whole file.
template <typename C>
int OpenFile(KitIniReader* reader, const C* path)
{
    if (!reader)
        return 4;
    IniClose(reader);
    void* text = nullptr;
    uint32_t size = 0;
    if (!path || FileReadWhole(path, KIT_INI_MAX_FILE_BYTES, &text, &size) != 0)
        return 1;
    const int status = IniOpenMemory(reader, text, size);
    MemFree(text);
    return status;
}

} // namespace

int IniOpenMemory(KitIniReader* reader, const void* data, size_t size)
{
    if (!reader)
        return 4;
    IniClose(reader);
    if (size == 0)
        return 3;
    if (!data)
        return 4;
    reader->text.assign(static_cast<const char*>(data), size);
    reader->position = 0;
    reader->open = true;
    return 0;
}

int IniOpen(KitIniReader* reader, const char* path)
{
    return OpenFile(reader, path);
}

int IniOpen(KitIniReader* reader, const wchar_t* path)
{
    return OpenFile(reader, path);
}

bool IniReadPair(KitIniReader* reader, char* key, size_t keySize, char* value, size_t valueSize)
{
    StoreEmpty(key, keySize);
    StoreEmpty(value, valueSize);
    if (!reader || !reader->open)
        return false;

    const char* text = reader->text.data();
    const size_t size = reader->text.size();
    while (reader->position < size) {
        const char* line = text + reader->position;
        const char* textEnd = text + size;

        // One pass over the line: its end, the comment start and the first and
        // last separator, each only where it stands outside quotes.
        const char* end = line;
        const char* contentEnd = nullptr; // where a comment starts, if any
        const char* firstEq = nullptr;
        const char* lastEq = nullptr;
        bool quoted = false;
        for (; end < textEnd && *end != '\n' && *end != '\0'; ++end) {
            if (contentEnd)
                continue;
            char c = *end;
            if (c == '"') {
                quoted = !quoted;
            } else if (!quoted) {
                if (c == ';' || c == '#') {
                    contentEnd = end;
                } else if (c == '=') {
                    if (!firstEq)
                        firstEq = end;
                    lastEq = end;
                }
            }
        }
        reader->position = size_t(end - text) + (end < textEnd ? 1 : 0);
        if (!contentEnd)
            contentEnd = end;

        Span k = Clean(Span{line, firstEq ? firstEq : contentEnd});
        if (k.begin == k.end)
            continue; // blank, comment only, or no key
        Span v = lastEq ? Clean(Span{lastEq + 1, contentEnd}) : Span{contentEnd, contentEnd};
        Store(k, key, keySize);
        Store(v, value, valueSize);
        return true;
    }
    return false;
}

void IniClose(KitIniReader* reader)
{
    if (!reader)
        return;
    std::string().swap(reader->text);
    reader->position = 0;
    reader->open = false;
}
