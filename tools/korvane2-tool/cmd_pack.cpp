// pack DIR PKG: a new package from the files below DIR.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "epk/builder.h"
#include "epk/package.h"
#include "kit/text.h"
#include "tool.h"

namespace fs = std::filesystem;

namespace {

// One file to pack. The relative path serves for sorting and messages, path for reading, and name
// is what the package stores.
struct Source {
    std::string relative; // for messages and order
    std::string path;
    char name[64];        // normalised
};

// Gathers and sorts the files, checks every entry name, and only then starts the builder. A bad or
// repeated name is thus reported before any package writing begins.
int RunPack(const ToolArgs& args)
{
    const std::string& dir = args.positional[0];
    const std::string& packagePath = args.positional[1];
    int method;
    if (!ToolMethod(args, &method))
        return 1;
    std::error_code ec;
    if (!fs::is_directory(dir, ec))
        return ToolFail(args, dir + ": not a directory");

    std::vector<Source> sources;
    fs::recursive_directory_iterator it(dir, ec), end;
    if (ec)
        return ToolFail(args, dir + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec)
            return ToolFail(args, dir + ": " + ec.message());
        if (!it->is_regular_file(ec))
            continue;
        // Compares the files themselves, not the spelling of their paths, so PKG is recognised
        // through a link or a relative path too. If PKG does not exist yet, the result is false
        // and the file is packed.
        if (fs::equivalent(it->path(), packagePath, ec))
            continue; // the package being replaced is not packed into itself
        Source s;
        s.path = it->path().string();
        s.relative = it->path().lexically_relative(dir).generic_string();
        // Only the last part of the path becomes the entry name. The directories are lost, so
        // "a/x.wav" and "b/x.wav" collide and are refused below.
        PackageNormaliseName(it->path().filename().string().c_str(), s.name);
        sources.push_back(s);
    }
    // Directory iteration has no defined order. Sorting by relative path gives the same entry
    // order for the same tree on every run.
    std::sort(sources.begin(), sources.end(),
              [](const Source& a, const Source& b) { return a.relative < b.relative; });
    for (size_t i = 0; i < sources.size(); ++i) {
        std::string bad = ToolBadEntryName(sources[i].name);
        if (!bad.empty())
            return ToolFail(args, sources[i].relative + ": " + bad);
        // Looks only at earlier files, so each pair is compared once and the message names them in
        // sorted order.
        for (size_t j = 0; j < i; ++j)
            if (StrEqual(sources[j].name, sources[i].name, true))
                return ToolFail(args, sources[j].relative + " and " + sources[i].relative +
                                          " have the same entry name \"" + sources[i].name + "\"");
    }

    PackageBuilder builder;
    if (PackageBuildBegin(&builder, packagePath.c_str(), 0) != 0)
        return ToolFail(args, packagePath + ": cannot create the package");
    for (const Source& s : sources) {
        std::vector<uint8_t> data;
        std::string error;
        // Each file is held in memory whole. ToolReadFile refuses anything above the package's
        // entry limit, so the size fits the uint32_t cast below.
        if (!ToolReadFile(s.path, &data, &error))
            return ToolFail(args, error);
        struct stat st;
        // If stat fails, the time is stored as 0 and the file is still packed, because its data
        // has already been read.
        uint32_t sourceTime = stat(s.path.c_str(), &st) == 0 ? uint32_t(uint64_t(st.st_mtime)) : 0;
        int status = PackageBuildAdd(&builder, s.name, data.data(), uint32_t(data.size()), method, sourceTime);
        if (status != 0)
            return ToolFail(args, packagePath + ": cannot write " + s.relative + ": " + ToolStatusText(status));
    }
    // Comes after the last entry, and its result must be checked: the package is complete only
    // when this succeeds.
    if (PackageBuildFinish(&builder) != 0)
        return ToolFail(args, packagePath + ": cannot write the package");
    return 0;
}

} // namespace

extern const ToolCommand kPackCommand = {
    "pack", "DIR PKG [--method store|lzw|zlib]", "make a new package from the files below DIR",
    "Every regular file below DIR (recursively) becomes an entry named after its\n"
    "file name, in the order of the files' paths. Two files whose entry names are\n"
    "the same (letter case aside) are an error naming both. PKG is replaced only\n"
    "once the new package is complete. The default method is lzw.\n",
    "--method", "", 2, 2, RunPack};
