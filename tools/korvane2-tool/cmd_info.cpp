// info PKG: the package's header.
#include <cstdio>

#include "epk/package.h"
#include "tool.h"

namespace {

// Copies the package's header state, closes the file and prints from the copy. A package with a
// known header but some other problem still gets its four lines on stdout before the command
// fails, so a damaged package can be examined.
int RunInfo(const ToolArgs& args)
{
    const std::string& path = args.positional[0];
    KitFile file;
    if (FileOpen(&file, path.c_str(), KIT_FILE_READ) != 0)
        return ToolFail(args, path + ": cannot open");
    KitPackageState state = file.package;
    FileClose(&file);
    // Version 0 means there is no header to show, so only the problem is reported.
    if (state.version == 0)
        return ToolFail(args, path + ": " + PackageProblemText(state.problem));
    // The checksum is checked after the version and before the tables; only a
    // header shorter than 28 bytes is truncated before it.
    const char* checksum = "ok";
    // Version 100 is tested first because it has no checksum, whatever else is wrong. A 20-byte
    // file is reported as not checked, but one of 500 bytes with truncated tables keeps ok, since
    // its checksum was passed before the tables were reached.
    if (state.version == 100)
        checksum = "none (version 100)";
    else if (state.problem == PACKAGE_BAD_CHECKSUM)
        checksum = "does not match";
    else if (state.problem == PACKAGE_BAD_VERSION || (state.problem == PACKAGE_TRUNCATED && FileSize(path.c_str()) < 28))
        checksum = "not checked";
    printf("version: %u\n", state.version);
    printf("tag: 0x%08X\n", state.tag);
    printf("entries: %u\n", state.count);
    printf("header checksum: %s\n", checksum);
    if (!state.usable)
        return ToolFail(args, path + ": " + PackageProblemText(state.problem));
    return 0;
}

} // namespace

extern const ToolCommand kInfoCommand = {
    "info", "PKG", "show a package's version, tag, entry count and checksum state",
    "Prints:\n"
    "  version: 100 or 200\n"
    "  tag: the header's tag in hexadecimal\n"
    "  entries: the entry count\n"
    "  header checksum: ok, does not match, none (version 100), or not checked\n"
    "    (an unsupported version, or a header shorter than 28 bytes)\n"
    "Status 1 (with the problem on stderr) when the package is not usable.\n",
    "", "", 1, 1, RunInfo};
