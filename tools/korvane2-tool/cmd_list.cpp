// list PKG: one line per entry in index order.
#include <cstdio>

#include "epk/package.h"
#include "tool.h"

namespace {

int RunList(const ToolArgs& args)
{
    KitFile file;
    // On failure ToolOpenPackage has already reported the reason and left nothing open, so no
    // FileClose is needed here.
    if (!ToolOpenPackage(args, args.positional[0], KIT_FILE_READ, &file))
        return 1;
    int result = 0;
    for (uint32_t i = 0; i < file.package.count; ++i) {
        PackageEntryInfo info;
        int status = PackageGetEntry(&file, i, &info);
        // A bad entry ends the listing with break, not return, so that FileClose below still runs.
        // Lines already printed for earlier entries stay, and status 1 tells that the list is
        // incomplete.
        if (status != 0) {
            result = ToolFail(args, args.positional[0] + ": entry " + std::to_string(i) + ": " +
                                        ToolStatusText(status));
            break;
        }
        printf("%s\t%u\t%u\t%u\n", info.name, info.unpackedSize, info.storedSize, unsigned(info.method));
    }
    FileClose(&file);
    return result;
}

} // namespace

extern const ToolCommand kListCommand = {
    "list", "PKG", "list the entries of a package",
    "One line per entry, in index order:\n"
    "  NAME<TAB>UNPACKED_SIZE<TAB>STORED_SIZE<TAB>METHOD\n"
    "METHOD is 0 (stored), 1 (LZW) or 2 (zlib). A package that cannot be used\n"
    "(not recognised, bad checksum, truncated) is reported and gives status 1.\n",
    "", "", 1, 1, RunList};
