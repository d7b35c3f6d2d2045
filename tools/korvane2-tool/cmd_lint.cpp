// lint DATA_DIR: the check of a game data directory (the lint library).
#include <cstdio>

#include "lint/lint.h"
#include "tool.h"

namespace {

// Only a count of 1 goes without the plural: 0 gives "0 errors", 1 gives "1 error".
std::string Count(uint32_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Reads positional[0] unchecked, so DATA_DIR must have been given by the time this runs.
int RunLint(const ToolArgs& args)
{
    LintPrintSink sink(stdout);
    const LintCounts counts = LintDataDirectory(args.positional[0], &sink);
    // Flushing before the summary sends the buffered findings out ahead of the stderr line, and
    // turns a failed write into a failure of the command.
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    // The totals go to stderr, apart from the stdout stream given to the sink; a run with neither
    // kind of finding prints no totals.
    if (counts.errors || counts.warnings)
        fprintf(stderr, "korvane2-tool: lint: %s and %s in %s\n", Count(counts.errors, "error").c_str(),
                Count(counts.warnings, "warning").c_str(), args.positional[0].c_str());
    // Warnings alone keep status 0.
    return counts.errors ? 1 : 0;
}

} // namespace

extern const ToolCommand kLintCommand = {
    "lint", "DATA_DIR", "check a data directory: every file the game reads, as the game reads it",
    "Reads DATA_DIR as the game does (the three packages, the descriptions, help\n"
    "pages, levels and language table, every picture, the font, the front end's\n"
    "files, the meshes, sounds and videos) with the game's own parsers and loaders,\n"
    "and prints each finding as\n"
    "  FILE:LINE: error: message      the game cannot show or play what is written\n"
    "  FILE: warning: message         it plays, but likely not as meant\n"
    "FILE is a loose file's path or a package's path followed by the entry name;\n"
    "files without lines leave LINE out. docs/authors.md lists every check.\n"
    "Status 0 when there is no error (warnings may be printed), 1 otherwise.\n",
    "", "", 1, 1, RunLint};
