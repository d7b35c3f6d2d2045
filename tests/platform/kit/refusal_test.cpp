// The game's refusals: one line per file in the checker's form, the first time
// only, until the refusals are forgotten.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/refusal.h"

namespace {

// Collects the refusal lines in a vector through a sink and compares the whole vector, so order,
// wording and missing repeats are all checked at once.
class RefusalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Refusals remembered from an earlier test would silence the same file here.
        KitForgetRefusals();
        KitSetRefusalSink([](const char* line, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(line); },
                          &lines);
    }
    void TearDown() override
    {
        // The sink holds a pointer to this fixture's lines, so it is detached before they are
        // destroyed.
        KitSetRefusalSink(nullptr, nullptr);
        KitForgetRefusals();
    }
    std::vector<std::string> lines;
};

TEST_F(RefusalTest, EachFileIsToldOnceUntilForgotten)
{
    // The second call adds no line although its reason differs: the path alone decides. A null
    // path and an empty reason each become "?".
    KitRefuseFile("DATA/Graphics.epk/back_10100.png", "not a PNG or BMP picture");
    KitRefuseFile("DATA/Graphics.epk/back_10100.png", "another reason");
    KitRefuseFileF("MUSIC/Theme.wav", "%d bits a sample", 12);
    KitRefuseFile(nullptr, "");
    KitForgetRefusals();
    KitRefuseFile("DATA/Graphics.epk/back_10100.png", "told again");

    const std::vector<std::string> expected = {
        "korvane2: DATA/Graphics.epk/back_10100.png: not a PNG or BMP picture",
        "korvane2: MUSIC/Theme.wav: 12 bits a sample",
        "korvane2: ?: ?",
        "korvane2: DATA/Graphics.epk/back_10100.png: told again",
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
