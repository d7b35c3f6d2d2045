// The value scanner against what the C library's formatted scanning gives for
// the same fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/scene/valuescan.h"

namespace {

struct UnsignedWordCase {
    const char* text;
    int count;              // fields read
    uint32_t a, b;          // defaults 7, 8 when not read
    const char* word;       // default "def"
};

// "%u %u %s": numbers wrap, a '-' negates, a field that fails stops the rest.
TEST(ValueScan, TwoNumbersAndAWordAsScanfReadsThem)
{
    const UnsignedWordCase cases[] = {
        {"1 2 abc", 3, 1, 2, "abc"},
        {"  -1\t+5\r\nx,y", 3, 4294967295u, 5, "x,y"},
        {"4294967296 1 w", 3, 0, 1, "w"},          // wraps modulo 2^32
        {"12", 1, 12, 8, "def"},                   // missing at the end keep their defaults
        {"", 0, 7, 8, "def"},
        {"   ", 0, 7, 8, "def"},
        {"x 2 w", 0, 7, 8, "def"},                 // a malformed first field stops everything
        {"3 - w", 1, 3, 8, "def"},                 // a sign without digits fails
        {"3 4x5 w", 3, 3, 4, "x5"},                // a number stops at the first non-digit
        {"5 6 a b", 3, 5, 6, "a"},
    };
    for (const UnsignedWordCase& c : cases) {
        SCOPED_TRACE(c.text);
        uint32_t a = 7, b = 8;
        char word[16] = "def";
        ValueScan scan(c.text);
        scan.Unsigned(&a);
        scan.Unsigned(&b);
        scan.Word(word, sizeof word);
        EXPECT_EQ(scan.Count(), c.count);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_STREQ(word, c.word);

        // The same fields through the C library, where its behaviour is defined.
        unsigned ra = 7, rb = 8;
        char rw[16] = "def";
        int n = sscanf(c.text, "%u %u %15s", &ra, &rb, rw);
        if (std::string(c.text).find("4294967296") == std::string::npos) {
            EXPECT_EQ(n < 0 ? 0 : n, c.count);
            EXPECT_EQ(ra, a);
            EXPECT_EQ(rb, b);
            EXPECT_STREQ(rw, word);
        }
    }
}

TEST(ValueScan, AWordLongerThanItsBufferFailsInsteadOfBeingCut)
{
    char word[4] = "old";
    uint32_t after = 9;
    ValueScan scan("abcd 5");
    EXPECT_FALSE(scan.Word(word, sizeof word));
    EXPECT_TRUE(scan.Overflowed());
    EXPECT_FALSE(scan.Unsigned(&after));
    EXPECT_STREQ(word, "old");
    EXPECT_EQ(after, 9u);

    ValueScan fits("abc");
    EXPECT_TRUE(fits.Word(word, sizeof word));
    EXPECT_FALSE(fits.Overflowed());
    EXPECT_STREQ(word, "abc");
}

TEST(ValueScan, SignedNumberThenLiteralReadsAHelpPageName)
{
    struct Case {
        const char* text;
        bool number, literal;
        int32_t value;
    } cases[] = {
        {"10010.ini", true, true, 10010},
        {"-3.ini", true, true, -3},
        {"12.txt", true, false, 12},
        {"page.ini", false, false, 0},
        {nullptr, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        int32_t value = 0;
        ValueScan scan(c.text);
        EXPECT_EQ(scan.Signed(&value), c.number);
        EXPECT_EQ(scan.Literal(".ini"), c.literal);
        EXPECT_EQ(value, c.value);
    }
}

TEST(SceneFromReturnName, ANameWithoutANumberNamesNoScene)
{
    struct Case {
        const char* name;
        bool found;
        uint32_t scene;
    } cases[] = {{"10010.ini", true, 10010}, {"10400", true, 10400}, {"page.ini", false, 77}, {"", false, 77}};
    for (const Case& c : cases) {
        uint32_t scene = 77;
        EXPECT_EQ(SceneFromReturnName(c.name, &scene), c.found) << c.name;
        EXPECT_EQ(scene, c.scene) << c.name;
    }
}

} // namespace
