// cat PKG NAME: an entry's unpacked bytes on stdout.
#include <cstdio>

#include "epk/package.h"
#include "tool.h"

namespace {

// Unpacks one entry whole into memory, closes the package and copies the bytes to stdout. Nothing
// reaches stdout until the read has succeeded, so a missing or damaged entry gives only a message.
int RunCat(const ToolArgs& args)
{
    KitFile file;
    if (!ToolOpenPackage(args, args.positional[0], KIT_FILE_READ, &file))
        return 1;
    const std::string& name = args.positional[1];
    void* data = nullptr;
    uint32_t size = 0;
    int status = PackageReadEntry(&file, &data, &size, name.c_str());
    FileClose(&file);
    if (status == 7)
        return ToolFail(args, args.positional[0] + ": no entry \"" + name + "\"");
    if (status != 0)
        return ToolFail(args, args.positional[0] + ": " + name + ": " + ToolStatusText(status));
    // An empty entry skips fwrite and counts as written.
    bool ok = size == 0 || fwrite(data, 1, size, stdout) == size;
    MemFree(data);
    // The flush comes first in the condition so that it runs even after a short write; a full disk
    // may show only here, once buffered bytes are really written.
    if (fflush(stdout) != 0 || !ok)
        return ToolFail(args, "cannot write the output");
    return 0;
}

} // namespace

extern const ToolCommand kCatCommand = {
    "cat", "PKG NAME", "write an entry's bytes to stdout",
    "NAME is looked up as the game does: only its last path component counts\n"
    "and letter case does not matter. A missing entry gives status 1.\n",
    "", "", 2, 2, RunCat};
