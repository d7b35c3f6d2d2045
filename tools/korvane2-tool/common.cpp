/*
 * Helpers the commands share: reporting errors, reading host files, opening packages, and turning
 * option text and status codes into values and messages. Failures go to stderr through ToolFail,
 * except in ToolReadFile, which hands its message back, and ToolBadEntryName, which returns it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "epk/package.h"
#include "kit/path.h"
#include "tool.h"

// Returns 1 so that a command can report and exit in one statement; a usage error returns 2
// instead.
int ToolFail(const ToolArgs& args, const std::string& message)
{
    fprintf(stderr, "korvane2-tool: %s: %s\n", args.command ? args.command->name : "", message.c_str());
    return 1;
}

int ToolUsageError(const ToolCommand& command, const std::string& message)
{
    fprintf(stderr, "korvane2-tool: %s: %s\nusage: korvane2-tool %s %s\n", command.name, message.c_str(), command.name,
            command.synopsis);
    return 2;
}

// On failure the contents of bytes are not to be used: a read that breaks off leaves the buffer at
// full size but only partly filled.
bool ToolReadFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error)
{
    // The kit's one open: without blocking, so that a FIFO cannot hold the tool,
    // and checked on the open file, so that what is read is what was checked.
    const char* refusal = nullptr;
    int fd = FileOpenRegular(AT_FDCWD, path.c_str(), O_RDONLY, nullptr, &refusal);
    if (fd < 0) {
        *error = path + (refusal ? std::string(": ") + refusal : ": cannot open: " + std::string(strerror(errno)));
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *error = path + ": cannot open: " + strerror(errno);
        close(fd);
        return false;
    }
    // Checked before the resize, so an oversized file never causes a huge allocation; a file of
    // exactly the limit passes.
    if (uint64_t(st.st_size) > kPackageMaxEntrySize) {
        *error = path + ": too large for a package entry (at most 512 MiB)";
        close(fd);
        return false;
    }
    bytes->resize(size_t(st.st_size));
    size_t done = 0;
    // read may return fewer bytes than asked, so the loop continues from done. Bytes appended
    // after the fstat are not read.
    while (done < bytes->size()) {
        ssize_t n = read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before the size fstat gave, and errno says nothing then.
        if (n <= 0) {
            *error = path + ": read error" + (n < 0 ? std::string(": ") + strerror(errno) : std::string(": the file shrank"));
            close(fd);
            return false;
        }
        done += size_t(n);
    }
    close(fd);
    return true;
}

// On true the caller owns the open file and must close it; on false nothing is left to close.
bool ToolOpenPackage(const ToolArgs& args, const std::string& path, int mode, KitFile* file)
{
    if (FileOpen(file, path.c_str(), mode) != 0) {
        ToolFail(args, path + (file->refusal ? std::string(": ") + file->refusal
                                             : ": cannot open: " + std::string(strerror(errno))));
        return false;
    }
    if (!file->package.usable) {
        ToolFail(args, path + ": " + PackageProblemText(file->package.problem));
        FileClose(file);
        return false;
    }
    return true;
}

// Without the option the method is lzw. Names match in lower case only, and an unknown one leaves
// method unset.
bool ToolMethod(const ToolArgs& args, int* method)
{
    auto it = args.options.find("--method");
    std::string name = it == args.options.end() ? "lzw" : it->second;
    if (name == "store")
        *method = PACKAGE_STORE;
    else if (name == "lzw")
        *method = PACKAGE_LZW;
    else if (name == "zlib")
        *method = PACKAGE_ZLIB;
    else {
        ToolFail(args, "unknown method \"" + name + "\" (store, lzw or zlib)");
        return false;
    }
    return true;
}

// An empty result means the name is acceptable. Expects a name already normalised, and does not
// look for separators.
std::string ToolBadEntryName(const char* normalised)
{
    if (normalised[0] == 0)
        return "the name is empty";
    if (!strcmp(normalised, ".") || !strcmp(normalised, ".."))
        return std::string("\"") + normalised + "\" is not a file name";
    return "";
}

std::wstring ToolWiden(const std::string& text)
{
    return KitWiden(text.c_str());
}

// Codes without a case, such as 3 and 6, give "unknown status".
const char* ToolStatusText(int status)
{
    switch (status) {
    case 0: return "success";
    case 1: return "file error";
    case 2: return "out of memory or entry too large";
    case 4: return "bad arguments";
    case 5: return "not a usable package";
    case 7: return "no such entry";
    case 8: return "entry data cannot be decoded";
    case 9: return "an entry of that name exists";
    }
    return "unknown status";
}
