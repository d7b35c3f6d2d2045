// extract PKG DIR: every entry to a file in DIR, and nowhere else.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "epk/package.h"
#include "kit/new_file.h"
#include "kit/text.h"
#include "tool.h"

namespace {

// Writes bytes as a new file name inside the directory dirFd. The file is made
// new and put under the name only when complete, replacing what was there: an
// existing file, hard link, symbolic link or FIFO of that name is never opened,
// so the bytes cannot land outside DIR and nothing blocks.
bool WriteInside(int dirFd, const char* name, const void* data, uint32_t size, std::string* error)
{
    KitNewFile out;
    if (!out.Create(dirFd, name, std::string(), 0666)) {
        *error = strerror(errno);
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    uint32_t left = size;
    while (left > 0) {
        ssize_t n = write(out.Fd(), p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? strerror(errno) : "nothing written";
            return false;
        }
        p += n;
        left -= uint32_t(n);
    }
    if (!out.Commit()) {
        *error = strerror(errno);
        return false;
    }
    return true;
}

int RunExtract(const ToolArgs& args)
{
    const std::string& packagePath = args.positional[0];
    const std::string& dir = args.positional[1];
    KitFile file;
    if (!ToolOpenPackage(args, packagePath, KIT_FILE_READ, &file))
        return 1;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        FileClose(&file);
        return ToolFail(args, dir + ": cannot create the directory: " + ec.message());
    }
    int dirFd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        FileClose(&file);
        return ToolFail(args, dir + ": cannot open the directory: " + strerror(errno));
    }
    int result = 0;
    std::unordered_set<std::string> done; // folded names written so far
    for (uint32_t i = 0; i < file.package.count; ++i) {
        PackageEntryInfo info;
        int status = PackageGetEntry(&file, i, &info);
        if (status != 0) {
            result = ToolFail(args, "entry " + std::to_string(i) + ": " + ToolStatusText(status));
            continue;
        }
        // Normalised names hold no '/' or '\'; what is left to refuse is below.
        std::string bad = ToolBadEntryName(info.name);
        if (!bad.empty()) {
            result = ToolFail(args, "entry " + std::to_string(i) + " refused: " + bad);
            continue;
        }
        if (done.count(StrLower(info.name))) {
            result = ToolFail(args, std::string("entry ") + std::to_string(i) + " \"" + info.name +
                                        "\" skipped: an earlier entry has the same name, so the game never reads it");
            continue;
        }
        void* data = nullptr;
        uint32_t size = 0;
        status = PackageReadEntryAt(&file, i, &data, &size);
        std::string error;
        if (status != 0)
            result = ToolFail(args, std::string(info.name) + ": " + ToolStatusText(status));
        else if (!WriteInside(dirFd, info.name, data, size, &error))
            result = ToolFail(args, dir + "/" + info.name + ": " + error);
        else
            done.insert(StrLower(info.name));
        MemFree(data);
    }
    close(dirFd);
    FileClose(&file);
    return result;
}

} // namespace

extern const ToolCommand kExtractCommand = {
    "extract", "PKG DIR", "write every entry to a file in DIR",
    "DIR is created when missing; existing files of the same names are\n"
    "replaced. Entries named \"\", \".\" or \"..\" and entries whose name repeats an\n"
    "earlier one are refused with a message (status 1, the others are still\n"
    "written). Nothing is written outside DIR: each file is written new and then\n"
    "put in place, so a symbolic link, hard link or special file in DIR under an\n"
    "entry's name is replaced, never written through.\n",
    "", "", 2, 2, RunExtract};
