// The kit's command line, the data directory rules and the entry point's exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/cmdline.h"
#include "kit/main.h"
#include "kit/path.h"
#include "support/temp_dir.h"

namespace {

// Scratch files of this program, removed with the directory when it ends.
const TempDir& Scratch()
{
    // Made on the first call and shared by the whole program, so each test needs a subdirectory of
    // its own name to stay apart from the others.
    static const TempDir dir;
    return dir;
}

// Takes the arguments by value because it puts the program's name in front of them, where the
// parser expects argv[0]. The list has no closing null pointer, so the count alone marks its end.
bool Parse(std::vector<const char*> args, KitOptions* options, std::string* error)
{
    args.insert(args.begin(), "korvane2");
    return KitParseCommandLine(int(args.size()), args.data(), options, error);
}

TEST(KitCommandLine, AcceptsEveryOption)
{
    KitOptions o;
    std::string error;
    // Values are given both ways, as the next argument and after an equals sign, and the two must
    // read the same.
    ASSERT_TRUE(Parse({"--data", "/games/k2", "--scale", "3", "--fullscreen", "--headless", "--script", "s.txt",
                       "--frames", "120", "--frame-ms=20", "--screenshot", "end.png", "--audio-out=out.wav"},
                      &o, &error))
        << error;
    EXPECT_EQ(o.dataDirectory, "/games/k2");
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.frameMs, 20);
    EXPECT_EQ(o.screenshot, "end.png");
    EXPECT_EQ(o.audioOut, "out.wav");
    EXPECT_FALSE(o.help);

    // The options are the same object that the first parse filled, so this also checks that
    // parsing puts every field back to its default: the scale goes from 3 to 0, the frames from
    // 120 to -1 and the frame time from 20 to 16.
    ASSERT_TRUE(Parse({}, &o, &error));
    EXPECT_EQ(o.dataDirectory, "");
    EXPECT_EQ(o.scale, 0);
    EXPECT_FALSE(o.headless);
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.frameMs, 16);

    // A recording window runs on the frame time and writes what it played, so
    // --frame-ms and --audio-out go with --record too.
    ASSERT_TRUE(Parse({"--record", "play.txt", "--frame-ms=20", "--audio-out", "play.wav"}, &o, &error)) << error;
    EXPECT_EQ(o.record, "play.txt");
    EXPECT_EQ(o.frameMs, 20);
    EXPECT_EQ(o.audioOut, "play.wav");
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.overlay);

    // The author's view goes with a window or a headless run alike.
    ASSERT_TRUE(Parse({"--overlay", "--headless"}, &o, &error)) << error;
    EXPECT_TRUE(o.overlay);
    ASSERT_TRUE(Parse({"--overlay"}, &o, &error)) << error;
    EXPECT_TRUE(o.overlay);

    // So do the frame statistics.
    ASSERT_TRUE(Parse({"--frame-stats", "frames.csv"}, &o, &error)) << error;
    EXPECT_EQ(o.frameStats, "frames.csv");
    ASSERT_TRUE(Parse({"--headless", "--frame-stats=f.csv"}, &o, &error)) << error;
    EXPECT_EQ(o.frameStats, "f.csv");

    // Starting anywhere, in a window or headless; --at takes a level's name or number.
    ASSERT_TRUE(Parse({"--scene", "10200", "--flags", "12,-40,999", "--carry=3,5", "--at", "10300.krv", "--watch"}, &o,
                      &error))
        << error;
    // The three lists and names are kept in different forms: the flags stay as the text that was
    // given, the carried objects become numbers, and the level becomes a file name.
    EXPECT_EQ(o.startScene, 10200u);
    EXPECT_EQ(o.startFlags, "12,-40,999");
    EXPECT_EQ(o.startCarry, (std::vector<uint32_t>{3, 5}));
    EXPECT_EQ(o.startAt, "10300.krv");
    EXPECT_TRUE(o.watch);
    ASSERT_TRUE(Parse({"--headless", "--scene=4294967295", "--at", "300"}, &o, &error)) << error;
    // The largest scene number that 32 bits hold; one more is refused in the test below.
    EXPECT_EQ(o.startScene, 4294967295u);
    // A bare number is padded with zeros to five digits and gets the extension, so 300 becomes
    // 00300.krv.
    EXPECT_EQ(o.startAt, "00300.krv");
    // Objects 3 and 5 from the parse before must not be left over.
    EXPECT_TRUE(o.startCarry.empty());
    EXPECT_FALSE(o.watch);

    ASSERT_TRUE(Parse({"--help", "--version"}, &o, &error));
    EXPECT_TRUE(o.help);
    EXPECT_TRUE(o.version);
}

TEST(KitCommandLine, RejectsBadArgumentsWithAClearMessage)
{
    // The whole message is compared, including the offending text it quotes. Rules between options
    // are judged after the arguments are read: in "--frames 5 --headless=1" the value given to
    // --headless is reported, not that --frames lacks it. The numeric rows sit just outside the
    // ranges, such as 0 and 17 for a scale of 1 to 16.
    struct Case {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--windowed"}, "unknown option '--windowed'"},
        {{"-h"}, "unknown option '-h'"},
        {{"data"}, "unexpected argument 'data'"},
        {{"--data"}, "option '--data' needs a value"},
        {{"--data="}, "option '--data' needs a value"},
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 16, not '0'"},
        {{"--scale", "17"}, "--scale takes a whole number from 1 to 16, not '17'"},
        {{"--scale", "2x"}, "--scale takes a whole number from 1 to 16, not '2x'"},
        {{"--scale=-1"}, "--scale takes a whole number from 1 to 16, not '-1'"},
        {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
        {{"--overlay=1"}, "option '--overlay' takes no value"},
        {{"--headless", "--frames", "many"}, "--frames takes a whole number of frames, not 'many'"},
        {{"--headless", "--frame-ms", "0"}, "--frame-ms takes a whole number of milliseconds from 1 to 1000, not '0'"},
        {{"--headless", "--frame-ms", "1001"}, "--frame-ms takes a whole number of milliseconds from 1 to 1000, not '1001'"},
        {{"--script", "s.txt"}, "option '--script' needs --headless"},
        {{"--frames", "5", "--headless=1"}, "option '--headless' takes no value"},
        {{"--screenshot", "a.png"}, "option '--screenshot' needs --headless"},
        {{"--audio-out", "a.wav", "--scale", "2"}, "option '--audio-out' needs --headless or --record"},
        {{"--screenshot", "a.png", "--record", "p.txt"}, "option '--screenshot' needs --headless"},
        {{"--frame-ms", "20"}, "option '--frame-ms' needs --headless or --record"},
        {{"--record"}, "option '--record' needs a value"},
        {{"--frame-stats"}, "option '--frame-stats' needs a value"},
        {{"--headless", "--record", "p.txt"}, "--record records a play in the window; it cannot go with --headless"},
        {{"--scene", "0"}, "--scene takes a scene number from 1 to 4294967295, not '0'"},
        {{"--scene", "4294967296"}, "--scene takes a scene number from 1 to 4294967295, not '4294967296'"},
        {{"--scene", "1e4"}, "--scene takes a scene number from 1 to 4294967295, not '1e4'"},
        {{"--flags", "12"}, "option '--flags' needs --scene"},
        {{"--at", "10300.krv", "--carry", "3"}, "option '--at' needs --scene"},
        {{"--scene", "1", "--flags", "12,,4"},
         "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '12,,4'"},
        {{"--scene", "1", "--flags", "1000"},
         "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '1000'"},
        {{"--scene", "1", "--flags", "0"},
         "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '0'"},
        {{"--scene", "1", "--flags", "--5"},
         "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '--5'"},
        {{"--scene", "1", "--flags", "5,"},
         "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '5,'"},
        {{"--scene", "1", "--carry", "3;4"}, "--carry takes object numbers separated by commas, not '3;4'"},
        {{"--scene", "1", "--carry", "0"}, "--carry takes object numbers separated by commas, not '0'"},
        {{"--scene", "1", "--at", "../10300.krv"}, "--at takes a level's file name (10300.krv) or its number, not '../10300.krv'"},
        {{"--scene", "1", "--at", "a b"}, "--at takes a level's file name (10300.krv) or its number, not 'a b'"},
        {{"--watch=yes"}, "option '--watch' takes no value"},
    };
    for (const Case& c : cases) {
        // New for each case, so a message from the case before cannot pass for this one's.
        KitOptions o;
        std::string error;
        EXPECT_FALSE(Parse(c.args, &o, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

// Builds small directory trees for the search for game data. The directories stay empty, since the
// rules tested here look at names alone.
class KitDataDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the trees apart inside the shared scratch directory; what one test
        // makes would otherwise be found by another.
        m_root = Scratch() / ("cmdline_test_" + std::string(
                 testing::UnitTest::GetInstance()->current_test_info()->name()));
        // With an error code remove_all does not throw, and a failure to remove is passed over.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);   // left by an earlier run
        // An empty relative path makes the root itself.
        Make("");
    }
    // Makes a directory with all its parents. The result of mkdir is not looked at, because most
    // of the parents exist already.
    void Make(const std::string& relative)
    {
        std::string path = m_root + "/" + relative;
        std::string prefix;
        // Runs up to and including the path's length, so that the last part is made without a
        // slash after it. For "/t/a" the prefixes are "", "/t" and "/t/a"; the empty one comes
        // from the leading slash and is skipped.
        for (size_t pos = 0; pos <= path.size(); ++pos) {
            if (pos == path.size() || path[pos] == '/') {
                prefix = path.substr(0, pos);
                if (!prefix.empty())
                    mkdir(prefix.c_str(), 0755);
            }
        }
    }
    // The two subdirectories are what makes a directory count as game data. Their names can be
    // given to try other letter cases.
    void MakeData(const std::string& relative, const char* scene = "SCENE", const char* data = "DATA")
    {
        Make(relative + "/" + scene);
        Make(relative + "/" + data);
    }
    // An empty string stands for a failed search, whatever was written to the directory; the
    // reason is then in error.
    std::string Find(const std::string& option, const std::string& exe, std::string* error)
    {
        std::string directory;
        return KitFindDataDirectory(option, exe, &directory, error) ? directory : std::string();
    }

    std::string m_root;
};

TEST_F(KitDataDirectory, FollowsTheDefaultRulesInOrder)
{
    std::string error;
    // Ends in a slash, as the executable's directory does in the launch configuration, so names
    // can be added to it directly.
    std::string exe = m_root + "/prefix/bin/";
    Make("prefix/bin");
    EXPECT_EQ(Find("", exe, &error), "");
    EXPECT_NE(error.find("no game data found"), std::string::npos) << error;
    // The message names the places that were tried.
    EXPECT_NE(error.find(exe + "demo"), std::string::npos) << error;

    // The places are filled from the last in order to the first, and none is removed. Each new
    // result therefore shows that its place comes before those already filled: share/korvane2
    // beside bin, then demo in bin, then bin itself.
    MakeData("prefix/share/korvane2");
    EXPECT_EQ(Find("", exe, &error), m_root + "/prefix/share/korvane2/");
    Make("prefix/bin/demo/SCENE");                         // demo without DATA/ does not count
    EXPECT_EQ(Find("", exe, &error), m_root + "/prefix/share/korvane2/");
    MakeData("prefix/bin/demo", "scene", "Data");          // any letter case
    EXPECT_EQ(Find("", exe, &error), m_root + "/prefix/bin/demo/");
    MakeData("prefix/bin");
    EXPECT_EQ(Find("", exe, &error), m_root + "/prefix/bin/");
}

TEST_F(KitDataDirectory, TheDataOptionMustBeADataDirectory)
{
    std::string error;
    MakeData("games/k2");
    Make("empty");
    // With or without a slash at the end of the option, the result ends in exactly one.
    EXPECT_EQ(Find(m_root + "/games/k2", "/nowhere/", &error), m_root + "/games/k2/");
    EXPECT_EQ(Find(m_root + "/games/k2/", "/nowhere/", &error), m_root + "/games/k2/");
    // A directory that exists but holds no game data and one that does not exist give different
    // messages. The executable's directory is /nowhere/, so a result could not come from there.
    EXPECT_EQ(Find(m_root + "/empty", "/nowhere/", &error), "");
    EXPECT_EQ(error, "data directory '" + m_root + "/empty' holds no SCENE/ and DATA/");
    EXPECT_EQ(Find(m_root + "/absent", "/nowhere/", &error), "");
    EXPECT_EQ(error, "data directory '" + m_root + "/absent' does not exist");
    // The option wins even when the executable's directory would do.
    MakeData("bin");
    // A bad option fails outright and does not fall back to the default places.
    EXPECT_EQ(Find(m_root + "/empty", m_root + "/bin/", &error), "");
}

// The entry point: what it returns and what it hands the factory.
KitLaunchConfig g_seen;
// The factory leaves what it saw in these globals. The tests set the count to 0 before they call
// Main, so it speaks for that one run.
int g_factoryCalls = 0;

// Stands in for the game's own factory. It is called with the application directory already set
// and while KitGetLaunchConfig still points at this very launch configuration. The copy is taken
// before the result code is set; the 7 goes into the entry point's own object and comes back as
// the exit status.
KitApplication* RecordLaunch(KitLaunchConfig& launch)
{
    ++g_factoryCalls;
    g_seen = launch;
    EXPECT_EQ(KitGetAppDirectory(), launch.appDirectory);
    EXPECT_EQ(KitGetLaunchConfig(), &launch);
    launch.resultCode = 7;
    return new KitApplication(launch);
}

// Calls the entry point as the system would, with writable strings and a null pointer after the
// last one that the count leaves out. The argv pointers lead into the strings of args, so the
// program's name has to be inserted before they are collected and args must not change afterwards.
int Main(std::vector<std::string> args)
{
    args.insert(args.begin(), "korvane2");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    int status = KitMain(int(args.size()), argv.data(), RecordLaunch);
    // The application directory is global and outlasts KitMain, so it is emptied before the next
    // test.
    KitSetAppDirectory("");
    return status;
}

TEST_F(KitDataDirectory, TheEntryPointFillsTheLaunchConfigurationAndReturnsItsResult)
{
    MakeData("game");
    g_factoryCalls = 0;
    EXPECT_EQ(Main({"--data", m_root + "/game", "--scale", "2"}), 7);
    EXPECT_EQ(g_factoryCalls, 1);
    // The launch configuration can be had only while the entry point runs, which is why the checks
    // below read the copy.
    EXPECT_EQ(KitGetLaunchConfig(), nullptr);
    EXPECT_EQ(g_seen.appDirectory, m_root + "/game/");
    // The arguments joined by single spaces, without the program's name.
    EXPECT_EQ(g_seen.commandLine, "--data " + m_root + "/game --scale 2");
    EXPECT_EQ(g_seen.options.scale, 2);
    // An assertion that ends the test, because back() on an empty string is undefined.
    ASSERT_FALSE(g_seen.executableDirectory.empty());
    EXPECT_EQ(g_seen.executableDirectory.back(), '/');
}

TEST_F(KitDataDirectory, TheEntryPointExitStatuses)
{
    // Status 0 is for help and version, 2 for a bad command line or for a script or recording file
    // that cannot be used, and 1 for a data directory that does not exist. Each of these runs ends
    // before the factory is called.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* output;   // expected in stderr (or stdout for --help and --version)
    } cases[] = {
        {{"--help"}, 0, "usage: korvane2"},
        {{"--version"}, 0, "korvane2 "},
        {{"--bogus"}, 2, "korvane2: unknown option '--bogus'"},
        {{"--headless", "--script", "/nonexistent/s.txt"}, 2, "cannot read script"},
        // A recording that could never be kept is refused before the play.
        {{"--record", "/tmp"}, 2, "korvane2: cannot record to '/tmp': it is a directory"},
        {{"--record", "/tmp/"}, 2, "korvane2: cannot record to '/tmp/': it is a directory"},
        {{"--record", "/nonexistent/play.txt"}, 2, "korvane2: cannot record to '/nonexistent/play.txt'"},
        {{"--data", "/nonexistent/game"}, 1, "data directory '/nonexistent/game' does not exist"},
    };
    for (const Case& c : cases) {
        g_factoryCalls = 0;
        // Both streams are captured from before the call and joined afterwards, so a case need not
        // say which of them its text goes to.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int status = Main(c.args);
        std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(status, c.status) << c.args[0];
        EXPECT_NE(out.find(c.output), std::string::npos) << out;
        EXPECT_EQ(g_factoryCalls, 0) << c.args[0];
    }
}

} // namespace
