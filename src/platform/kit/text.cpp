/*
 * Bounded copying and appending, comparison, splitting and number parsing for char and wchar_t
 * text. The copy, append, length, equality and StrToInt functions only pick an instance of a
 * template from the unnamed namespace, so a change there reaches both character widths. Fold is
 * the single case rule, shared by comparison, lower-casing and digit parsing.
 */
#include "kit/text.h"

namespace {

// Stops one short of capacity to keep room for the terminator: "hello" with capacity 4 gives "hel"
// and returns 3.
template <typename D, typename S>
size_t CopyBounded(D* dst, const S* src, size_t capacity)
{
    if (!dst || capacity == 0)
        return 0;
    size_t n = 0;
    // When either side is char, only the low byte is kept. Without the mask, byte 0xE9 would widen
    // to a negative value where char is signed.
    if (src)
        for (; src[n] && n + 1 < capacity; ++n)
            dst[n] = (sizeof(D) == 1 || sizeof(S) == 1) ? D((unsigned char)(src[n] & 0xFF)) : D(src[n]);
    dst[n] = 0;
    return n;
}

template <typename C>
size_t Length(const C* text)
{
    size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

// Returns the length reached, not the length wanted: "hello" in a buffer of 8 plus "world" gives
// "hellowo" and 7.
template <typename C>
size_t CatBounded(C* dst, const C* src, size_t capacity)
{
    if (!dst || capacity == 0)
        return 0;
    size_t len = 0;
    while (len < capacity && dst[len])
        ++len;
    if (len == capacity) { // no terminator within capacity: terminate at the end
        dst[capacity - 1] = 0;
        return capacity - 1;
    }
    size_t n = 0;
    if (src)
        for (; src[n] && len + n + 1 < capacity; ++n)
            dst[len + n] = src[n];
    dst[len + n] = 0;
    return len + n;
}

inline unsigned Fold(unsigned c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Strings of different lengths differ at the shorter one's terminator, so neither is read past its
// end. Null equals the empty string.
template <typename C>
bool Equal(const C* a, const C* b, bool ignoreCase)
{
    static const C empty[1] = {0};
    if (!a) a = empty;
    if (!b) b = empty;
    for (;; ++a, ++b) {
        unsigned ca = unsigned(*a), cb = unsigned(*b);
        if (ignoreCase) {
            ca = Fold(ca);
            cb = Fold(cb);
        }
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

template <typename C>
int32_t ToInt(const C* text, int base)
{
    if (!text || base < 2 || base > 36)
        return 0;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    if (!*text)
        return 0;
    // Unsigned arithmetic lets long numbers wrap, where signed overflow would be undefined:
    // "4294967295" in base 10 returns -1.
    uint32_t value = 0;
    for (; *text; ++text) {
        unsigned c = unsigned(*text);
        int digit;
        if (c >= '0' && c <= '9')
            digit = int(c - '0');
        else if (Fold(c) >= 'a' && Fold(c) <= 'z')
            digit = int(Fold(c) - 'a') + 10;
        else
            return 0;
        // In base 16, 'f' is 15 and passes, while 'g' is 16 and turns the whole result into 0.
        if (digit >= base)
            return 0;
        value = value * uint32_t(base) + uint32_t(digit);
    }
    if (negative)
        value = 0u - value;
    return int32_t(value);
}

} // namespace

size_t StrCopy(char* dst, const char* src, size_t capacity) { return CopyBounded(dst, src, capacity); }
size_t StrCopyW(wchar_t* dst, const wchar_t* src, size_t capacity) { return CopyBounded(dst, src, capacity); }
size_t StrCopyAtoW(wchar_t* dst, const char* src, size_t capacity) { return CopyBounded(dst, src, capacity); }
size_t StrCopyWtoA(char* dst, const wchar_t* src, size_t capacity) { return CopyBounded(dst, src, capacity); }
size_t StrCat(char* dst, const char* src, size_t capacity) { return CatBounded(dst, src, capacity); }
size_t StrCat(wchar_t* dst, const wchar_t* src, size_t capacity) { return CatBounded(dst, src, capacity); }
size_t StrLen(const char* text) { return Length(text); }
size_t StrLen(const wchar_t* text) { return Length(text); }
bool StrEqual(const char* a, const char* b, bool ignoreCase) { return Equal(a, b, ignoreCase); }
bool StrEqual(const wchar_t* a, const wchar_t* b, bool ignoreCase) { return Equal(a, b, ignoreCase); }
std::string StrLower(std::string text)
{
    for (char& c : text)
        c = char(Fold(uint8_t(c)));
    return text;
}

std::vector<std::string> StrWords(const std::string& line)
{
    static const char kBlanks[] = " \t\r\v\f";
    std::vector<std::string> words;
    size_t at = 0;
    // After a word that runs to the end of the line, at is npos; searching from there finds
    // nothing and ends the loop.
    while ((at = line.find_first_not_of(kBlanks, at)) != std::string::npos) {
        const size_t end = line.find_first_of(kBlanks, at);
        words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end;
    }
    return words;
}

int32_t StrToInt(const char* text, int base) { return ToInt(text, base); }
int32_t StrToInt(const wchar_t* text, int base) { return ToInt(text, base); }

bool StrToWholeNumber(const char* text, int64_t low, int64_t high, int64_t* value)
{
    // Eighteen digits stay below the int64_t maximum of about 9.22e18, so the sum below cannot
    // overflow. Leading zeros count towards the 18, and null text has length 0.
    size_t length = StrLen(text);
    if (length == 0 || length > 18 || !value)
        return false;
    int64_t result = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        result = result * 10 + (text[i] - '0');
    }
    if (result < low || result > high)
        return false;
    *value = result;
    return true;
}
