#pragma once
// Runs the built korvane2-tool and collects what it prints.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"

// A shell command's exit status, both streams in *out; -1 when it could not
// be run or did not exit.
inline int RunShell(const std::string& command, std::string* out)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    out->clear();
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out->append(buffer, n);
    int raw = pclose(pipe);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The tool's exit status with a command line of shell words (already quoted
// where needed), both streams in *out.
inline int RunTool(const std::string& args, std::string* out)
{
    return RunShell(std::string("'") + K2_BINARY_DIR + "/korvane2-tool' " + args, out);
}

struct ToolRun {
    int status;             // exit status, 124 when stopped, -1 when it did not exit
    std::string out, err;   // its standard output and standard error
};

// Runs the tool in directory `dir` (relative paths start there) with `args`, each
// one argument; a run that takes more than `seconds` is stopped (status 124), so
// that a tool that hangs fails. The streams go through dir/.out and dir/.err,
// which are removed again.
inline ToolRun RunToolIn(const std::filesystem::path& dir, const std::vector<std::string>& args, int seconds = 60)
{
    std::string command = "cd " + ShellQuote(dir.string()) + " && timeout " + std::to_string(seconds) + " " +
                          ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool");
    for (const std::string& a : args)
        command += " " + ShellQuote(a);
    command += " >.out 2>.err";
    const int raw = std::system(command.c_str());
    ToolRun r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(dir / ".out"), ReadWholeFile(dir / ".err")};
    std::filesystem::remove(dir / ".out");
    std::filesystem::remove(dir / ".err");
    return r;
}
