// The subtitle breaker on a fixture font whose widths make every break easy to
// count: where lines break, what a narrower prefix (the narration's) changes,
// words too long for a line, and the carriage return of a CR LF table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scene/dialog_fixture.h"
#include "game/scene/subtitle.h"
#include "kit/font.h"

namespace {

struct BreakCase {
    const char* name;
    const char* text;
    int32_t width;
    size_t shorten;
    std::vector<std::string> lines;
};

// Fixture font: a letter is 5 pixels, a space 3, a control code 1, spacing 1.
const BreakCase kBreakCases[] = {
    {"EmptyTextHasNoLines", "", 300, 0, {}},
    {"FitsWhole", "aaa aaa", 39, 0, {"aaa aaa"}},
    // "aaa a" fits in 30 (27 px), "aaa aa" does not: the break is the space.
    {"BreaksAtLastFittingSpace", "aaa aaa", 30, 0, {"aaa", "aaa"}},
    {"LaterSpacesStillBreakAtTheLast", "a a aaaa aaa", 30, 0, {"a a", "aaaa", "aaa"}},
    // "a aa " fits in 30: the dialog breaks at its last space; the narration
    // takes one character less and breaks at the space before.
    {"SpaceAtTheEndOfThePrefix", "a aa aaaa", 30, 0, {"a aa", "aaaa"}},
    {"NarrationTrimFindsEarlierSpace", "a aa aaaa", 30, 1, {"a", "aa", "aaaa"}},
    // Without an earlier space, a space right after the shorter prefix, or
    // right after the whole fitting one, ends the line.
    {"NarrationTrimSpaceRightAfter", "aaaa aaaa", 30, 1, {"aaaa", "aaaa"}},
    {"NarrationWordFillingTheLine", "aaaaa aaaa", 29, 1, {"aaaaa", "aaaa"}},
    {"WordFillingTheLineEndsAtTheSpaceAfter", "aaaaa aaaaa", 29, 0, {"aaaaa", "aaaaa"}},
    {"TrailingSpaceMakesNoEmptyLine", "aaaaa ", 29, 0, {"aaaaa"}},
    {"LongWordBreaksHardAtTheWidth", "aaaaaaaaaaaa", 30, 0, {"aaaaa", "aaaaa", "aa"}},
    {"NarrationLongWordBreaksAtTheWidthToo", "aaaaaaaaaaaa", 30, 1, {"aaaaa", "aaaaa", "aa"}},
    {"LongWordAfterShortOne", "a aaaaaaaaaa", 30, 0, {"a", "aaaaa", "aaaaa"}},
    // No glyph fits at all: each line still takes one character.
    {"GlyphWiderThanTheLine", "aaa", 3, 0, {"a", "a", "a"}},
    {"ZeroWidth", "aa", 0, 1, {"a", "a"}},
    // "aaaa" is 23 pixels; the CR of a CR LF table would make it 25.
    {"TrailingCarriageReturnIsNotShown", "aaaa\r", 23, 0, {"aaaa"}},
    {"BrokenTextEndingWithCarriageReturn", "aaa aaaa\r", 23, 0, {"aaa", "aaaa"}},
    {"OnlyACarriageReturn", "\r", 300, 0, {}},
};

class WrapSubtitleTest : public testing::TestWithParam<BreakCase> {};

TEST_P(WrapSubtitleTest, Breaks)
{
    const BreakCase& c = GetParam();
    KitSurface font;
    MakeFixtureFont(&font);
    std::vector<SubtitleLine> lines = {{7, 7}};
    WrapSubtitle(&font, c.text, c.width, c.shorten, &lines);
    std::vector<std::string> got;
    for (const SubtitleLine& line : lines)
        got.push_back(std::string(c.text).substr(line.offset, line.length));
    EXPECT_EQ(got, c.lines);
    for (const std::string& line : got) {
        if (line.size() > 1) {
            EXPECT_LE(SurfaceTextWidth(&font, line.c_str()), c.width) << line;
        }
    }
    SurfaceFree(&font);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrapSubtitleTest, testing::ValuesIn(kBreakCases),
                         [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(WrapSubtitleFontless, WithoutAFontEverythingFits)
{
    KitSurface none;
    std::vector<SubtitleLine> lines;
    WrapSubtitle(&none, "a long text that no font measures", 10, 0, &lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].length, 33u);
}

} // namespace
