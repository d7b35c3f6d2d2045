// add PKG FILE: writes a file as an entry, creating or upgrading the package.
#include <sys/stat.h>

#include <filesystem>

#include "epk/builder.h"
#include "epk/package.h"
#include "tool.h"

namespace {

// Stores a file in a package under a checked name. The method, the name and the file's contents
// are settled before the package is touched, so a failure in them leaves it alone. A missing
// package is then built in one pass with PackageBuilder, while an existing one is opened for
// writing and changed by PackageWriteEntry. Either way a nonzero status is turned into a message
// and becomes a failed exit.
int RunAdd(const ToolArgs& args)
{
    const std::string& packagePath = args.positional[0];
    const std::string& filePath = args.positional[1];
    int method;
    if (!ToolMethod(args, &method))
        return 1;
    // Without --name only the last path component is used, so art/page.png is stored as page.png.
    std::string name = args.Has("--name") ? args.options.at("--name")
                                          : std::filesystem::path(filePath).filename().string();
    // The normalised form serves the name check and the messages; the package functions are given
    // the name as it was typed.
    char normalised[64];
    PackageNormaliseName(name.c_str(), normalised);
    std::string bad = ToolBadEntryName(normalised);
    if (!bad.empty())
        return ToolFail(args, "cannot add \"" + name + "\": " + bad);

    std::vector<uint8_t> data;
    std::string error;
    if (!ToolReadFile(filePath, &data, &error))
        return ToolFail(args, error);
    struct stat st;
    // A failed stat gives time 0 and does not stop the add. Only the low 32 bits of the seconds
    // are kept.
    uint32_t sourceTime = stat(filePath.c_str(), &st) == 0 ? uint32_t(uint64_t(st.st_mtime)) : 0;

    const bool replace = !args.Has("--no-replace");
    if (!FileExists(packagePath.c_str())) {
        // A new package (tag 0) holding just this entry, written in one pass.
        PackageBuilder builder;
        // Each step runs only while status is 0, so the message below reports the first step that
        // failed.
        int status = PackageBuildBegin(&builder, packagePath.c_str(), 0);
        if (status == 0)
            status = PackageBuildAdd(&builder, name.c_str(), data.data(), uint32_t(data.size()), method, sourceTime);
        if (status == 0)
            status = PackageBuildFinish(&builder);
        if (status != 0)
            return ToolFail(args, packagePath + ": cannot create the package: " + ToolStatusText(status));
        return 0;
    }
    KitFile file;
    if (!ToolOpenPackage(args, packagePath, KIT_FILE_READWRITE, &file))
        return 1;
    // Must be read before the write, which may turn a version 100 package into version 200 and so
    // hide that an upgrade was tried.
    bool upgrading = file.package.version == 100;
    int status = PackageWriteEntry(&file, name.c_str(), data.data(), uint32_t(data.size()), replace, method,
                                   sourceTime);
    // Closed before the status is looked at, so the returns below need no close of their own.
    FileClose(&file);
    if (status == 0)
        return 0;
    if (status == 9)
        return ToolFail(args, packagePath + ": an entry \"" + normalised +
                                  "\" exists (--no-replace given); the package is unchanged");
    // Status 1 does not name the cause by itself. Only an upgrade together with an existing
    // temporary file, such as game.epk_tmp for game.epk, gets this message; otherwise the general
    // one at the end is used.
    if (status == 1 && upgrading && FileExists((packagePath + "_tmp").c_str()))
        return ToolFail(args, packagePath + ": cannot upgrade the version 100 package: " + packagePath +
                                  "_tmp exists; the package is unchanged");
    if (status == 8 && upgrading)
        return ToolFail(args, packagePath + ": cannot upgrade the version 100 package: an entry's data lies "
                                            "outside the package (it is damaged); the package is unchanged");
    return ToolFail(args, packagePath + ": cannot write \"" + normalised + "\": " + ToolStatusText(status) +
                              "; the package is unchanged");
}

} // namespace

// RunAdd reads positional[0] and positional[1] without checking, so the least count given here
// must stay at 2.
extern const ToolCommand kAddCommand = {
    "add", "PKG FILE [--name NAME] [--method store|lzw|zlib] [--no-replace]",
    "write a file into a package as an entry",
    "FILE must be a regular file (a directory, device or FIFO is refused).\n"
    "The entry is named NAME, or after FILE's name. An entry of the same name is\n"
    "replaced unless --no-replace is given (then the add fails). The default\n"
    "method is lzw; data that does not shrink by at least 5 bytes is stored.\n"
    "A missing PKG is created; a version 100 package is first rewritten as\n"
    "version 200. On any failure the package is left as it was.\n",
    "--name --method", "--no-replace", 2, 2, RunAdd};
