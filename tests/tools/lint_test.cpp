// korvane2-tool lint on a small data directory built in the test, whole and with
// one fault at a time; the lint library's one-file check; the demo.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lint/lint.h"
#include "support/files.h"
#include "support/wav.h"
#include "tools/lint_fixture.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;
using lintfix::Demo;
using lintfix::Png;

namespace {

const char* const kLevel =
    "KRVL\n"
    "Background \"yard\"\n"
    "Top_Left Ang 2144 2100 0 Pos -196605 65535 1966050 2DPos 0 300\n"
    "Top_Right Ang 2144 2100 0 Pos 196605 65535 1966050 2DPos 800 300\n"
    "Bottom_Right Ang 2144 2100 0 Pos 196605 65535 983025 2DPos 800 600\n"
    "Bottom_Left Ang 2144 2100 0 Pos -196605 65535 983025 2DPos 0 600\n"
    "NbDest 2\n"
    "Exit 90 480 45 \"FirstSpawn.krv\" 1 0 1\n"
    "Exit 700 480 45 \"10010.krv\" 1 0 1\n"
    "NbWaypoints 2\n"
    "WP 100 480 0 1 1 0\n"
    "WP 700 480 1 1 0 0\n";

// The pictures the application, the menus, the options and save screens, the
// bag and the divine eye load by name, and the notebook's page.
const char* const kFrontEndPictures[] = {
    "back_loading_scenes.png", "back_loading_dialog.png", "back_loading_first_model.png",
    "back_loading_second_model.png", "back_icone_loading.png", "back_MainMenuBackground.png",
    "back_MainMenuBackground2.png", "back_MainMenuBackground3.png", "back_CreditBackground.png",
    "button_down_new.png", "button_down_return.png", "button_down_save.png", "button_down_load.png",
    "button_down_credit.png", "button_down_exit.png", "button_down_option.png", "button_down_help.png",
    "OptionsBackground.png", "OptionSlider.png", "button_check.png", "message_reboot.png",
    "back_SaveLoadMenu_Save.png", "back_SaveLoadMenu_Load.png", "inv_inv_fond.png", "inv_inv_open_button.png",
    "inv_broken_cursor.png", "inv_action_cursor.png", "inv_cursor_eye.png", "inv_cursor_exit.png",
    "inv_cursor_hand.png", "inv_cursor_diag.png", "note_notebook.png", "font.bmp",
};
// Paths below the data directory, not package entries. All but Options.ini are sounds: ValidGame
// fills the absent names with a WAV and leaves Options.ini, which it has already set, as text.
const char* const kFrontEndLoose[] = {"MainMenu.wav", "MUSIC/click.wav", "MUSIC/TestSound.wav",
                                      "MUSIC/TestMusic.wav", "Options.ini"};

std::string Wav()
{
    return wav::Constant16(0x1010, 100, 8000);
}

// A mesh file of sub-meshes with the given texture: one triangle, one frame each.
std::string Mesh(const std::string& texture, int32_t subMeshes = 1)
{
    // Writes the low byte first: 420, or 0x1A4, becomes A4 01 00 00. The explicit char conversions
    // keep the zero bytes in the string.
    auto s32 = [](int32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The header is five 32-bit words, 20 bytes, and the last of them is the number of sub-meshes
    // that follow.
    std::string bytes = s32(0) + s32(0) + s32(0) + s32(0) + s32(subMeshes);
    for (int32_t k = 0; k < subMeshes; ++k) {
        // The name ends with a zero byte, added as a char because a "\0" literal would append
        // nothing. The 1 after it is the triangle count, matching the single index triple below.
        bytes += s32(0) + texture + '\0' + s32(1);
        // Three 16-bit vertex indices: 0, 1 and 2. The explicit length of 6 is needed because the
        // literal begins with a zero byte and would otherwise give an empty string.
        bytes += std::string("\x00\x00\x01\x00\x02\x00", 6);
        // One pair for each vertex: (0, 0), (256, 0) and (0, 256).
        for (int32_t uv : {0, 0, 256, 0, 0, 256})
            bytes += s32(uv);
        // One frame of three vertices. The 3 has to agree with the three points written next and
        // with the highest index, 2.
        bytes += s32(1) + s32(3);
        // Three x, y, z points forming a right triangle with legs of 420.
        for (int32_t v : {0, 0, 0, 420, 0, 0, 0, 420, 0})
            bytes += s32(v);
        // One more zero word closes each sub-mesh; the next one starts right behind it.
        bytes += s32(0);
    }
    // With "skin.png" as texture a sub-mesh takes 95 bytes, so a mesh of one is 20 + 95 = 115
    // bytes. Cutting it to 40 bytes, as a fault case does, ends it inside the vertex indices,
    // which start at byte 37.
    return bytes;
}

// The demo's first animation with the frame rate code of its sequence headers
// replaced (3: 25 frames a second, 5: 30).
std::string StreamAtRate(unsigned code)
{
    // The result is a real stream that still decodes as before; only the rate it declares differs.
    std::string stream = Demo("assets/root/GFX/QVGA/ANIMATION/001.krv");
    // Visits each sequence header by its start code 00 00 01 B3, given with its length because of
    // the zero bytes. Three bytes of width and height follow the code, so byte 7 holds the aspect
    // ratio in its high four bits and the rate in its low four. The mask keeps the aspect ratio:
    // 0x15 with code 3 becomes 0x13. The code must therefore be at most 15, and every header is
    // changed so that repeated ones agree.
    for (size_t at = stream.find(std::string("\0\0\1\xB3", 4)); at != std::string::npos;
         at = stream.find(std::string("\0\0\1\xB3", 4), at + 4))
        stream[at + 7] = char((stream[at + 7] & 0xF0) | code);
    // A stream without a sequence header would come back unchanged, since the loop would find
    // nothing to patch.
    return stream;
}

// 75 characters, and 80 once "zoom_" is put before it. The help page 2.ini uses it as its
// background, so the valid game itself checks that lint finds a picture whose stored name differs
// from the one in the text.
const std::string kLongName = "the_key_on_its_ring_with_twenty_others_drawn_large_on_a_page_of_its_own.png";

// The files of a small valid game, by path below the data directory; paths under
// "scenes/", "lang/" and "graphics/" are packed into the three packages.
std::map<std::string, std::string> ValidGame()
{
    std::map<std::string, std::string> game = {
        {"scenes/90000.ini", "SceneType = 2\nNext = 90500\nDialog = 1\n"},
        {"scenes/90500.ini", "SceneType = 4\nExit = 10010 -1 -1 -1 -1 1 0\nExit = 123456 0 0 9 9 1 0\n"},
        {"scenes/123456.ini", "SceneType = 4\nChangeSkin = 1\n"},  // six digits: "%5u.ini" is only a minimum width
        {"scenes/90600.ini", "SceneType = 4\nExit = 99999 0 0 319 239 1 0 ; no such scene\n"},
        {"scenes/10010.ini",
         "SceneType = 0\n"
         "Music = m.wav\n"
         "Object = 2 10 10 40 40 -2 2 10 10\n"
         "Dialog = 2 50 50 90 90 1 0 3\n"
         "Sound = 4 0 0 5 5 1 0\n"
         "Video = 7 0 0 5 5 1 0 0 0 1\n"
         "Exit = 90500 300 0 319 20 1 0\n"},
        {"scenes/10010.krv", kLevel},
        // A picture name too long for a package entry is found under its stored,
        // shortened name.
        {"scenes/2.ini", "BACKGROUND = " + kLongName + "\nRETURN = 0 0 319 239\n"},
        {"scenes/1.ini", "BACKGROUND = page.png\nSOUND = s.wav 0 0 9 9\nRETURNSCENE = 10010.ini 0 200 319 239\n"},
        {"lang/Lang.txt", "1 0 v1 The intro.\r\n2 0 +2 A pause.\r\n2 0 v2 Hello.\r\n"},
        {"graphics/back_10010.png", Png(320, 240, false)},
        {"graphics/back_90500.png", Png(320, 240, false)},
        {"graphics/back_90600.png", Png(320, 240, false)},
        {"graphics/back_123456.png", Png(320, 240, false)},
        {"graphics/spt_002.png", Png(20, 10, false)},
        {"graphics/inv_001.png", Png(32, 32, true)},
        {"graphics/inv_002.png", Png(32, 32, true)},
        {"graphics/note_003.png", Png(94, 24, true)},
        {"graphics/zoom_page.png", Png(320, 240, true)},
        {"graphics/zoom_" + kLongName, Png(320, 240, true)},
        {"DATA/90000.krv", Demo("assets/root/GFX/QVGA/ANIMATION/001.krv")},
        {"GFX/QVGA/ANIMATION/007.krv", Demo("assets/root/GFX/QVGA/ANIMATION/002.krv")},
        {"DIALOG/v1.dat", Wav()},
        {"DIALOG/v2.dat", Wav()},
        {"MUSIC/m.wav", Wav()},
        {"MUSIC/s.wav", Wav()},
        {"MUSIC/004.wav", Wav()},
        {"Options.ini", Demo("assets/root/Options.ini")},
        {"icon.png", Png(64, 64, true)},
        {"ma_Skin_Normal.png", Demo("assets/root/ma_Skin_Normal.png")},
        {"Maren_anim.Qem", Mesh("skin.png")},
        {"Maren_3.Qem", Mesh("skin.png")},
        {"skin.png", Demo("assets/root/ma_Skin_Normal.png")},
    };
    // The front-end pictures come from the demo rather than from Png, so they have the sizes lint
    // expects of each screen, button and cursor.
    for (const char* name : kFrontEndPictures)
        game[std::string("graphics/") + name] = Demo(std::string("assets/graphics/") + name);
    // The count test protects Options.ini, set above from the demo; without it the options file
    // would be overwritten with WAV bytes.
    for (const char* name : kFrontEndLoose)
        if (!game.count(name))
            game[name] = Wav();
    // Returned by value, so every caller may spoil its own copy without touching the next case.
    return game;
}

// Changes one place in a game file and fails the test when that place is gone, so that a fault
// case cannot pass through an edit that did nothing. It returns void because gtest's fatal
// assertions need that.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    // Finds the first occurrence only. "2DPos 800 300" in the untouched level therefore means the
    // Top_Right line, the first to contain it.
    size_t at = text.find(from);
    // On a miss this leaves Replace alone: the calling lambda and the test go on, but the test is
    // marked failed and prints the text that was not found.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Gives each test a temporary directory of its own, laid out as src (files to be packed), data
// (what lint is pointed at) and out.txt (the last run's output). The usual path is ValidGame, a
// change to it, Build, then Run with lint. ExpectFindings does this for a list of cases and Lint
// does it for one game.
class LintTest : public ::testing::Test {
protected:
    // The directory has to exist before Build or Run, which put everything they write below it.
    void SetUp() override
    {
        // mkdtemp needs a path ending in six X's; it replaces them in place with a unique suffix
        // and creates the directory. That is why the path sits in a writable string and is copied
        // to dir only after the call.
        std::string pattern = (fs::temp_directory_path() / "k2-lint-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    // remove_all deletes a symbolic link itself and does not follow it, so the cases that create
    // links lose nothing beyond this directory.
    void TearDown() override { fs::remove_all(dir); }

    // Runs the tool through the shell and returns its exit status. args is pasted in unquoted,
    // since it holds several words, so callers pass each path through ShellQuote. Standard output
    // goes to out.txt and error output is dropped, so *out holds only what the tool prints as its
    // findings.
    int Run(const std::string& args, std::string* out)
    {
        // A run stopped after 60 seconds (status 124) is a hang, not a result.
        std::string command = "timeout 60 " + ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool") + " " + args +
                              " >" + ShellQuote((dir / "out.txt").string()) + " 2>/dev/null";
        // std::system gives a wait status, not the exit code, hence the macros below. The status
        // of timeout becomes the shell's own, which is how a hang shows up as 124 and fails any
        // comparison with 0 or 1.
        int raw = std::system(command.c_str());
        // out may be null: Build packs without looking at the output.
        if (out)
            *out = ReadWholeFile((dir / "out.txt").string());
        // -1 stands for a command that did not exit normally, or a shell that could not be
        // started. Neither can then be mistaken for lint's 0 or 1.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Writes the game's files and packs them into dir/data.
    bool Build(const std::map<std::string, std::string>& files)
    {
        // ExpectFindings builds many games in the same directory. Without clearing both trees, a
        // file erased by this case would still be there from the one before, and its absence would
        // go unreported.
        fs::remove_all(dir / "src");
        fs::remove_all(dir / "data");
        for (const auto& f : files) {
            // rfind with position 0 is a starts-with test: it can match only at the beginning of
            // the path.
            bool packed = f.first.rfind("scenes/", 0) == 0 || f.first.rfind("lang/", 0) == 0 ||
                          f.first.rfind("graphics/", 0) == 0;
            // The key is kept whole below either root: scenes/10010.ini goes to
            // src/scenes/10010.ini, to be packed, and MUSIC/m.wav goes to data/MUSIC/m.wav, where
            // lint reads it as a loose file.
            fs::path path = (packed ? dir / "src" : dir / "data") / f.first;
            fs::create_directories(path.parent_path());
            // The stream is a temporary, closed at the end of this statement, so the bytes are on
            // disk before the packing starts. Binary mode keeps line ends and zero bytes as the
            // case wrote them.
            std::ofstream(path, std::ios::binary) << f.second;
        }
        // The packages are written into these two directories, and the loose files do not
        // guarantee them: nothing loose lies in SCENE, and DATA would be absent once a case erases
        // 90000.krv.
        fs::create_directories(dir / "data/SCENE");
        fs::create_directories(dir / "data/DATA");
        const std::pair<const char*, const char*> packages[] = {
            {"scenes", "SCENE/Demo_Scenes.epk"}, {"lang", "DATA/Demo_Lang.epk"}, {"graphics", "DATA/Graphics.epk"}};
        // Each package is packed from its own folder, so entry names carry no "scenes/" or
        // "graphics/" prefix; findings name them as SCENE/Demo_Scenes.epk/10010.ini.
        for (const auto& p : packages) {
            // Makes the folder even when the game has no file for this package, so that pack has a
            // directory to read.
            fs::create_directories(dir / "src" / p.first);
            if (Run("pack " + ShellQuote((dir / "src" / p.first).string()) + " " +
                        ShellQuote((dir / "data" / p.second).string()) + " --method store",
                    nullptr) != 0)
                return false;
        }
        // Reached only when all three packages were written; the first failed pack ends the build
        // with false.
        return true;
    }

    using Game = std::map<std::string, std::string>;
    // One fault and the finding it must cause. Cases are written as brace lists in this order of
    // members, and the default of onDisk lets most of them stop after status.
    struct FaultCase {
        // Printed with each failed check, since many cases share one test.
        const char* what;
        // Called without a test for emptiness, so it must be set; a case that changes only the
        // disk passes a lambda with an empty body.
        std::function<void(Game&)> spoil;
        const char* expected;   // a line of the output starts with this
        int status;             // 1 for an error, 0 for a warning
        // What is made in the data directory once the game is written (links,
        // FIFOs); may be empty.
        std::function<void(const fs::path& data)> onDisk = nullptr;
    };

    // Each case on a fresh copy of the valid game: lint's status and a line of
    // its output.
    void ExpectFindings(const std::vector<FaultCase>& cases)
    {
        // The checks on status and output are non-fatal, so one wrong case does not hide the
        // others. A failed build is fatal and ends the list.
        for (const auto& c : cases) {
            auto game = ValidGame();
            c.spoil(game);
            ASSERT_TRUE(Build(game)) << c.what;
            // Has to come after Build, which deletes and rewrites the data directory. Links, FIFOs
            // and resized files made earlier would be lost.
            if (c.onDisk)
                c.onDisk(dir / "data");
            std::string out;
            // A case with status 0 also demands that its fault causes no error anywhere, only
            // warnings.
            EXPECT_EQ(Run("lint " + ShellQuote((dir / "data").string()), &out), c.status) << c.what << ":\n" << out;
            // The line feed put before both strings ties the match to the start of a line, the
            // first line included. Only the beginning of a finding has to agree, and further
            // findings are allowed, because one fault can cause several: a scene that loses an
            // entry may report more than one thing.
            EXPECT_NE(("\n" + out).find(std::string("\n") + c.expected), std::string::npos) << c.what << ":\n" << out;
        }
    }

    // Builds the game and returns lint's status, its findings in *out.
    int Lint(const std::map<std::string, std::string>& files, std::string* out)
    {
        // -1 is no status of a finished lint run, so a failed build fails the caller's comparison;
        // *out is then left by lint untouched.
        if (!Build(files))
            return -1;
        return Run("lint " + ShellQuote((dir / "data").string()), out);
    }

    // Absolute path of the test's own directory; empty until SetUp has succeeded.
    fs::path dir;
};

// The baseline for the fault tests below: since the unspoilt game prints nothing, a finding there
// comes from the change made by the case.
TEST_F(LintTest, AValidGameHasNoFinding)
{
    std::string out;
    EXPECT_EQ(Lint(ValidGame(), &out), 0);
    // Status 0 would still allow warnings, so the output itself must be empty.
    EXPECT_EQ(out, "");
}


// Descriptions, help pages, levels and the language table: what the game
// ignores, refuses or cannot find.
TEST_F(LintTest, EachTextFaultIsReportedWithItsFileAndLine)
{
    // Sizes in the expected texts follow from ValidGame. 123456.ini has 29 bytes, and the comment
    // added to it is 2 + 300000 + 1 bytes, giving 300032. Lang.txt has 51 bytes and gains 5 x
    // 1048576 line feeds, giving 5242931. A change to either file there changes these numbers.
    const std::vector<FaultCase> cases = {
        {"first key", [](Game& g) { g["scenes/10010.ini"] = "Music = m.wav\nSceneType = 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:1: error: the first entry must be SceneType", 1},
        {"empty scene type", [](Game& g) { g["scenes/90500.ini"] = "SceneType = 1\n"; },
         "SCENE/Demo_Scenes.epk/90500.ini:1: error: SceneType 1 builds an empty scene", 1},
        {"exit to nowhere", [](Game& g) { g["scenes/10010.ini"] += "Exit = 10020 0 0 9 9 1 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: error: Exit names scene 10020", 1},
        {"zero-padded description name",
         [](Game& g) {
             g["scenes/01234.ini"] = "SceneType = 4\n";   // the game looks for " 1234.ini"
             g["scenes/10010.ini"] += "Exit = 1234 0 0 9 9 1 0\n";
         },
         "SCENE/Demo_Scenes.epk/10010.ini:8: error: Exit names scene 1234", 1},
        {"unmarked missing scene",
         [](Game& g) { g["scenes/90600.ini"] = "SceneType = 4\nExit = 99999 0 0 319 239 1 0\n"; },
         "SCENE/Demo_Scenes.epk/90600.ini:2: error: Exit names scene 99999", 1},
        {"missing front-end scene", [](Game& g) { g.erase("scenes/90600.ini"); },
         "SCENE/Demo_Scenes.epk: error: scene 90600 has no description", 1},
        {"sprite", [](Game& g) { g.erase("graphics/spt_002.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:3: error: picture spt_002.png is not in DATA/Graphics.epk", 1},
        {"background", [](Game& g) { g.erase("graphics/back_10010.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini: error: picture back_10010.png", 1},
        {"music", [](Game& g) { g.erase("MUSIC/m.wav"); },
         "SCENE/Demo_Scenes.epk/10010.ini:2: error: music MUSIC/m.wav is missing", 1},
        {"sound", [](Game& g) { g.erase("MUSIC/004.wav"); },
         "SCENE/Demo_Scenes.epk/10010.ini:5: error: sound MUSIC/004.wav is missing", 1},
        {"animation", [](Game& g) { g.erase("GFX/QVGA/ANIMATION/007.krv"); },
         "SCENE/Demo_Scenes.epk/10010.ini:6: error: animation GFX/QVGA/ANIMATION/007.krv is missing", 1},
        {"skin", [](Game& g) { g.erase("ma_Skin_Normal.png"); },
         "SCENE/Demo_Scenes.epk/123456.ini:2: error: skin picture ma_Skin_Normal.png is missing", 1},
        {"video", [](Game& g) { g.erase("DATA/90000.krv"); },
         "SCENE/Demo_Scenes.epk/90000.ini:1: error: video DATA/90000.krv is missing", 1},
        {"next", [](Game& g) { g["scenes/90000.ini"] = "SceneType = 2\nNext = 12345\n"; },
         "SCENE/Demo_Scenes.epk/90000.ini:2: error: Next names scene 12345", 1},
        {"no next", [](Game& g) { g["scenes/90000.ini"] = "SceneType = 2\nDialog = 1\n"; },
         "SCENE/Demo_Scenes.epk/90000.ini:1: warning: has no Next: the video plays again when it ends", 0},
        {"dialog", [](Game& g) { g["lang/Lang.txt"] = "1 0 v1 The intro.\r\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:4: error: dialog 2 has no lines in Lang.txt", 1},
        {"voice", [](Game& g) { g.erase("DIALOG/v2.dat"); },
         "DATA/Demo_Lang.epk/Lang.txt:3: error: voice DIALOG/v2.dat is missing", 1},
        // An empty DIALOG/ hides nothing: the voices are missing all the same.
        {"voices of an empty DIALOG/",
         [](Game& g) {
             // Both voices go, so Build makes no DIALOG directory at all; onDisk then creates it
             // empty, which is the state under test.
             g.erase("DIALOG/v1.dat");
             g.erase("DIALOG/v2.dat");
         },
         "DATA/Demo_Lang.epk/Lang.txt:1: error: voice DIALOG/v1.dat is missing", 1,
         [](const fs::path& data) { fs::create_directories(data / "DIALOG"); }},
        {"topic title", [](Game& g) { g.erase("graphics/note_003.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:4: error: picture note_003.png", 1},
        {"bag picture", [](Game& g) { g.erase("graphics/inv_002.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:3: error: picture inv_002.png", 1},
        {"help page", [](Game& g) { g.erase("scenes/2.ini"); },
         "SCENE/Demo_Scenes.epk/2.ini: error: help page is missing", 1},
        // Object 1 is carried from the start; no description has to give it.
        {"always carried picture", [](Game& g) { g.erase("graphics/inv_001.png"); },
         "DATA/Graphics.epk/inv_001.png: error: is missing", 1},
        {"always carried help page", [](Game& g) { g.erase("scenes/1.ini"); },
         "SCENE/Demo_Scenes.epk/1.ini: error: help page is missing", 1},
        {"help background", [](Game& g) { g.erase("graphics/zoom_page.png"); },
         "SCENE/Demo_Scenes.epk/1.ini:1: error: picture zoom_page.png", 1},
        {"help sound", [](Game& g) { g.erase("MUSIC/s.wav"); },
         "SCENE/Demo_Scenes.epk/1.ini:2: error: sound MUSIC/s.wav is missing", 1},
        {"return scene", [](Game& g) { g["scenes/1.ini"] = "RETURN = 0 0 9 9\nRETURNSCENE = 777.ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:2: error: RETURNSCENE names scene 777", 1},
        {"return scene name", [](Game& g) { g["scenes/1.ini"] = "RETURNSCENE = jetty.ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:1: error: RETURNSCENE jetty.ini does not start with a scene number", 1},
        {"help page word too long",
         [](Game& g) { g["scenes/1.ini"] += "SCENE = " + std::string(64, 'p') + ".ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:4: error: SCENE: a word is longer than 63 characters", 1},
        {"help page link", [](Game& g) { g["scenes/1.ini"] += "SCENE = SUB\\nothere.ini 0 0 9 9 1 0\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:4: error: SCENE links to help page nothere.ini, which is not in "
         "SCENE/Demo_Scenes.epk", 1},
        {"help page sprite", [](Game& g) { g["scenes/2.ini"] += "SPRITE = none.png 0 0 1\n"; },
         "SCENE/Demo_Scenes.epk/2.ini:3: error: picture spt_none.png is not in DATA/Graphics.epk", 1},
        {"help page sprites beyond the slots",
         [](Game& g) {
             g["graphics/spt_dot.png"] = Png(4, 4, false);
             for (int i = 0; i < 33; ++i)
                 g["scenes/2.ini"] += "SPRITE = dot.png 0 0 1\n";
         },
         "SCENE/Demo_Scenes.epk/2.ini:35: error: SPRITE: a page shows 32 sprites; this one is ignored", 1},
        {"zone list too long",
         [](Game& g) { g["scenes/10010.ini"] += "Sound = 4 0 0 9 9 1 " + std::string(64, '7') + "\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: error: Sound: a condition or states list is longer than 63 characters", 1},
        // Misspelt keys, with the key the author meant.
        {"misspelt game scene key", [](Game& g) { g["scenes/10010.ini"] += "Objekt = 2 10 10 40 40 1 0 5 5\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: error: unknown key \"Objekt\": a game scene ignores the entry (the "
         "nearest key is \"Object\")", 1},
        {"misspelt scene type", [](Game& g) { g["scenes/123456.ini"] = "SceneTipe = 4\n"; },
         "SCENE/Demo_Scenes.epk/123456.ini:1: error: the first entry must be SceneType, not \"SceneTipe\"", 1},
        {"misspelt video scene key", [](Game& g) { g["scenes/90000.ini"] += "Nxt = 90500\n"; },
         "SCENE/Demo_Scenes.epk/90000.ini:4: error: unknown key \"Nxt\": a video scene ignores the entry (the "
         "nearest key is \"Next\")", 1},
        {"second scene type", [](Game& g) { g["scenes/123456.ini"] += "SceneType = 0\n"; },
         "SCENE/Demo_Scenes.epk/123456.ini:3: error: SceneType is read only as the first entry", 1},
        {"next not a number", [](Game& g) { Replace(g["scenes/90000.ini"], "Next = 90500", "Next = 9O500"); },
         "SCENE/Demo_Scenes.epk/90000.ini:2: warning: Next: \"9O500\" is not a scene number", 0},
        {"game key in a video scene", [](Game& g) { g["scenes/90000.ini"] += "Music = m.wav\n"; },
         "SCENE/Demo_Scenes.epk/90000.ini:4: error: Music is a key of game scenes: a video scene ignores it", 1},
        {"misspelt help keyword", [](Game& g) { g["scenes/2.ini"] += "RETRUN = 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/2.ini:3: error: unknown key \"RETRUN\": a help page ignores the entry (the nearest "
         "key is \"RETURN\")", 1},
        // Missing fields read as 0; rectangles no tap can reach.
        {"exit without its rectangle's end", [](Game& g) { g["scenes/10010.ini"] += "Exit = 90500 0 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: warning: Exit: the fields x2 y2 are missing", 0},
        {"object without its sprite position",
         [](Game& g) { Replace(g["scenes/10010.ini"], "Object = 2 10 10 40 40 -2 2 10 10", "Object = 2 10 10 40 40 -2 2"); },
         "SCENE/Demo_Scenes.epk/10010.ini:3: warning: Object: the fields spriteX spriteY are missing", 0},
        {"help area without a corner", [](Game& g) { g["scenes/2.ini"] += "CLICK = 0 0 9\n"; },
         "SCENE/Demo_Scenes.epk/2.ini:3: warning: CLICK: the field y2 is missing", 0},
        {"zone corners the wrong way round", [](Game& g) { g["scenes/10010.ini"] += "Sound = 4 40 0 5 5 1 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: error: Sound: the rectangle 40 0 5 5 has its corners the wrong way round", 1},
        {"help corners the wrong way round", [](Game& g) { Replace(g["scenes/2.ini"], "RETURN = 0 0 319 239", "RETURN = 0 239 319 0"); },
         "SCENE/Demo_Scenes.epk/2.ini:2: error: RETURN: the rectangle 0 239 319 0 has its corners the wrong way round", 1},
        // Texts past what the game reads.
        {"description past its limit",
         [](Game& g) { g["scenes/123456.ini"] += "; " + std::string(300000, 'x') + "\n"; },
         "SCENE/Demo_Scenes.epk/123456.ini: error: 300032 bytes, more than a scene description may hold (262144): "
         "the game does not read it", 1},
        {"language table past its limit",
         [](Game& g) { g["lang/Lang.txt"] += std::string(5u << 20, '\n'); },
         "DATA/Demo_Lang.epk/Lang.txt: error: 5242931 bytes, more than a language table may hold", 1},
        // An old Mac editor's line ends make the description one entry.
        {"CR-only description",
         [](Game& g) { g["scenes/123456.ini"] = "SceneType = 4\rChangeSkin = 1\r"; },
         "SCENE/Demo_Scenes.epk/123456.ini:1: error: this line ends with a carriage return alone", 1},
        {"CR-only help page",
         [](Game& g) { g["scenes/2.ini"] = "BACKGROUND = " + kLongName + "\r\nRETURN = 0 0 319 239\rCLICK = 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/2.ini:2: error: this line ends with a carriage return alone", 1},
        // Levels.
        {"level neighbour", [](Game& g) { Replace(g["scenes/10010.krv"], "WP 700 480 1 1 0 0", "WP 700 480 1 1 9 0"); },
         "SCENE/Demo_Scenes.epk/10010.krv:12: error: waypoint 1 names neighbour 9", 1},
        {"level graph", [](Game& g) { Replace(g["scenes/10010.krv"], "WP 700 480 1 1 0 0", "WP 700 480 1 0"); },
         "SCENE/Demo_Scenes.epk/10010.krv:12: error: waypoint 1 has no way back", 1},
        {"level exit", [](Game& g) { Replace(g["scenes/10010.krv"], "\"10010.krv\"", "\"10030.krv\""); },
         "SCENE/Demo_Scenes.epk/10010.krv:9: error: exit to \"10030.krv\"", 1},
        {"level magic", [](Game& g) { g["scenes/10010.krv"][0] = 'k'; },
         "SCENE/Demo_Scenes.epk/10010.krv:1: error: does not start with KRVL", 1},
        {"level keyword", [](Game& g) { Replace(g["scenes/10010.krv"], "NbDest", "Exits"); },
         "SCENE/Demo_Scenes.epk/10010.krv:7: warning: expected \"NbDest\", found \"Exits\"", 0},
        {"level without width", [](Game& g) { Replace(g["scenes/10010.krv"], "2DPos 800 300", "2DPos 0 300"); },
         "SCENE/Demo_Scenes.epk/10010.krv:4: error: the game refuses this level: the top corners have the same 2D x", 1},
        {"level without height", [](Game& g) { Replace(g["scenes/10010.krv"], "2DPos 800 600", "2DPos 800 300"); },
         "SCENE/Demo_Scenes.epk/10010.krv:5: error: the game refuses this level: the right corners have the same 2D y", 1},
        {"level corners mirrored",
         [](Game& g) {
             // After this edit the top-left corner is the first to read "2DPos 800 300".
             Replace(g["scenes/10010.krv"], "2DPos 0 300", "2DPos 800 300");
             // Matches the whole Top_Right line on purpose. The short text "2DPos 800 300" would
             // now be found in Top_Left first, and replacing it would undo the previous step. Only
             // the top corners trade places.
             Replace(g["scenes/10010.krv"], "Top_Right Ang 2144 2100 0 Pos 196605 65535 1966050 2DPos 800 300",
                     "Top_Right Ang 2144 2100 0 Pos 196605 65535 1966050 2DPos 0 300");
         },
         "SCENE/Demo_Scenes.epk/10010.krv:4: warning: the left corners lie right of the right ones", 0},
        {"level exit not finite", [](Game& g) { Replace(g["scenes/10010.krv"], "Exit 700 480 45", "Exit 700 480 1e39"); },
         "SCENE/Demo_Scenes.epk/10010.krv:9: error: the game refuses this level: exit 1", 1},
        // The language table as the game parses it: lines end at CR or at LF.
        {"voice of an LF-only table",
         [](Game& g) {
             g["lang/Lang.txt"] = "1 0 v1 The intro.\n2 0 +2 A pause.\n2 0 v2 Hello.\n";
             // Dialog 2 still has its line, but the sound behind it is gone, which gives a finding
             // whose line number can be checked.
             g.erase("DIALOG/v2.dat");
         },
         "DATA/Demo_Lang.epk/Lang.txt:3: error: voice DIALOG/v2.dat is missing", 1},
        {"skipped table line", [](Game& g) { g["lang/Lang.txt"] = "1 0 v1 The intro.\r\nHello there.\r\n2 0 v2 Hi.\r\n"; },
         "DATA/Demo_Lang.epk/Lang.txt:2: error: the game skips this line", 1},
        {"voice word too long",
         [](Game& g) { g["lang/Lang.txt"] += "2 0 " + std::string(64, 'v') + " Too long a voice.\r\n"; },
         "DATA/Demo_Lang.epk/Lang.txt:4: error: the game skips this line", 1},
        // The default options.
        {"options key", [](Game& g) { g["Options.ini"] += "MusicVolum = 20\r\n"; },
         "Options.ini:4: warning: unknown key \"MusicVolum\": the options file ignores the entry (the nearest key is "
         "\"MusicVolume\")", 0},
        {"options volume", [](Game& g) { g["Options.ini"] = "SoundVolume = loud\r\n"; },
         "Options.ini:1: warning: SoundVolume: \"loud\" is not a number", 0},
        {"options hand", [](Game& g) { g["Options.ini"] = "LeftWriter = no\r\n"; },
         "Options.ini:1: warning: LeftWriter: \"no\" means left-handed", 0},
    };
    // The cases run in the order listed, each in a freshly built game, so none depends on the one
    // before it.
    ExpectFindings(cases);
}

// Pictures decoded and measured as the game draws them, the font as the game
// makes it.
TEST_F(LintTest, EachPictureFaultIsReportedWithItsFile)
{
    // Starts with the 11 bytes by which a JFIF file is recognised, given with their length because
    // of the zero bytes; the 200 bytes after them are filler and no picture data.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(200, '\x11');
    // The numbers in the texts can be worked out from the pictures. A strip 50 wide holds one
    // frame of 32, leaving 18 columns. A button 250 wide drawn at x = 110 ends at 360, past 320. 9
    // x 1048576 bytes are 9437184, over the limit of 8388608. Where a picture must fail for its
    // size alone, Png supplies a valid one, opaque unless a pixel function says otherwise.
    const std::vector<FaultCase> cases = {
        {"JPEG under a PNG name", [&](Game& g) { g["graphics/back_10010.png"] = jpeg; },
         "DATA/Graphics.epk/back_10010.png: error: not a PNG or BMP picture (it is a JPEG picture): the game shows nothing of it; save it as PNG", 1},
        {"GIF under a PNG name", [](Game& g) { g["graphics/spt_002.png"] = "GIF89a" + std::string(100, '\0'); },
         "DATA/Graphics.epk/spt_002.png: error: not a PNG or BMP picture (it is a GIF picture)", 1},
        {"WebP under a PNG name",
         [](Game& g) { g["graphics/zoom_page.png"] = std::string("RIFF\x40\0\0\0WEBPVP8 ", 16) + std::string(64, '\0'); },
         "DATA/Graphics.epk/zoom_page.png: error: not a PNG or BMP picture (it is a WebP picture)", 1},
        {"truncated PNG", [](Game& g) { g["graphics/inv_002.png"].resize(120); },
         "DATA/Graphics.epk/inv_002.png: error: a damaged PNG picture: the game shows nothing of it", 1},
        {"PNG over 4096 wide", [](Game& g) { g["graphics/back_10010.png"] = Png(5000, 2, false); },
         "DATA/Graphics.epk/back_10010.png: error: 5000 x 2 pixels, more than a scene picture may have (at most 1024 x 1024)", 1},
        {"bag picture past its limit", [](Game& g) { g["graphics/inv_002.png"] = Png(600, 32, true); },
         "DATA/Graphics.epk/inv_002.png: error: 600 x 32 pixels, more than a bag picture may have (at most 512 x 512)", 1},
        {"title past its limit", [](Game& g) { g["graphics/note_003.png"] = Png(94, 100, true); },
         "DATA/Graphics.epk/note_003.png: error: 94 x 100 pixels, more than a notebook title may have", 1},
        {"cursor strip past its limit", [](Game& g) { g["graphics/inv_cursor_hand.png"] = Png(200, 100, true); },
         "DATA/Graphics.epk/inv_cursor_hand.png: error: 200 x 100 pixels, more than a cursor strip may have", 1},
        {"font past its limit", [](Game& g) { g["graphics/font.bmp"] = Png(500, 100, false); },
         "DATA/Graphics.epk/font.bmp: error: 500 x 100 pixels, more than a font may have", 1},
        {"sprites of a scene past their budget",
         [](Game& g) {
             for (int i = 0; i < 5; ++i)
                 g["scenes/10010.ini"] += "Object = 2 10 10 40 40 -2 2 10 10\n";
             // One sprite is now 1048576 pixels. Four of them make exactly 4194304, the whole
             // budget, and the fifth goes over it.
             g["graphics/spt_002.png"] = Png(1024, 1024, false);
         },
         "DATA/Graphics.epk/spt_002.png: error: the sprites of one scene or page would hold more than 4194304 pixels with it (SCENE/Demo_Scenes.epk/10010.ini)", 1},
        {"picture past its file limit", [](Game& g) { g["graphics/back_10010.png"] = std::string(9u << 20, '\x11'); },
         "DATA/Graphics.epk/back_10010.png: error: 9437184 bytes, more than a picture may hold (8388608)", 1},
        {"front-end picture not a picture", [](Game& g) { g["graphics/back_MainMenuBackground3.png"] = "junk"; },
         "DATA/Graphics.epk/back_MainMenuBackground3.png: error: not a PNG or BMP picture: the game shows nothing of it", 1},
        // Sizes.
        {"small background", [](Game& g) { g["graphics/back_10010.png"] = Png(160, 120, false); },
         "DATA/Graphics.epk/back_10010.png: error: is 160 x 120; scene 10010's background is drawn at (0, 0) over the "
         "whole 320 x 240 screen, so the rest of the screen keeps the picture before it", 1},
        {"large foreground", [](Game& g) { g["graphics/fore_10010.png"] = Png(640, 480, true); },
         "DATA/Graphics.epk/fore_10010.png: error: is 640 x 480; scene 10010's foreground is drawn", 1},
        {"short help background", [](Game& g) { g["graphics/zoom_page.png"] = Png(320, 200, true); },
         "DATA/Graphics.epk/zoom_page.png: error: is 320 x 200; a help page's background is drawn", 1},
        {"menu background", [](Game& g) { g["graphics/back_MainMenuBackground3.png"] = Png(300, 240, false); },
         "DATA/Graphics.epk/back_MainMenuBackground3.png: error: is 300 x 240; the main menu's background when no game "
         "runs is drawn", 1},
        {"large bag picture", [](Game& g) { g["graphics/inv_002.png"] = Png(64, 64, true); },
         "DATA/Graphics.epk/inv_002.png: error: is 64 x 64; the game draws only its top-left 32 x 32 as the bag's "
         "picture of object 2", 1},
        {"small bag picture", [](Game& g) { g["graphics/inv_001.png"] = Png(24, 24, true); },
         "DATA/Graphics.epk/inv_001.png: warning: is 24 x 24; the bag's picture of object 1 is drawn 32 x 32", 0},
        {"wide notebook title", [](Game& g) { g["graphics/note_003.png"] = Png(120, 24, true); },
         "DATA/Graphics.epk/note_003.png: error: is 120 x 24; the game draws only its top-left 94 x 24", 1},
        {"cursor strip of part frames", [](Game& g) { g["graphics/inv_cursor_exit.png"] = Png(50, 32, true); },
         "DATA/Graphics.epk/inv_cursor_exit.png: error: is 50 x 32; the divine eye's cursor over an exit is cut into "
         "32 x 32 frames, so its last 18 columns never show", 1},
        {"cursor narrower than tall", [](Game& g) { g["graphics/inv_cursor_eye.png"] = Png(16, 32, true); },
         "DATA/Graphics.epk/inv_cursor_eye.png: error: is 16 x 32; narrower than it is tall", 1},
        {"action cursor", [](Game& g) { g["graphics/inv_action_cursor.png"] = Png(96, 32, true); },
         "DATA/Graphics.epk/inv_action_cursor.png: error: is 96 x 32; the action cursor", 1},
        {"button off the screen", [](Game& g) { g["graphics/button_down_new.png"] = Png(250, 25, false); },
         "DATA/Graphics.epk/button_down_new.png: error: is 250 x 25; drawn at (110, 50) as the pressed New game "
         "button, it runs off the 320 x 240 screen", 1},
        {"scene sprite with alpha",
         [](Game& g) {
             // The five leftmost of the 20 columns have alpha 0. An alpha channel that is opaque
             // throughout would leave nothing transparent to warn about.
             g["graphics/spt_002.png"] = Png(20, 10, true, [](int x, int) { return x < 5 ? 0x00000000u : 0xFF806040u; });
         },
         "DATA/Graphics.epk/spt_002.png: warning: has transparent pixels, but the scene sprite of object 2 is drawn "
         "without its alpha", 0},
        // The font.
        {"font without separators", [](Game& g) { g["graphics/font.bmp"] = lintfix::FontBmp(256, false); },
         "DATA/Graphics.epk/font.bmp: error: has no usable glyphs", 1},
        {"font without a character the texts use",
         [](Game& g) {
             // The same font is used in the case after next without the new text, where it is only
             // a warning: too few glyphs becomes an error when a text needs one of those missing.
             g["graphics/font.bmp"] = lintfix::FontBmp(128);
             // Byte 0xE9 is 233, for which a font of 128 glyphs has none. The line is the fourth
             // of the table, as the finding says; the full stop ends the hex escape.
             g["lang/Lang.txt"] += "2 0 +1 Caf\xE9.\r\n";
         },
         "DATA/Graphics.epk/font.bmp: error: has 128 glyphs and none for (code 233, Lang.txt line 4)", 1},
        {"font of fewer glyphs", [](Game& g) { g["graphics/font.bmp"] = lintfix::FontBmp(128); },
         "DATA/Graphics.epk/font.bmp: warning: has 128 glyphs of 256", 0},
        {"font not a picture", [](Game& g) { g["graphics/font.bmp"] = "BM"; },
         "DATA/Graphics.epk/font.bmp: error: a damaged BMP picture", 1},
    };
    ExpectFindings(cases);
}

// Sounds, streams, links and names that lead out of the data directory.
TEST_F(LintTest, EachLooseFileFaultIsReportedWithItsFile)
{
    // Kept unchanged and captured by reference; the cases that need a damaged video work on copies
    // of it.
    const std::string stream = Demo("assets/root/GFX/QVGA/ANIMATION/001.krv");
    std::string transport;
    // Four packets of 188 bytes, each the sync byte 0x47 followed by 187 filler bytes. The sync
    // byte recurring every 188 bytes is what marks an MPEG transport stream.
    for (int i = 0; i < 4; ++i)
        transport += "\x47" + std::string(187, '\xFF');
    // Some expected values, traced: a voice cut to 30 bytes has lost part of its format chunk, as
    // 12 bytes of RIFF header and 8 of chunk header leave 10 of the 16 declared. 17 x 1048576
    // bytes make the 17825792 of the oversized mesh. The program stream is the demo's video behind
    // a 14-byte pack header, start code 00 00 01 BA. A rate of 25 shown at 30 gives the factor
    // 1.2.
    const std::vector<FaultCase> cases = {
        {"mesh missing", [](Game& g) { g.erase("Maren_3.Qem"); }, "Maren_3.Qem: error: the heroine's mesh is missing", 1},
        {"mesh cut short", [](Game& g) { g["Maren_anim.Qem"].resize(40); },
         "Maren_anim.Qem: error: the game refuses this mesh: ", 1},
        {"mesh past its limit", [](Game&) {},
         "Maren_anim.Qem: error: 17825792 bytes, more than a mesh file may hold (16777216): the game does not read it", 1,
         [](const fs::path& data) { fs::resize_file(data / "Maren_anim.Qem", 17u << 20); }},
        {"textures of a mesh past their budget",
         [](Game& g) {
             // Each sub-mesh loads its texture and the second skin: 2 Mi pixels each.
             g["Maren_3.Qem"] = Mesh("skin.png", 3);
             // Three sub-meshes with both pictures at 1048576 pixels: sub-meshes 0 and 1 together
             // reach 4194304 exactly, which is still allowed, so sub-mesh 2 is the one named.
             g["skin.png"] = Png(1024, 1024, false);
             g["ma_Skin_Normal.png"] = Png(1024, 1024, false);
         },
         "Maren_3.Qem: error: sub-mesh 2 texture skin.png: a mesh's textures would hold more than 4194304 pixels with it", 1},
        {"mesh texture missing", [](Game& g) { g.erase("skin.png"); },
         "Maren_3.Qem: error: sub-mesh 0 texture skin.png is missing", 1},
        {"mesh texture outside", [](Game& g) { g["Maren_3.Qem"] = Mesh("../skin.png"); },
         "Maren_3.Qem: error: sub-mesh 0 texture ../skin.png: a name that leads out of the data directory", 1},
        {"mesh texture undecodable", [](Game& g) { g["skin.png"] = "png"; },
         "Maren_3.Qem: error: sub-mesh 0 texture skin.png: not a PNG or BMP picture", 1},
        {"second skin undecodable", [](Game& g) { g["ma_Skin_Normal.png"].resize(100); },
         "Maren_3.Qem: error: second skin ma_Skin_Normal.png: a damaged PNG picture", 1},
        // Sounds the sound kit cannot load.
        {"music not a WAV", [](Game& g) { g["MUSIC/m.wav"] = "wav"; },
         "MUSIC/m.wav: error: not a WAV file (no RIFF WAVE header); the sound kit plays WAV files of PCM", 1},
        {"voice cut short", [](Game& g) { g["DIALOG/v1.dat"].resize(30); },
         "DIALOG/v1.dat: error: cut short: its 'fmt ' chunk declares 16 bytes, 10 follow", 1},
        {"menu tune not a WAV", [](Game& g) { g["MainMenu.wav"] = ""; },
         "MainMenu.wav: error: not a WAV file (no RIFF WAVE header)", 1},
        {"music of an encoding that does not play",
         [](Game& g) {
             // Only the encoding tag is changed from the defaults. The data is filler, since the
             // sound is to be refused for its header.
             wav::Format mp3;
             mp3.tag = 0x55;
             g["MUSIC/m.wav"] = wav::File(mp3, std::string(64, '\x10'));
         },
         "MUSIC/m.wav: error: encoding 0x0055 (MPEG layer 3) does not play", 1},
        // MPEG streams: what they are, decoded to their end, and their rate.
        {"video not MPEG", [](Game& g) { g["DATA/90000.krv"] = std::string(5000, '\x5a'); },
         "DATA/90000.krv: error: not a video: the stream ends without a picture: the game shows nothing of it", 1},
        {"video picture past its limit",
         [&](Game& g) {
             // The first sequence header says 2000 x 160.
             std::string wide = stream;
             // The three bytes after the start code hold two 12-bit numbers: 7D0 is 2000 and 0A0
             // is 160. The length is given because the middle byte is zero and would cut the
             // literal short.
             wide.replace(4, 3, std::string("\x7D\x00\xA0", 3));
             g["DATA/90000.krv"] = wide;
         },
         "DATA/90000.krv: error: 2000 x 160 video pictures, more than a video may have (at most 1024 x 1024): the "
         "game shows nothing of it", 1},
        {"program stream",
         [&](Game& g) { g["DATA/90000.krv"] = std::string("\0\0\1\xBA\x44\0\4\0\4\1\1\x89\xC3\xF8", 14) + stream; },
         "DATA/90000.krv: error: is an MPEG program stream (what ffmpeg writes for .mpg, VCD and DVD), not a video "
         "elementary stream: the game shows it as garbled blocks; make one with ffmpeg -i IN -c:v copy -f mpeg1video "
         "OUT.krv (it keeps every picture)", 1},
        {"transport stream", [&](Game& g) { g["GFX/QVGA/ANIMATION/007.krv"] = transport; },
         "GFX/QVGA/ANIMATION/007.krv: error: is an MPEG transport stream", 1},
        {"video at 25 frames a second", [](Game& g) { g["DATA/90000.krv"] = StreamAtRate(3); },
         "DATA/90000.krv: warning: is made for 25 frames a second; the game shows every picture at 30 a second, so it "
         "plays 1.2 times as fast", 0},
        {"animation at 29.97 frames a second", [](Game& g) { g["GFX/QVGA/ANIMATION/007.krv"] = StreamAtRate(4); },
         "GFX/QVGA/ANIMATION/007.krv: warning: is made for 29.97 frames a second", 0},
        {"animation stops early",
         [](Game& g) {
             // A sequence 4416 pixels wide in the middle: the game stops there.
             const std::string s = g["GFX/QVGA/ANIMATION/007.krv"];
             // The animation plays once in full, then meets a new sequence header and its
             // extension, then its own stream again without the first 12 bytes, whose place the
             // new header takes. The header gives the low 12 bits of the width, 0x140 or 320, and
             // the extension sets the next bit, worth 4096, making 4416. The copy in s is needed
             // because this assignment overwrites the entry it was read from.
             g["GFX/QVGA/ANIMATION/007.krv"] =
                 s + std::string("\x00\x00\x01\xB3\x14\x00\xA0\x15\xFF\xFF\xE0\xA0", 12) +
                 std::string("\x00\x00\x01\xB5\x14\x8A\x80\x01\x00\x00", 10) + s.substr(12);
         },
         "GFX/QVGA/ANIMATION/007.krv: error: decoding stops at byte ", 1},
        // Names that leave the data directory, and links that do.
        {"music leads out", [](Game& g) { Replace(g["scenes/10010.ini"], "Music = m.wav", "Music = ../../outside.wav"); },
         "SCENE/Demo_Scenes.epk/10010.ini:2: error: music MUSIC/../../outside.wav: a name that leads out of the data directory; the game refuses it", 1},
        {"video sound with a drive", [](Game& g) { g["scenes/123456.ini"] += "VideoSound = C:\\outside.wav\n"; },
         "SCENE/Demo_Scenes.epk/123456.ini:3: error: music MUSIC/C:/outside.wav: a name with a drive", 1},
        {"help sound absolute", [](Game& g) { Replace(g["scenes/1.ini"], "SOUND = s.wav", "SOUND = /tmp/s.wav"); },
         "SCENE/Demo_Scenes.epk/1.ini:2: error: sound MUSIC//tmp/s.wav: an absolute name", 1},
        {"voice leads out", [](Game& g) { g["lang/Lang.txt"] += "2 0 ../../outside Out.\r\n"; },
         "DATA/Demo_Lang.epk/Lang.txt:4: error: voice DIALOG/../../outside.dat: a name that leads out of the data directory", 1},
        {"link outside", [](Game&) {}, "MUSIC/link.wav: error: is a link to ", 1,
         [](const fs::path& data) {
             // The target lies beside data but still inside the test's directory, so TearDown
             // removes it. It is a valid WAV, which leaves the link's destination as the only
             // thing to report.
             std::ofstream(data.parent_path() / "outside.wav", std::ios::binary) << Wav();
             fs::create_symlink(data.parent_path() / "outside.wav", data / "MUSIC/link.wav");
         }},
        {"options as a link", [](Game&) {}, "Options.ini: warning: is a link: the game follows no link among its own files", 0,
         [](const fs::path& data) {
             // The file keeps its content under another name, and the link's relative target is
             // looked up from the link's own directory. It stays inside the data directory, so
             // this is the milder finding, a warning with status 0.
             fs::rename(data / "Options.ini", data / "defaults.ini");
             fs::create_symlink("defaults.ini", data / "Options.ini");
         }},
        {"icon not a PNG", [](Game& g) { g["icon.png"] = "GIF89a"; },
         "icon.png: error: not a PNG picture of at most 512 x 512 pixels: the window shows the program's own icon", 1},
        {"FIFO", [](Game&) {}, "DATA/90001.krv: error: is a FIFO, not a regular file", 1,
         [](const fs::path& data) { ASSERT_EQ(mkfifo((data / "DATA/90001.krv").c_str(), 0600), 0); }},
    };
    // The FIFO case has no writer, so a lint that opened it for reading would wait until the
    // timeout in Run and return 124 in place of the expected 1.
    ExpectFindings(cases);
}

// What the game plays, lint passes: every WAV variant the sound kit plays.
TEST_F(LintTest, EveryWavTheSoundKitPlaysPasses)
{
    // Builds a format from the tag and the sample width, with the rate fixed at 8000; the
    // remaining fields keep their defaults.
    auto format = [](uint16_t tag, uint16_t bits) {
        wav::Format f;
        f.tag = tag;
        f.bits = bits;
        f.rate = 8000;
        return f;
    };
    // Tag 0xFFFE says that the real encoding stands in the extension filled in below.
    wav::Format extensible = format(0xFFFE, 16);
    // The size of what follows it: 2 bytes of valid bits, 4 of channel mask and 16 of identifier
    // make 22.
    wav::Put16(extensible.extra, 22);
    wav::Put16(extensible.extra, 16);                    // valid bits
    wav::Put32(extensible.extra, 4);                     // front centre
    // The 16-byte identifier begins with the ordinary tag, 1 for PCM. Its zero bytes make the
    // explicit length necessary.
    extensible.extra += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);  // PCM
    // What ffmpeg writes to a pipe: RIFF and data sizes 0xFFFFFFFF, "to the end of the file".
    std::string pipe = wav::Pcm16(std::vector<int16_t>(64, 0x100), 1, 8000);
    // Bytes 4 to 7 are the RIFF size, right after the four letters.
    pipe.replace(4, 4, "\xFF\xFF\xFF\xFF");
    // The size of the data chunk is the four bytes after its name. The replacement has the same
    // length, so nothing behind it moves.
    pipe.replace(pipe.find("data") + 4, 4, "\xFF\xFF\xFF\xFF");
    // Each entry holds samples of its own width, hence 3 x 64 bytes at 24 bits and 4 x 64 at 32.
    // The data must match the format, since a mismatch could itself be worth a finding.
    const struct {
        const char* what;
        std::string wav;
    } cases[] = {
        {"PCM 8 bit", wav::Pcm8(std::vector<uint8_t>(64, 0x90), 8000)},
        {"PCM 24 bit", wav::File(format(1, 24), std::string(3 * 64, '\x10'))},
        {"PCM 32 bit", wav::File(format(1, 32), std::string(4 * 64, '\x10'))},
        {"float", wav::File(format(3, 32), std::string(4 * 64, '\0'))},
        {"A-law", wav::File(format(6, 8), std::string(64, '\x55'))},
        {"mu-law", wav::File(format(7, 8), std::string(64, '\x7F'))},
        {"extensible", wav::File(extensible, std::string(2 * 64, '\x10'))},
        {"IMA ADPCM", wav::ImaAdpcm(100, 2)},
        {"streamed to a pipe", pipe},
    };
    for (const auto& c : cases) {
        auto game = ValidGame();
        // m.wav is the music of scene 10010, so the variant is judged as a sound the game plays.
        game["MUSIC/m.wav"] = c.wav;
        std::string out;
        EXPECT_EQ(Lint(game, &out), 0) << c.what << ":\n" << out;
        // Checked apart from the status, which stays 0 when there are only warnings.
        EXPECT_EQ(out, "") << c.what;
    }
}

// Checks that lint goes on after the first missing file: one run has to name every picture and
// loose file of the two lists, while the scenes and meshes stay in place.
TEST_F(LintTest, AGameWithoutItsFrontEndListsEveryFile)
{
    auto game = ValidGame();
    for (const char* name : kFrontEndPictures)
        game.erase(std::string("graphics/") + name);
    for (const char* name : kFrontEndLoose)
        game.erase(name);
    std::string out;
    EXPECT_EQ(Lint(game, &out), 1);
    for (const char* name : kFrontEndPictures)
        EXPECT_NE(out.find(std::string("DATA/Graphics.epk/") + name + ": error: is missing"), std::string::npos)
            << name << ":\n" << out;
    // A missing Options.ini is only a warning, unlike the sounds, so the expected text depends on
    // the name. The status is 1 all the same because of the others.
    for (const char* name : kFrontEndLoose)
        EXPECT_NE(out.find(std::string(name) + (std::string(name) == "Options.ini" ? ": warning: is missing" : ": error: is missing")),
                  std::string::npos)
            << name << ":\n" << out;
}

// Needs neither the tool nor a directory, so it calls the library directly. Nothing here measures
// time: slow reading would show as a test that does not come to an end.
TEST(LintPairs, ALineOfManyPairsIsReadInLinearTime)
{
    // A zero byte separates pairs as a line feed does, so one line can hold
    // 300 000 of them; each is read once, and nothing else of the line is redone
    // per pair (read again per pair, this line takes hours).
    std::string text = "SceneType = 0\n";
    for (int i = 0; i < 300000; ++i)
        text += std::string("IsAVideo = 0", 12) + '\0';
    text += "Exit = 10020 0 0 9 9 1 0 ; no such scene\n";
    const std::vector<LintPair> pairs = LintReadPairs(text);
    // SceneType, the 300000 repeated pairs and the Exit make 300002. The check is fatal because
    // back() below needs a list that is not empty.
    ASSERT_EQ(pairs.size(), 300002u);
    EXPECT_EQ(pairs.back().key, "Exit");
    EXPECT_EQ(pairs.back().line, 2u);
    // Set by the "no such scene" remark behind the entry, which must be found even at the end of
    // so long a line.
    EXPECT_TRUE(pairs.back().intendedMissing);
}

// Calls Run directly, because Lint would first build the packages that have to be absent. Status 1
// also rules out a crash, which ends in another status.
TEST_F(LintTest, AMissingPackageIsAnErrorNotACrash)
{
    std::string out;
    fs::create_directories(dir / "empty");
    EXPECT_EQ(Run("lint " + ShellQuote((dir / "empty").string()), &out), 1);
    EXPECT_NE(out.find("SCENE/Demo_Scenes.epk: error: the package is missing"), std::string::npos) << out;
}

// The library's one-file check: the findings of that file, none of the others.
TEST_F(LintTest, OneFileGetsItsOwnFindingsOnly)
{
    // Stores each finding as the text line LintFormat makes of it, so the library's results can be
    // compared with the same wording the tool prints.
    class Collect : public LintSink {
    public:
        void Report(const LintFinding& finding) override { lines.push_back(LintFormat(finding)); }
        std::vector<std::string> lines;
    };
    // Three faults in three different files: a scene, a packaged picture and a loose sound. Each
    // query below must return one of them and leave out the other two.
    auto game = ValidGame();
    game["scenes/10010.ini"] += "Exit = 10020 0 0 9 9 1 0\n";
    game["graphics/back_90500.png"] = Png(100, 100, false);
    game["MUSIC/s.wav"] = "wav";
    ASSERT_TRUE(Build(game));
    // The third query spells the path in another case and still gets the file's findings, under
    // its name as stored. The last one asks for a page without faults and must get nothing,
    // although the game around it has three.
    const struct {
        const char* file;
        std::vector<std::string> expected;
    } cases[] = {
        {"SCENE/Demo_Scenes.epk/10010.ini", {"SCENE/Demo_Scenes.epk/10010.ini:8: error: Exit names scene 10020"}},
        {"DATA/Graphics.epk/back_90500.png", {"DATA/Graphics.epk/back_90500.png: error: is 100 x 100"}},
        {"music/S.WAV", {"MUSIC/s.wav: error: not a WAV file (no RIFF WAVE header)"}},
        {"SCENE/Demo_Scenes.epk/2.ini", {}},
    };
    for (const auto& c : cases) {
        Collect sink;
        // A new sink for each query, so findings do not add up from one file to the next.
        const LintCounts counts = LintDataFile((dir / "data").string(), c.file, &sink);
        // Fatal, since the loop below indexes sink.lines up to the expected number.
        ASSERT_EQ(sink.lines.size(), c.expected.size()) << c.file;
        // Every expected finding is an error, so the error count has to equal the number of lines.
        EXPECT_EQ(counts.errors, c.expected.size()) << c.file;
        // Compares only the beginning of each line, so the wording after the expected part is free
        // to change.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(sink.lines[i].rfind(c.expected[i], 0), 0u) << c.file << ": " << sink.lines[i];
    }
}

// Lints the demo in the build directory, not one built by the fixture. Warnings are not accepted
// either: the output has to be empty, and it is printed when the status is wrong.
TEST(LintDemo, TheDemoIsClean)
{
    std::string out;
    EXPECT_EQ(RunTool("lint " + ShellQuote(std::string(K2_BINARY_DIR) + "/demo"), &out), 0) << out;
    EXPECT_EQ(out, "");
}

} // namespace
