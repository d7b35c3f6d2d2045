// The string helpers: bounded copies and concatenations, byte-wise widening,
// case folding of ASCII letters only, and StrToInt in every base.
#include <gtest/gtest.h>

#include <cstring>

#include "kit/text.h"

namespace {

// Each text runs through both the narrow and the wide overload, which must agree.
TEST(StrToInt, Table)
{
    struct Case {
        const char* text;
        int base;
        int32_t expected;
    };
    const Case cases[] = {
        {"0", 10, 0},
        {"123", 10, 123},
        {"-123", 10, -123},
        {"007", 10, 7},
        {"101", 2, 5},
        {"2", 2, 0},             // digit outside the base
        {"777", 8, 511},
        {"ff", 16, 255},
        {"FF", 16, 255},
        {"7fffffff", 16, INT32_MAX},
        {"80000000", 16, INT32_MIN}, // wraps modulo 2^32
        {"4294967297", 10, 1},
        {"z", 36, 35},
        {"Zz", 36, 35 * 36 + 35},
        {"10", 36, 36},
        {"", 10, 0},
        {"-", 10, 0},
        {" 12", 10, 0},          // any other character makes the whole text 0
        {"12 ", 10, 0},
        {"+12", 10, 0},
        {"--12", 10, 0},
        {"1-2", 10, 0},
        {"12a", 10, 0},
        {"0x1A", 16, 0},
        {"5", 1, 0},             // bases outside 2..36
        {"5", 37, 0},
        {"5", 0, 0},
        {"\xB5", 36, 0},         // bytes above 127 are not digits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToInt(c.text, c.base), c.expected) << '"' << c.text << "\" base " << c.base;
        // Where char is signed, 0xB5 widens to a sign-extended value, which is no digit either.
        std::wstring wide(c.text, c.text + strlen(c.text));
        EXPECT_EQ(StrToInt(wide.c_str(), c.base), c.expected) << '"' << c.text << "\" wide";
    }
    // The cast picks the narrow overload; a bare nullptr fits both pointer types.
    EXPECT_EQ(StrToInt(static_cast<const char*>(nullptr), 10), 0);
    // Cut to its low byte this would read as 'A', which is 10 in base 36, so the 0 shows that the
    // whole character is examined.
    EXPECT_EQ(StrToInt(L"\x10041", 36), 0); // a wide character whose low byte is 'A'
}

// The result counts the characters stored, without the terminator, so capacity 4 holds at most 3.
TEST(StrCopy, CutsAtCapacity)
{
    char out[4];
    // Filled with a non-zero byte so that a missing terminator cannot go unnoticed.
    memset(out, 'x', sizeof out);
    EXPECT_EQ(StrCopy(out, "abcdef", sizeof out), 3u);
    EXPECT_STREQ(out, "abc");
    EXPECT_EQ(StrCopy(out, "ab", sizeof out), 2u);
    EXPECT_STREQ(out, "ab");
    EXPECT_EQ(StrCopy(out, nullptr, sizeof out), 0u);
    EXPECT_STREQ(out, "");
    // The previous copy left a terminator here; a visible character shows whether capacity 0
    // touches the buffer.
    out[0] = 'q';
    EXPECT_EQ(StrCopy(out, "abc", 0), 0u);
    EXPECT_EQ(out[0], 'q'); // capacity 0 writes nothing
    // Capacity 1 has room for the terminator alone.
    EXPECT_EQ(StrCopy(out, "abc", 1), 0u);
    EXPECT_STREQ(out, "");

    wchar_t wide[3];
    EXPECT_EQ(StrCopyW(wide, L"xyz", 3), 2u);
    EXPECT_EQ(std::wstring(wide), L"xy");
}

TEST(StrCat, CutsAtCapacity)
{
    // The result is the length of the joined text, not of the part added: "ab" and "cd" give 4.
    char out[6] = "ab";
    EXPECT_EQ(StrCat(out, "cd", sizeof out), 4u);
    EXPECT_STREQ(out, "abcd");
    // Five characters fit beside the terminator, so only 'e' is taken.
    EXPECT_EQ(StrCat(out, "efgh", sizeof out), 5u);
    EXPECT_STREQ(out, "abcde");
    EXPECT_EQ(StrCat(out, "z", sizeof out), 5u); // already full
    EXPECT_STREQ(out, "abcde");

    // With no terminator within the capacity, the search for the end must stop there. The last
    // character gives way to a terminator, leaving "ab".
    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(StrCat(unterminated, "d", sizeof unterminated), 2u);
    EXPECT_STREQ(unterminated, "ab");

    wchar_t wide[5] = L"ab";
    EXPECT_EQ(StrCat(wide, L"cdef", 5), 4u);
    EXPECT_EQ(std::wstring(wide), L"abcd");
}

TEST(StrCopyWide, WidensAndNarrowsByteWise)
{
    // Both high bytes are negative where char is signed, so widening must go through unsigned char
    // to give 0xE9 and 0xFF.
    const char bytes[] = "A\xE9\xFF";
    wchar_t wide[8];
    EXPECT_EQ(StrCopyAtoW(wide, bytes, 8), 3u);
    EXPECT_EQ(wide[1], wchar_t(0xE9)); // no sign extension
    EXPECT_EQ(wide[2], wchar_t(0xFF));
    char back[8];
    // Every value here is below 256, so narrowing restores the original bytes.
    EXPECT_EQ(StrCopyWtoA(back, wide, 8), 3u);
    EXPECT_STREQ(back, bytes);

    // Narrowing keeps the low byte only: 0x141 becomes 0x41 and 0x20AC becomes 0xAC.
    const wchar_t high[] = {wchar_t(0x141), wchar_t(0x20AC), 0};
    EXPECT_EQ(StrCopyWtoA(back, high, 8), 2u);
    EXPECT_EQ((unsigned char)back[0], 0x41u);
    EXPECT_EQ((unsigned char)back[1], 0xACu);
    EXPECT_EQ(StrCopyWtoA(back, L"abcdef", 3), 2u);
    EXPECT_STREQ(back, "ab");
}

TEST(StrEqual, FoldsOnlyAsciiLetters)
{
    // exact is the answer expected with the folding flag off, folded with it on.
    struct Case {
        const char* a;
        const char* b;
        bool exact;
        bool folded;
    };
    // Folding by setting bit 0x20 on everything would make '[' (0x5B) equal '{' (0x7B). "SceneTyp"
    // checks that a mere prefix does not match.
    const Case cases[] = {
        {"SceneType", "SceneType", true, true},
        {"SceneType", "SCENETYPE", false, true},
        {"scenetype", "SceneTyp", false, false},
        {"[", "{", false, false},          // differ by 0x20 but are not letters
        {"@", "`", false, false},
        {"\xC9", "\xE9", false, false},    // accented letters are not folded
        {"", "", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrEqual(c.a, c.b, false), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(StrEqual(c.a, c.b, true), c.folded) << c.a << " / " << c.b;
    }
    // A null text compares equal to an empty one, in line with its length of 0 below.
    EXPECT_TRUE(StrEqual(static_cast<const char*>(nullptr), "", false));
    EXPECT_TRUE(StrEqual(L"Music", L"mUSIC", true));
    EXPECT_FALSE(StrEqual(L"Music", L"Musi", true));
    EXPECT_EQ(StrLen("abc"), 3u);
    EXPECT_EQ(StrLen(static_cast<const char*>(nullptr)), 0u);
    EXPECT_EQ(StrLen(L"ab"), 2u);
}

} // namespace
