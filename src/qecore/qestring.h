#pragma once
// QeString: a growable 8-bit character string on the tracked allocator.
//
// data holds capacity + 1 bytes (a tracked array) or is null; length counts the
// characters before the terminator. Growth is exact: Reserve allocates what it
// is asked for, never more.
#include <cstdint>

class QeString {
public:
    QeString() { Init(); }
    explicit QeString(const char* text);
    QeString(const QeString& other);
    // Takes other's value (a copy of its characters).
    QeString& operator=(const QeString& other);
    ~QeString() { Release(); }

    // An empty string without data.
    void Init();
    // Makes room for n characters. Without data, allocates n + 1 bytes and the
    // string becomes empty; with a smaller capacity, allocates n + 1 bytes and
    // keeps the value; otherwise does nothing. On allocation failure nothing changes.
    void Reserve(uint32_t n);
    // Copies text with its terminator. Null leaves the value unchanged; text may
    // lie inside this string's own data.
    void Assign(const char* text);
    // The characters, or null for a string that was never filled.
    const char* CStr() const { return data; }
    uint32_t Length() const { return length; }
    uint32_t Capacity() const { return capacity; }

    // Changes A-Z into a-z in place.
    void ToLower();
    // Points just after the last '.' found scanning from the last character down
    // to the second one (the first character is never examined); null when there
    // is none or the length is 2 or less.
    const char* Extension() const;
    // Removes everything up to and including the last '/', ':' or '\' in place.
    void StripDirectory();
    // Releases data and sets it to null; capacity and length keep their values
    // until the next Reserve.
    void Release();

private:
    char* data;
    uint32_t capacity;
    uint32_t length;
};
