// korvane2-tool test: each script's result, the summary and the status, on
// fresh copies of the demo that leave it as it was; which korvane2 it runs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = K2_DEMO_DIR;

// Runs `korvane2-tool test` with TMPDIR inside the test's directory, so that
// what the runs leave there can be seen.
ToolRun RunTest(const TempDir& dir, const std::vector<std::string>& args)
{
    std::vector<std::string> all = {"test"};
    all.insert(all.end(), args.begin(), args.end());
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    fs::create_directories(dir / "tmp");
    ToolRun run = RunToolIn(dir.Path(), all, 120);
    unsetenv("TMPDIR");
    return run;
}

TEST(TestTool, PrintsEachScriptsResultAndTheSummary)
{
    TempDir dir;
    dir.Write("pass.txt", "wait 3\nexpect not-carried 2\n");
    dir.Write("fail.txt", "wait 3\n# the intro plays first\nexpect scene 10100\n");
    dir.Write("bad.txt", "wait 3\nhop 1 2\n");
    dir.Write("long.txt", "wait 100000000\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines;   // what the output holds, in order
    };
    const Case cases[] = {
        {{kDemo, "pass.txt"}, 0, {"PASS pass.txt\n", "1 passed, 0 failed\n"}},
        {{kDemo, "pass.txt", "fail.txt", "bad.txt"},
         1,
         {"PASS pass.txt\n", "FAIL fail.txt: an expectation failed (status 3)\n",
          "  fail.txt:3: expected scene 10100, got ",
          "FAIL bad.txt: the script or the command line is wrong (status 2)\n", "1 passed, 2 failed\n"}},
        {{kDemo, "missing.txt"}, 1, {"FAIL missing.txt: ", "0 passed, 1 failed\n"}},
        {{kDemo, "long.txt", "--timeout", "1"}, 1, {"FAIL long.txt: still running after 1 s: stopped\n"}},
    };
    for (const Case& c : cases) {
        const ToolRun run = RunTest(dir, c.args);
        SCOPED_TRACE(run.out + run.err);
        EXPECT_EQ(run.status, c.status);
        size_t at = 0;
        for (const std::string& line : c.lines) {
            const size_t found = run.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << "missing, in order: " << line;
            at = found == std::string::npos ? at : found + line.size();
        }
    }
    // Nothing is left of the runs' copies.
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
}

TEST(TestTool, AScriptsFirstLineNamesWhereItStartsAndItsFrames)
{
    TempDir dir;
    const std::string checks = "wait 1\nexpect scene 10200\nexpect flag 70 1\nexpect carried 3\n";
    struct Case {
        const char* name;
        std::string script;
        const char* result;   // the script's line of the output, from its start
    } cases[] = {
        {"start", "#! --scene 10200 --flags 70 --carry 3\n" + checks, "PASS start.txt\n"},
        {"joined", "#!--scene=10200\t--flags=70,-71  --carry=3 --at 10100 --frame-ms 40\n" + checks,
         "PASS joined.txt\n"},
        // A later line is a comment like any other.
        {"later", "wait 1\n#! --scene 10200\nexpect scene 10200\n", "FAIL later.txt: an expectation failed"},
        // --frames ends the run before the expectation.
        {"frames", "#! --frames 2\nwait 5\nexpect scene 90000\n", "FAIL frames.txt: an expectation failed"},
        {"other", "#! --scene 10200 --data /\n" + checks,
         "FAIL other.txt: its #! line names '--data'; a script may name --scene, --flags, --carry, --at, --frames "
         "and --frame-ms\n"},
        {"bare", "#! --scene\n" + checks, "FAIL bare.txt: its #! line gives --scene no value\n"},
        {"value", "#! --scene ten\n" + checks,
         "FAIL value.txt: its #! line: --scene takes a scene number from 1 to 4294967295, not 'ten'\n"},
        {"alone", "#! --flags 70\n" + checks, "FAIL alone.txt: its #! line: option '--flags' needs --scene\n"},
        // Words reach the game as they are: no shell ever reads them.
        {"shell", "#! --scene 10200 --at 10100.krv;touch${IFS}pwned $(touch pwned)\n" + checks,
         "FAIL shell.txt: its #! line names '$(touch'"},
        {"quoted", "#! --scene 10200 --at '10100.krv;touch${IFS}pwned'\nwait 1\nexpect scene 10200\n",
         "PASS quoted.txt\n"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.name) + ".txt";
        dir.Write(name, c.script);
        const ToolRun run = RunTest(dir, {kDemo, name});
        SCOPED_TRACE(run.out + run.err);
        EXPECT_EQ(run.out.compare(0, strlen(c.result), c.result), 0) << c.name;
        EXPECT_FALSE(fs::exists(dir / "pwned"));
    }
}

TEST(TestTool, RunsOnACopyThatLeavesTheGameAsItWas)
{
    TempDir dir;
    fs::copy(kDemo, dir / "game", fs::copy_options::recursive);
    const std::string options = dir.Read("game/Options.ini");
    // Options, music down to 0 twice and back: the game writes Options.ini
    // (into the copy it runs on).
    dir.Write("options.txt", "wait 1420\ntap 48 39\nwait 5\ntap 140 74\nwait 5\ntap 288 210\nwait 5\n");
    ToolRun run = RunTest(dir, {dir / "game", "options.txt", "--keep"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(dir.Read("game/Options.ini"), options);
    EXPECT_FALSE(fs::exists(dir / "game/SAVE/000.sav"));
    // --keep says where the copy is; the run changed that one.
    const std::string marker = "  the run's copy of the game and its output: ";
    const size_t at = run.out.find(marker);
    ASSERT_NE(at, std::string::npos) << run.out;
    const std::string kept = run.out.substr(at + marker.size(), run.out.find('\n', at) - at - marker.size());
    EXPECT_NE(ReadWholeFile(kept + "/data/Options.ini").find("MusicVolume = 0"), std::string::npos);
    EXPECT_TRUE(fs::exists(kept + "/stderr.txt"));

    EXPECT_EQ(RunTest(dir, {dir / "nowhere", "options.txt"}).status, 1);
    EXPECT_EQ(RunTest(dir, {dir / "game"}).status, 2);   // no script
}

// The korvane2 beside the tool comes first, then the one on the PATH.
TEST(TestTool, RunsTheGameBesideItElseTheOneOnThePath)
{
    TempDir dir;
    auto fake = [&](const std::string& path, int status) {
        dir.Write(path, "#!/bin/sh\necho \"$0\" >&2\nexit " + std::to_string(status) + "\n");
        chmod((dir / path).c_str(), 0755);
    };
    fs::create_directories(dir / "tool");
    fs::copy_file(std::string(K2_BINARY_DIR) + "/korvane2-tool", dir / "tool/korvane2-tool");
    fake("onpath/korvane2", 3);
    dir.Write("s.txt", "wait 1\n");
    fs::create_directories(dir / "game");
    // The copied tool, run in the test's directory with this PATH.
    auto run = [&](const std::string& path, std::string* out) {
        return RunShell("cd " + ShellQuote(dir.Path()) + " && PATH=" + ShellQuote(path) + " " +
                            ShellQuote(dir / "tool/korvane2-tool") + " test game s.txt",
                        out);
    };
    std::string out;
    EXPECT_EQ(run(dir / "onpath" + ":/usr/bin:/bin", &out), 1) << out;
    EXPECT_NE(out.find(dir / "onpath/korvane2"), std::string::npos) << out;

    fake("tool/korvane2", 0);
    EXPECT_EQ(run(dir / "onpath" + ":/usr/bin:/bin", &out), 0) << out;
    EXPECT_NE(out.find("PASS s.txt"), std::string::npos) << out;

    fs::remove(dir / "tool/korvane2");
    EXPECT_EQ(run("/nonexistent", &out), 1) << out;
    EXPECT_NE(out.find("no korvane2 beside korvane2-tool or on the PATH"), std::string::npos) << out;
}

} // namespace
