// The rule for loose-file names a game's data gives: absolute names, drive
// names and ".." components that climb out of the data directory are refused;
// ".." that stays inside is not.
#include <gtest/gtest.h>

#include <string>

#include "kit/dataname.h"

TEST(KitDataName, RefusesWhatLeadsOutOfTheDataDirectory)
{
    struct Case {
        const char* directory;
        const char* name;
        const char* problem;   // null: accepted
    } cases[] = {
        {"MUSIC", "m_tower.wav", nullptr},
        {"MUSIC", "sub\\dir/m.wav", nullptr},
        {"MUSIC", "../MainMenu.wav", nullptr},             // the data directory's own file
        {"MUSIC", "..\\MUSIC\\.\\m.wav", nullptr},
        {"MUSIC", "a/../../b.wav", nullptr},                // a, back, back to the data directory
        {"DIALOG", "d0900_01.dat", nullptr},
        {"", "ma_Skin_Normal.png", nullptr},
        {"", "x//y.png", nullptr},                          // an empty component stays put
        {"", "", nullptr},
        {"MUSIC", "../../outside.wav", "a name that leads out of the data directory"},
        {"MUSIC", "..\\..\\outside.wav", "a name that leads out of the data directory"},
        {"DIALOG", "../../game/DIALOG/v.dat", "a name that leads out of the data directory"},
        {"", "../x.png", "a name that leads out of the data directory"},
        {"", "a/../../x.png", "a name that leads out of the data directory"},
        {"MUSIC", "/etc/passwd", "an absolute name"},
        {"MUSIC", "\\x.wav", "an absolute name"},
        {"MUSIC", "C:x.wav", "a name with a drive"},
        {"MUSIC", "sub/C:/x.wav", "a name with a drive"},
        {"..", "x.wav", "a name that leads out of the data directory"},
    };
    for (const Case& c : cases) {
        const char* problem = KitDataNameProblem(c.directory, c.name);
        EXPECT_EQ(std::string(problem ? problem : "accepted"), std::string(c.problem ? c.problem : "accepted"))
            << c.directory << " + " << c.name;
        EXPECT_EQ(KitDataNameInside(c.directory, c.name), c.problem == nullptr);
    }
    EXPECT_EQ(KitDataNameProblem(nullptr, nullptr), nullptr);
}

TEST(KitDataName, FileNamesReadAsTheDataWroteThem)
{
    EXPECT_EQ(KitDataFileName("MUSIC", "..\\..\\x.wav"), "MUSIC/../../x.wav");
    EXPECT_EQ(KitDataFileName("MUSIC", "/etc/passwd"), "MUSIC//etc/passwd");
    EXPECT_EQ(KitDataFileName("", "tex\\a.png"), "tex/a.png");
    EXPECT_EQ(KitDataFileName(nullptr, nullptr), "");
}
