#pragma once
// Runs the built korvane2-tool with a command line (shell words, already quoted
// where needed) and collects what it prints on both streams.
#include <sys/wait.h>

#include <cstdio>
#include <string>

// The tool's exit status, or -1 when it could not be run or did not exit.
inline int RunTool(const std::string& args, std::string* out)
{
    std::string command = std::string("'") + K2_BINARY_DIR + "/korvane2-tool' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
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
