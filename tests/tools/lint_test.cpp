// korvane2-tool lint on a small data directory built in the test, whole and with
// one fault at a time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "support/files.h"

namespace fs = std::filesystem;

namespace {

// Builds a complete small game in a temporary directory, runs lint on it as a child process and
// checks the exit status and the printed lines. ValidGame gives the contents as a map from path to
// bytes; a case changes a fresh copy of that map, then Lint writes it out, packs three of its
// folders with the tool's own pack command and lints the result. The untouched game must give no
// output, which ties whatever a case reports to its one change. Expected messages carry line
// numbers counted in the texts below, so inserting a line into one of them shifts the numbers in
// the cases.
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

// A short 16-bit mono PCM WAV, as the sound kit reads it.
std::string Wav()
{
    // Writes the lowest byte first whatever the host's byte order, since each char conversion
    // keeps only the low eight bits.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // 200 bytes are 100 samples of two bytes each.
    const std::string samples(200, '\x10');
    // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus 200 of samples gives 236. At 8000 samples of 2 bytes
    // a second the byte rate is 16000. The pieces with explicit lengths contain zero bytes, at
    // which a plain literal would be cut off.
    return "RIFF" + u32(36 + uint32_t(samples.size())) + "WAVEfmt " + u32(16) +
           std::string("\x01\x00\x01\x00", 4) + u32(8000) + u32(16000) + std::string("\x02\x00\x10\x00", 4) +
           "data" + u32(uint32_t(samples.size())) + samples;
}

// A demo file by its path below the demo's data sources.
std::string DemoFile(const std::string& relative)
{
    return ReadWholeFile(std::string(K2_SOURCE_DIR) + "/demo/assets/root/" + relative);
}

// A mesh file of one sub-mesh with the given texture: one triangle, one frame.
std::string Mesh(const std::string& texture)
{
    auto s32 = [](int32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    // The fifth number is the count of sub-meshes, and the one sub-mesh starts right after these
    // 20 bytes.
    std::string bytes = s32(0) + s32(0) + s32(0) + s32(0) + s32(1);
    // The texture name ends with a zero byte, so the offsets of all that follows depend on its
    // length. With "skin.png" the name starts at byte 24 and the triangle's indices at byte 37;
    // the case that cuts the mesh to 40 bytes therefore ends inside the indices.
    bytes += s32(0) + texture + '\0' + s32(1);
    // Three 16-bit indices, 0, 1 and 2, low byte first. The length is given because the literal
    // begins with zero bytes.
    bytes += std::string("\x00\x00\x01\x00\x02\x00", 6);
    // Three pairs, one for each corner of the triangle.
    for (int32_t uv : {0, 0, 256, 0, 0, 256})
        bytes += s32(uv);
    // The 3 matches the three points written next, nine numbers in all.
    bytes += s32(1) + s32(3);
    for (int32_t v : {0, 0, 0, 420, 0, 0, 0, 420, 0})
        bytes += s32(v);
    return bytes + s32(0);
}

// 75 characters, or 80 once "zoom_" is put in front. The same constant builds both the help page's
// BACKGROUND line and the picture's path, so the two cannot drift apart.
const std::string kLongName = "the_key_on_its_ring_with_twenty_others_drawn_large_on_a_page_of_its_own.png";

// The files of a small valid game, by path below the data directory; paths under
// "scenes/", "lang/" and "graphics/" are packed into the three packages.
std::map<std::string, std::string> ValidGame()
{
    // Returned by value, so each caller may alter its own copy. The entries depend on one another
    // through numbers padded to three digits: in 10010.ini Object 2 needs spt_002.png and
    // inv_002.png, the 3 that ends the Dialog line needs note_003.png, Sound 4 needs MUSIC/004.wav
    // and Video 7 needs 007.krv. The missing scene 99999 is accepted only because of the remark
    // after its Exit. The ending .krv stands for level text under scenes/ but for a video stream
    // under DATA/ and GFX/.
    return {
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
        {"graphics/font.bmp", "BM"},
        {"graphics/back_10010.png", "png"},
        {"graphics/back_90500.png", "png"},
        {"graphics/back_90600.png", "png"},
        {"graphics/back_123456.png", "png"},
        {"graphics/spt_002.png", "png"},
        {"graphics/inv_001.png", "png"},
        {"graphics/inv_002.png", "png"},
        {"graphics/note_003.png", "png"},
        {"graphics/zoom_page.png", "png"},
        {"graphics/zoom_" + kLongName, "png"},
        {"DATA/90000.krv", DemoFile("GFX/QVGA/ANIMATION/001.krv")},
        {"GFX/QVGA/ANIMATION/007.krv", DemoFile("GFX/QVGA/ANIMATION/002.krv")},
        {"DIALOG/v1.dat", Wav()},
        {"DIALOG/v2.dat", Wav()},
        {"MUSIC/m.wav", Wav()},
        {"MUSIC/s.wav", Wav()},
        {"MUSIC/004.wav", Wav()},
        {"MainMenu.wav", Wav()},
        {"ma_Skin_Normal.png", DemoFile("ma_Skin_Normal.png")},
        {"Maren_anim.Qem", Mesh("skin.png")},
        {"Maren_3.Qem", Mesh("skin.png")},
        {"skin.png", DemoFile("ma_Skin_Normal.png")},
    };
}

// Changes the first match only. If the text is not found the assertion fails the test but returns
// just from this function, leaving the text as it was; a case whose pattern no longer fits the
// level is thus reported instead of quietly testing a valid game. The pattern must also pick the
// intended line, as "2DPos 800 300" does, which occurs once.
void Replace(std::string& text, const std::string& from, const std::string& to)
{
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Each test gets its own directory, but the cases of one test share it, so Lint has to clear what
// the previous case left behind.
class LintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "k2-lint-XXXXXX").string();
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        // Assigned only on success, so that TearDown, which runs even when SetUp fails, never
        // removes a path that was not created here.
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the tool's exit status, or -1 if the command did not exit normally. args goes into
    // the shell command as it is, so callers must quote the paths in it. Standard error is thrown
    // away: the tests look only at what is printed to standard output. Pass null for out when the
    // text is of no interest.
    int Run(const std::string& args, std::string* out)
    {
        // A run stopped after 60 seconds (status 124) is a hang, not a result.
        std::string command = "timeout 60 " + ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool") + " " + args + " >" +
                              ShellQuote((dir / "out.txt").string()) + " 2>/dev/null";
        // system returns a wait status and not the exit code itself, hence the WIFEXITED and
        // WEXITSTATUS macros below. A return of -1, when no child could be started, also ends up
        // as -1.
        int raw = std::system(command.c_str());
        if (out)
            *out = ReadWholeFile((dir / "out.txt").string());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    // Writes the game's files and packs them into dir/data; returns lint's status.
    int Lint(const std::map<std::string, std::string>& files, std::string* out)
    {
        // Both trees go first. A file or package left over from an earlier case would otherwise
        // stand in for one that this case has removed, and the fault would not show.
        fs::remove_all(dir / "src");
        fs::remove_all(dir / "data");
        for (const auto& f : files) {
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            bool packed = f.first.rfind("scenes/", 0) == 0 || f.first.rfind("lang/", 0) == 0 ||
                          f.first.rfind("graphics/", 0) == 0;
            // Files to be packed are collected under src, outside the data directory, so lint sees
            // them only inside their packages. The others go to their final place at once.
            fs::path path = (packed ? dir / "src" : dir / "data") / f.first;
            fs::create_directories(path.parent_path());
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete before pack or lint reads it.
            std::ofstream(path, std::ios::binary) << f.second;
        }
        // These two directories hold the packages and must be there before pack writes into them,
        // even if no loose file has caused them to be made.
        fs::create_directories(dir / "data/SCENE");
        fs::create_directories(dir / "data/DATA");
        const std::pair<const char*, const char*> packages[] = {
            {"scenes", "SCENE/Demo_Scenes.epk"}, {"lang", "DATA/Demo_Lang.epk"}, {"graphics", "DATA/Graphics.epk"}};
        for (const auto& p : packages) {
            // Made here too in case no file of the map belongs to this package, so pack is still
            // given a directory that exists.
            fs::create_directories(dir / "src" / p.first);
            // A failed pack gives -1, which no test expects, since lint's own results are 0 and 1.
            // It therefore shows up as a failure of the setup and not as a finding.
            if (Run("pack " + ShellQuote((dir / "src" / p.first).string()) + " " + ShellQuote((dir / "data" / p.second).string()),
                    nullptr) != 0)
                return -1;
        }
        return Run("lint " + ShellQuote((dir / "data").string()), out);
    }

    fs::path dir;
};

// The base for all the cases below: if the unspoiled game caused a report, a case could pass on a
// message that its own change did not produce.
TEST_F(LintTest, AValidGameHasNoProblem)
{
    std::string out;
    EXPECT_EQ(Lint(ValidGame(), &out), 0);
    EXPECT_EQ(out, "");
}

TEST_F(LintTest, EachFaultIsReportedWithItsFileAndLine)
{
    const struct {
        const char* what;
        // Changes the copy of the valid game in place, by erasing an entry, rewriting it or
        // cutting it short.
        std::function<void(std::map<std::string, std::string>&)> spoil;
        // Only the beginning of the line is given, so a message may go on with details that are
        // not checked, such as the byte at which decoding stops in a demo video.
        const char* expected;   // a line of the output starts with this
    } cases[] = {
        {"first key", [](auto& g) { g["scenes/10010.ini"] = "Music = m.wav\nSceneType = 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:1: the first entry must be SceneType"},
        {"empty scene type", [](auto& g) { g["scenes/90500.ini"] = "SceneType = 1\n"; },
         "SCENE/Demo_Scenes.epk/90500.ini:1: SceneType 1 builds an empty scene"},
        {"exit to nowhere", [](auto& g) { g["scenes/10010.ini"] += "Exit = 10020 0 0 9 9 1 0\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: Exit names scene 10020"},
        {"zero-padded description name",
         [](auto& g) {
             // A file with the right number but the wrong spelling: 1234 padded to five places
             // gets a space in front, not a zero, so this entry is never the one looked up.
             g["scenes/01234.ini"] = "SceneType = 4\n";   // the game looks for " 1234.ini"
             // The number has to be referred to from somewhere; the report belongs to this added
             // line, not to the misnamed file.
             g["scenes/10010.ini"] += "Exit = 1234 0 0 9 9 1 0\n";
         },
         "SCENE/Demo_Scenes.epk/10010.ini:8: Exit names scene 1234"},
        {"unmarked missing scene", [](auto& g) { g["scenes/90600.ini"] = "SceneType = 4\nExit = 99999 0 0 319 239 1 0\n"; },
         "SCENE/Demo_Scenes.epk/90600.ini:2: Exit names scene 99999"},
        {"missing front-end scene", [](auto& g) { g.erase("scenes/90600.ini"); },
         "SCENE/Demo_Scenes.epk: scene 90600 has no description"},
        {"sprite", [](auto& g) { g.erase("graphics/spt_002.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:3: picture spt_002.png is not in DATA/Graphics.epk"},
        {"background", [](auto& g) { g.erase("graphics/back_10010.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini: picture back_10010.png"},
        {"music", [](auto& g) { g.erase("MUSIC/m.wav"); }, "SCENE/Demo_Scenes.epk/10010.ini:2: music MUSIC/m.wav is missing"},
        {"sound", [](auto& g) { g.erase("MUSIC/004.wav"); }, "SCENE/Demo_Scenes.epk/10010.ini:5: sound MUSIC/004.wav is missing"},
        {"animation", [](auto& g) { g.erase("GFX/QVGA/ANIMATION/007.krv"); },
         "SCENE/Demo_Scenes.epk/10010.ini:6: animation GFX/QVGA/ANIMATION/007.krv is missing"},
        {"skin", [](auto& g) { g.erase("ma_Skin_Normal.png"); },
         "SCENE/Demo_Scenes.epk/123456.ini:2: skin picture ma_Skin_Normal.png is missing"},
        {"video", [](auto& g) { g.erase("DATA/90000.krv"); }, "SCENE/Demo_Scenes.epk/90000.ini:1: video DATA/90000.krv is missing"},
        {"next", [](auto& g) { g["scenes/90000.ini"] = "SceneType = 2\nNext = 12345\n"; },
         "SCENE/Demo_Scenes.epk/90000.ini:2: Next names scene 12345"},
        {"dialog", [](auto& g) { g["lang/Lang.txt"] = "1 0 v1 The intro.\r\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:4: dialog 2 has no lines in Lang.txt"},
        {"voice", [](auto& g) { g.erase("DIALOG/v2.dat"); }, "DATA/Demo_Lang.epk/Lang.txt:3: voice DIALOG/v2.dat is missing"},
        {"topic title", [](auto& g) { g.erase("graphics/note_003.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:4: picture note_003.png"},
        {"inventory picture", [](auto& g) { g.erase("graphics/inv_002.png"); },
         "SCENE/Demo_Scenes.epk/10010.ini:3: picture inv_002.png"},
        {"help page", [](auto& g) { g.erase("scenes/2.ini"); }, "SCENE/Demo_Scenes.epk/2.ini: help page is missing"},
        // Object 1 is carried from the start; no description has to give it.
        {"always carried picture", [](auto& g) { g.erase("graphics/inv_001.png"); },
         "DATA/Graphics.epk: has no inv_001.png"},
        {"always carried help page", [](auto& g) { g.erase("scenes/1.ini"); },
         "SCENE/Demo_Scenes.epk/1.ini: help page is missing"},
        {"help background", [](auto& g) { g.erase("graphics/zoom_page.png"); },
         "SCENE/Demo_Scenes.epk/1.ini:1: picture zoom_page.png"},
        {"help sound", [](auto& g) { g.erase("MUSIC/s.wav"); }, "SCENE/Demo_Scenes.epk/1.ini:2: sound MUSIC/s.wav is missing"},
        {"return scene", [](auto& g) { g["scenes/1.ini"] = "RETURN = 0 0 9 9\nRETURNSCENE = 777.ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:2: RETURNSCENE names scene 777"},
        {"return scene name", [](auto& g) { g["scenes/1.ini"] = "RETURNSCENE = jetty.ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:1: RETURNSCENE jetty.ini does not start with a scene number"},
        {"level neighbour", [](auto& g) { Replace(g["scenes/10010.krv"], "WP 700 480 1 1 0 0", "WP 700 480 1 1 9 0"); },
         "SCENE/Demo_Scenes.epk/10010.krv:12: waypoint 1 names neighbour 9"},
        {"level graph", [](auto& g) { Replace(g["scenes/10010.krv"], "WP 700 480 1 1 0 0", "WP 700 480 1 0"); },
         "SCENE/Demo_Scenes.epk/10010.krv:12: waypoint 1 has no way back"},
        {"level exit", [](auto& g) { Replace(g["scenes/10010.krv"], "\"10010.krv\"", "\"10030.krv\""); },
         "SCENE/Demo_Scenes.epk/10010.krv:9: exit to \"10030.krv\""},
        {"level magic", [](auto& g) { g["scenes/10010.krv"][0] = 'k'; }, "SCENE/Demo_Scenes.epk/10010.krv:1: does not start with KRVL"},
        {"font", [](auto& g) { g.erase("graphics/font.bmp"); }, "DATA/Graphics.epk: has no font.bmp"},
        // The language table as the game parses it: lines end at CR or at LF.
        {"voice of an LF-only table",
         [](auto& g) {
             g["lang/Lang.txt"] = "1 0 v1 The intro.\n2 0 +2 A pause.\n2 0 v2 Hello.\n";
             g.erase("DIALOG/v2.dat");
         },
         "DATA/Demo_Lang.epk/Lang.txt:3: voice DIALOG/v2.dat is missing"},
        {"skipped table line", [](auto& g) { g["lang/Lang.txt"] = "1 0 v1 The intro.\r\nHello there.\r\n2 0 v2 Hi.\r\n"; },
         "DATA/Demo_Lang.epk/Lang.txt:2: the game skips this line"},
        {"voice word too long",
         [](auto& g) { g["lang/Lang.txt"] += "2 0 " + std::string(64, 'v') + " Too long a voice.\r\n"; },
         "DATA/Demo_Lang.epk/Lang.txt:4: the game skips this line"},
        // Levels the game's loader refuses though they parse.
        {"level without width", [](auto& g) { Replace(g["scenes/10010.krv"], "2DPos 800 300", "2DPos 0 300"); },
         "SCENE/Demo_Scenes.epk/10010.krv:4: the game refuses this level: the top corners have the same 2D x"},
        {"level without height", [](auto& g) { Replace(g["scenes/10010.krv"], "2DPos 800 600", "2DPos 800 300"); },
         "SCENE/Demo_Scenes.epk/10010.krv:5: the game refuses this level: the right corners have the same 2D y"},
        {"level exit not finite", [](auto& g) { Replace(g["scenes/10010.krv"], "Exit 700 480 45", "Exit 700 480 1e39"); },
         "SCENE/Demo_Scenes.epk/10010.krv:9: the game refuses this level: exit 1"},
        // The heroine's meshes and their textures.
        {"mesh missing", [](auto& g) { g.erase("Maren_3.Qem"); }, "Maren_3.Qem: the heroine's mesh is missing"},
        {"mesh cut short", [](auto& g) { g["Maren_anim.Qem"].resize(40); }, "Maren_anim.Qem: the game refuses this mesh: "},
        {"mesh texture missing", [](auto& g) { g.erase("skin.png"); },
         "Maren_3.Qem: sub-mesh 0 texture skin.png is missing"},
        {"mesh texture outside", [](auto& g) { g["Maren_3.Qem"] = Mesh("../skin.png"); },
         "Maren_3.Qem: sub-mesh 0 texture \"../skin.png\" is not a name inside the data directory"},
        {"mesh texture undecodable", [](auto& g) { g["skin.png"] = "png"; },
         "Maren_3.Qem: sub-mesh 0 texture skin.png is not a PNG or BMP picture"},
        {"second skin undecodable", [](auto& g) { g["ma_Skin_Normal.png"].resize(100); },
         "Maren_3.Qem: second skin ma_Skin_Normal.png is not a PNG or BMP picture"},
        // Sounds the sound kit cannot load.
        {"music not a WAV", [](auto& g) { g["MUSIC/m.wav"] = "wav"; }, "MUSIC/m.wav: is not a WAV the sound kit plays"},
        {"voice cut short", [](auto& g) { g["DIALOG/v1.dat"].resize(30); }, "DIALOG/v1.dat: is not a WAV the sound kit plays"},
        {"menu tune not a WAV", [](auto& g) { g["MainMenu.wav"] = ""; }, "MainMenu.wav: is not a WAV the sound kit plays"},
        // MPEG streams decoded to their end.
        {"video not MPEG", [](auto& g) { g["DATA/90000.krv"] = std::string(5000, '\x5a'); },
         "DATA/90000.krv: is not an MPEG-1/2 video stream"},
        {"animation stops early",
         [](auto& g) {
             // A sequence 4416 pixels wide in the middle: the game stops there.
             const std::string stream = g["GFX/QVGA/ANIMATION/007.krv"];
             // The whole stream comes first, so decoding starts well and fails only later. The 12
             // bytes put after it take the place of the first 12 bytes of the second copy, which
             // substr(12) leaves out.
             g["GFX/QVGA/ANIMATION/007.krv"] =
                 stream + std::string("\x00\x00\x01\xB3\x14\x00\xA0\x15\xFF\xFF\xE0\xA0", 12) +
                 std::string("\x00\x00\x01\xB5\x14\x8A\x80\x01\x00\x00", 10) + stream.substr(12);
         },
         "GFX/QVGA/ANIMATION/007.krv: decoding stops at byte "},
        {"help page word too long",
         [](auto& g) { g["scenes/1.ini"] += "SCENE = " + std::string(64, 'p') + ".ini 0 0 9 9\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:4: SCENE: a word is longer than 63 characters"},
        {"help page link", [](auto& g) { g["scenes/1.ini"] += "SCENE = SUB\\nothere.ini 0 0 9 9 1 0\n"; },
         "SCENE/Demo_Scenes.epk/1.ini:4: SCENE links to help page nothere.ini, which is not in SCENE/Demo_Scenes.epk"},
        {"help page sprite",
         [](auto& g) { g["scenes/2.ini"] += "SPRITE = none.png 0 0 1\n"; },
         "SCENE/Demo_Scenes.epk/2.ini:3: picture spt_none.png is not in DATA/Graphics.epk"},
        {"help page sprites beyond the slots",
         [](auto& g) {
             // The picture is supplied so that the number of sprites is the only fault.
             g["graphics/spt_dot.png"] = "png";
             for (int i = 0; i < 33; ++i)
                 g["scenes/2.ini"] += "SPRITE = dot.png 0 0 1\n";
         },
         "SCENE/Demo_Scenes.epk/2.ini:35: SPRITE: a page shows 32 sprites; this one is ignored"},
        {"zone list too long",
         [](auto& g) { g["scenes/10010.ini"] += "Sound = 4 0 0 9 9 1 " + std::string(64, '7') + "\n"; },
         "SCENE/Demo_Scenes.epk/10010.ini:8: Sound: a condition or states list is longer than 63 characters"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so changes do not add up.
        auto game = ValidGame();
        c.spoil(game);
        std::string out;
        // Exactly 1 is required: 0 would mean the fault was missed, 124 that the run was stopped
        // for taking too long, and -1 that packing failed or the run ended abnormally.
        EXPECT_EQ(Lint(game, &out), 1) << c.what;
        // A line feed is put before both the output and the expected text, so a match can begin
        // only at the start of a line, the first one included. Other lines may be reported too,
        // since one fault can have several consequences.
        EXPECT_NE(("\n" + out).find(std::string("\n") + c.expected), std::string::npos) << c.what << ":\n" << out;
    }
}

TEST_F(LintTest, ALineOfManyPairsIsCheckedInLinearTime)
{
    // A zero byte separates pairs as a line feed does, so one line can hold
    // 300 000 of them; each is checked once, and nothing else of the line is
    // redone per pair.
    std::string many;
    // The explicit length of 7 leaves out the literal's own terminator, and the separating zero
    // byte is then added by hand. Each pair takes 8 bytes, about 2.4 million in all.
    for (int i = 0; i < 300000; ++i)
        many += std::string("Key = 1", 7) + '\0';
    auto game = ValidGame();
    game["scenes/10010.ini"] += many + "Exit = 10020 0 0 9 9 1 0\n";
    std::string out;
    // The time limit lies in Run: work that grew with the square of the number of pairs would risk
    // being stopped after 60 seconds, and the status would be 124.
    EXPECT_EQ(Lint(game, &out), 1);
    // rfind at position 0 demands that this is the very first line printed, so none of the pairs
    // before it may cause a report ahead of it. The failure message shows only the first 500
    // characters, as the output could be huge.
    EXPECT_EQ(out.rfind("SCENE/Demo_Scenes.epk/10010.ini:8: Exit names scene 10020", 0), 0u) << out.substr(0, 500);
}

TEST_F(LintTest, AMissingPackageIsAProblemNotACrash)
{
    std::string out;
    // Calls Run directly, since Lint would always create the three packages. The directory exists
    // but holds nothing.
    fs::create_directories(dir / "empty");
    // Status 1 is the ordinary result for a game with problems; a crash would give another value.
    EXPECT_EQ(Run("lint " + ShellQuote((dir / "empty").string()), &out), 1);
    EXPECT_NE(out.find("SCENE/Demo_Scenes.epk: the package is missing"), std::string::npos) << out;
}

} // namespace
