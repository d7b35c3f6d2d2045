/*
 * Checks a string class that owns its text: how its storage grows, how copies and assignments
 * behave, and the edits used on file names. Capacity counts characters without the terminator; it
 * grows to just what is asked and stays when a shorter text follows. A string that was never given
 * text returns a null pointer, which differs from an empty text, so several tests cover both.
 */
#include "qecore/qestring.h"

#include <gtest/gtest.h>

namespace {

TEST(QeString, StartsWithoutDataAndGrowsExactly)
{
    QeString s;
    EXPECT_EQ(s.CStr(), nullptr);
    s.Reserve(10);
    ASSERT_NE(s.CStr(), nullptr);
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(s.Capacity(), 10u);
    s.Reserve(5);
    EXPECT_EQ(s.Capacity(), 10u);

    s.Assign("abc");
    s.Reserve(20);
    EXPECT_EQ(s.Capacity(), 20u);
    EXPECT_STREQ(s.CStr(), "abc");
    EXPECT_EQ(s.Length(), 3u);

    QeString t("hello world");
    EXPECT_EQ(t.Capacity(), 11u);
    t.Assign("a longer text here");
    EXPECT_EQ(t.Capacity(), 18u);
    t.Assign("short");
    EXPECT_EQ(t.Capacity(), 18u);
    EXPECT_EQ(t.Length(), 5u);
    // Assigning null is ignored and the old text stays.
    t.Assign(nullptr);
    EXPECT_STREQ(t.CStr(), "short");
}

TEST(QeString, AssignFromItsOwnData)
{
    QeString s("dir/name");
    // The source lies inside the string's own storage, so it must not be freed or overwritten
    // before it is copied.
    s.Assign(s.CStr() + 4);
    EXPECT_STREQ(s.CStr(), "name");
    EXPECT_EQ(s.Length(), 4u);
}

TEST(QeString, CopiesAreIndependent)
{
    QeString empty("");
    QeString emptyCopy(empty);
    EXPECT_STREQ(emptyCopy.CStr(), "");
    EXPECT_EQ(emptyCopy.Length(), 0u);

    QeString never;
    QeString neverCopy(never);
    // A copy of a string without data holds an empty text and not a null pointer.
    EXPECT_STREQ(neverCopy.CStr(), "");

    QeString a("Font.BMP");
    QeString b(a);
    b.ToLower();
    EXPECT_STREQ(a.CStr(), "Font.BMP");
    EXPECT_STREQ(b.CStr(), "font.bmp");
    EXPECT_EQ(b.Capacity(), 8u);
    a = b;
    EXPECT_STREQ(a.CStr(), "font.bmp");
    a = never;
    EXPECT_STREQ(a.CStr(), "");
}

TEST(QeString, ToLowerChangesOnlyAsciiCapitals)
{
    // '@' and '[' are the neighbours of 'A' and 'Z', '`' and '{' those of 'a' and 'z'; 0xC4 lies
    // outside ASCII.
    QeString s("AZaz@[`{09\xC4");
    s.ToLower();
    EXPECT_STREQ(s.CStr(), "azaz@[`{09\xC4");
}

TEST(QeString, Extension)
{
    struct Case {
        const char* text;
        // The last dot counts, so a.tar.gz gives gz. A dot in first place gives none. After a
        // final dot, "ab." gives an empty extension but the two-character "a." gives none.
        const char* extension; // null: none
    } cases[] = {
        {"a.b", "b"},  {".ab", nullptr},   {"ab", nullptr},     {"a.", nullptr},
        {"", nullptr}, {"font.bmp", "bmp"}, {"a.tar.gz", "gz"}, {"ab.", ""},
        {"no_dot", nullptr},
    };
    for (const Case& c : cases) {
        QeString s(c.text);
        const char* ext = s.Extension();
        if (c.extension) {
            ASSERT_NE(ext, nullptr) << c.text;
            EXPECT_STREQ(ext, c.extension) << c.text;
        } else {
            EXPECT_EQ(ext, nullptr) << c.text;
        }
    }
    EXPECT_EQ(QeString().Extension(), nullptr);
}

TEST(QeString, StripDirectory)
{
    struct Case {
        const char* text;
        // A slash, backslash or colon ends the directory, whichever comes last.
        const char* stripped;
    } cases[] = {
        {"\\DATA\\font.bmp", "font.bmp"}, {"font.bmp", "font.bmp"}, {"C:x.png", "x.png"},
        {"a/b\\c:d/e", "e"},              {"dir/", ""},            {"", ""},
    };
    for (const Case& c : cases) {
        QeString s(c.text);
        s.StripDirectory();
        EXPECT_STREQ(s.CStr(), c.stripped) << c.text;
        EXPECT_EQ(s.Length(), strlen(c.stripped)) << c.text;
    }
    QeString never;
    never.StripDirectory();
    EXPECT_EQ(never.CStr(), nullptr);
}

TEST(QeString, ReleaseKeepsSizesUntilTheNextReserve)
{
    QeString s("abcdef");
    s.Release();
    EXPECT_EQ(s.CStr(), nullptr);
    EXPECT_EQ(s.Capacity(), 6u);
    EXPECT_EQ(s.Length(), 6u);
    EXPECT_EQ(s.Extension(), nullptr);
    // Reserve normally never shrinks, but with the data gone it allocates anew, even though 2 is
    // less than the remembered 6.
    s.Reserve(2);
    EXPECT_STREQ(s.CStr(), "");
    EXPECT_EQ(s.Capacity(), 2u);
    EXPECT_EQ(s.Length(), 0u);
}

} // namespace
