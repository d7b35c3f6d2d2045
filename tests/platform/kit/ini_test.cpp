// The key/value reader over tricky lines, damaged text, and its file and
// ownership rules.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kit/ini.h"
#include "support/temp_dir.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ReadAll(KitIniReader* reader)
{
    Pairs pairs;
    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(reader, key, sizeof key, value, sizeof value))
        pairs.emplace_back(key, value);
    return pairs;
}

Pairs ReadText(const std::string& text)
{
    KitIniReader reader;
    if (IniOpenMemory(&reader, text.data(), text.size()) != 0)
        return Pairs{{"<refused>", ""}};
    Pairs pairs = ReadAll(&reader);
    IniClose(&reader);
    return pairs;
}

TEST(IniReadPair, TrickyLines)
{
    struct Case {
        const char* text;
        Pairs expected;
    };
    const Case cases[] = {
        {"SceneType=0\r\n", {{"SceneType", "0"}}},
        {"  Key \t=\t Value  \r\n", {{"Key", "Value"}}},
        {"a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},                // lone LF
        {"a=1\r\nb=2", {{"a", "1"}, {"b", "2"}}},                // no final line end
        {"a=b=c\r\n", {{"a", "c"}}},                             // first and last '='
        {"Music\r\n", {{"Music", ""}}},                          // no '=': a key with an empty value
        {"Music=\r\n", {{"Music", ""}}},
        {"=value\r\n  = x\r\nk=v\r\n", {{"k", "v"}}},            // empty keys are skipped
        {"\r\n\r\n   \t\r\n\n", {}},                            // blank lines
        {"; comment\r\n# other\r\n  ;x=y\r\nk=v\r\n", {{"k", "v"}}},
        {"k=v ; trailing comment\r\n", {{"k", "v"}}},
        {"k=v#x\r\n", {{"k", "v"}}},
        {"k=\"a;b#c\"\r\n", {{"k", "a;b#c"}}},                   // comment marks inside quotes
        {"k=\"x=y\"\r\n", {{"k", "x=y"}}},                       // '=' inside quotes is no separator
        {"\"a=b\"=c\r\n", {{"a=b", "c"}}},
        {"k=\"a\"=\"b\"\r\n", {{"k", "b"}}},
        {"k=\" padded \"\r\n", {{"k", " padded "}}},             // one pair of quotes, inner blanks kept
        {"k=\"\"quoted\"\"\r\n", {{"k", "\"quoted\""}}},         // only one pair removed
        {"k=\"\r\n", {{"k", "\""}}},                             // a lone quote stays
        {"k=\"open ; not a comment\r\n", {{"k", "\"open ; not a comment"}}},
        {"k=a\"b\r\n", {{"k", "a\"b"}}},
        {"\"\"=v\r\n", {}},                                      // a key that is empty once unquoted
        {"\"k\"\r\n", {{"k", ""}}},
        {"k\v=\fv\r\r\n", {{"k", "v"}}},                         // every C white-space character
        {"k=a\rb\r\n", {{"k", "a\rb"}}},                         // a lone CR is not a line end
        {"SceneType=2;x\r\nMusic=Town.wav\r\n", {{"SceneType", "2"}, {"Music", "Town.wav"}}},
        {";only\r\n", {}},
        {"k=v", {{"k", "v"}}},
        {"k", {{"k", ""}}},
        {"=", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadText(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IniReadPair, NulBytesEndALine)
{
    const char text[] = "a=1\0b=2\r\n\0\0c\0=3";
    EXPECT_EQ(ReadText(std::string(text, sizeof text - 1)),
              (Pairs{{"a", "1"}, {"b", "2"}, {"c", ""}}));
    EXPECT_EQ(ReadText(std::string("\0\0\0", 3)), Pairs{});
}

TEST(IniReadPair, LongLinesAreCutAt511)
{
    // One line of 100 000 characters, without any line end after it.
    std::string key(60000, 'k');
    std::string value(39999, 'v');
    std::string text = "first=1\r\n" + key + "=" + value;
    ASSERT_EQ(text.size(), 9u + 100000u);
    Pairs pairs = ReadText(text);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[1].first, std::string(511, 'k'));
    EXPECT_EQ(pairs[1].second, std::string(511, 'v'));

    // The cut comes after trimming and quote removal; what follows is still read.
    std::string quoted = "  \"" + std::string(600, 'q') + "\"  =  " + std::string(511, 'w') + "x\r\nnext=2";
    pairs = ReadText(quoted);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].first, std::string(511, 'q'));
    EXPECT_EQ(pairs[0].second, std::string(511, 'w'));
    EXPECT_EQ(pairs[1], (Pairs::value_type{"next", "2"}));

    // A long comment or a long blank run is skipped like a short one.
    EXPECT_EQ(ReadText(";" + std::string(100000, 'c') + "\nk=v"), (Pairs{{"k", "v"}}));
    EXPECT_EQ(ReadText(std::string(100000, ' ') + "k=v"), (Pairs{{"k", "v"}}));
}

TEST(IniReadPair, SmallBuffersAndNullBuffers)
{
    KitIniReader reader;
    const char text[] = "LongKey=LongValue\r\nk=v";
    ASSERT_EQ(IniOpenMemory(&reader, text, sizeof text - 1), 0);
    char key[5];
    char value[3];
    ASSERT_TRUE(IniReadPair(&reader, key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "Long");
    EXPECT_STREQ(value, "Lo");
    ASSERT_TRUE(IniReadPair(&reader, nullptr, 0, value, sizeof value));
    EXPECT_STREQ(value, "v");
    EXPECT_FALSE(IniReadPair(&reader, key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "");
    EXPECT_STREQ(value, "");
    EXPECT_FALSE(IniReadPair(&reader, key, sizeof key, value, sizeof value)); // stays at the end
    IniClose(&reader);
}

TEST(IniOpenMemory, RefusesEmptyTextAndBadArguments)
{
    KitIniReader reader;
    char key[8] = "x";
    EXPECT_EQ(IniOpenMemory(&reader, "k=v", 0), 3);
    EXPECT_EQ(IniOpenMemory(&reader, nullptr, 0), 3);
    EXPECT_EQ(IniOpenMemory(&reader, nullptr, 4), 4);
    EXPECT_EQ(IniOpenMemory(nullptr, "k=v", 3), 4);
    EXPECT_FALSE(reader.open);
    EXPECT_FALSE(IniReadPair(&reader, key, sizeof key, nullptr, 0));
    EXPECT_STREQ(key, "");
    EXPECT_FALSE(IniReadPair(nullptr, key, sizeof key, nullptr, 0));

    // A failed open closes a reader that was open.
    ASSERT_EQ(IniOpenMemory(&reader, "k=v", 3), 0);
    EXPECT_EQ(IniOpenMemory(&reader, "", 0), 3);
    EXPECT_FALSE(IniReadPair(&reader, key, sizeof key, nullptr, 0));
    IniClose(&reader);
    IniClose(&reader);
}

TEST(IniOpenMemory, CopiesTheTextAndCopiesAreIndependent)
{
    std::string text = "SceneType=0\r\nMusic=a.wav\r\nBackground=b.png\r\n";
    KitIniReader reader;
    ASSERT_EQ(IniOpenMemory(&reader, text.data(), text.size()), 0);
    text.assign(text.size(), '#'); // the caller's buffer may go at once
    text.clear();
    text.shrink_to_fit();

    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    ASSERT_TRUE(IniReadPair(&reader, key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "SceneType");

    // A copy continues after the pair read so far, on its own.
    KitIniReader copy = reader;
    IniClose(&reader);
    EXPECT_EQ(ReadAll(&copy), (Pairs{{"Music", "a.wav"}, {"Background", "b.png"}}));
    EXPECT_EQ(ReadAll(&reader), Pairs{});
}

TEST(IniOpen, ReadsAFileByGamePath)
{
    TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    dir.Write("Options.ini", "SoundVolume = 40\r\nMusicVolume = 12\r\nLeftWriter = 0\r\n");
    dir.Write("Empty.ini", "");
    KitSetAppDirectory(dir.Path().c_str());

    KitIniReader reader;
    ASSERT_EQ(IniOpen(&reader, "OPTIONS.INI"), 0);
    EXPECT_EQ(ReadAll(&reader), (Pairs{{"SoundVolume", "40"}, {"MusicVolume", "12"}, {"LeftWriter", "0"}}));
    ASSERT_EQ(IniOpen(&reader, L"options.ini"), 0); // reopening an open reader
    EXPECT_EQ(ReadAll(&reader).size(), 3u);
    EXPECT_EQ(IniOpen(&reader, "Missing.ini"), 1);
    EXPECT_FALSE(reader.open);
    EXPECT_EQ(IniOpen(&reader, "Empty.ini"), 3);
    EXPECT_EQ(IniOpen(&reader, "."), 1); // a directory
    EXPECT_EQ(IniOpen(&reader, static_cast<const char*>(nullptr)), 1);
    EXPECT_EQ(IniOpen(nullptr, "Options.ini"), 4);
    IniClose(&reader);
}

} // namespace
