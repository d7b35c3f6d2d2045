#pragma once
// korvane2-tool: the content author's command. Each command is one ToolCommand,
// defined in its own file and listed in commands.cpp; main() dispatches on the
// first argument. Exit statuses: 0 success, 1 the command failed (a message on
// stderr says why), 2 the command line is wrong.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/file.h"

struct ToolCommand {
    const char* name;
    const char* synopsis;    // the arguments, as "PKG NAME"
    const char* summary;     // one line for the tool's --help
    const char* details;     // the rest of the command's --help
    const char* valueOptions; // options taking a value, space separated ("--name --method")
    const char* flagOptions;  // options without a value ("--no-replace")
    int minArgs, maxArgs;     // positional arguments
    int (*run)(const struct ToolArgs& args);
};

// A command line after the command name: positional arguments in order and the
// options given (a flag maps to "").
struct ToolArgs {
    const ToolCommand* command = nullptr;
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    bool Has(const char* option) const { return options.count(option) != 0; }
};

// Every command, in the order --help lists them.
const std::vector<const ToolCommand*>& ToolCommands();

// Prints "korvane2-tool: <command>: <message>" on stderr; returns 1.
int ToolFail(const ToolArgs& args, const std::string& message);

// Prints "korvane2-tool: <command>: <message>" and the command's usage line on
// stderr; returns 2.
int ToolUsageError(const ToolCommand& command, const std::string& message);

// Reads a whole regular host file; false with a message in *error, also for a
// directory, a device or a FIFO (which is never waited on).
bool ToolReadFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);

// Opens a package and checks that it is usable; on failure prints what is wrong
// (not recognised, checksum, truncated...) and returns false with file closed.
bool ToolOpenPackage(const ToolArgs& args, const std::string& path, int mode, KitFile* file);

// The method named by --method (store, lzw or zlib; lzw when absent). False for
// another name, with a message printed.
bool ToolMethod(const ToolArgs& args, int* method);

// Why a normalised name cannot be a file name ("" when it can).
std::string ToolBadEntryName(const char* normalised);

// The message for a package status code.
const char* ToolStatusText(int status);

// A host path or name as the game's wide paths take it (KitWiden of a string).
std::wstring ToolWiden(const std::string& text);
