#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "epk/package.h"
#include "tool.h"

int ToolFail(const ToolArgs& args, const std::string& message)
{
    fprintf(stderr, "korvane2-tool: %s: %s\n", args.command ? args.command->name : "", message.c_str());
    return 1;
}

bool ToolReadFile(const std::string& path, std::vector<uint8_t>* bytes, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = path + ": cannot open: " + strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || uint64_t(size) > kPackageMaxEntrySize) {
        *error = path + ": too large for a package entry (at most 512 MiB)";
        return false;
    }
    bytes->resize(size_t(size));
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        *error = path + ": read error";
        return false;
    }
    return true;
}

bool ToolOpenPackage(const ToolArgs& args, const std::string& path, int mode, KitFile* file)
{
    if (FileOpen(file, path.c_str(), mode) != 0) {
        ToolFail(args, path + ": cannot open: " + strerror(errno));
        return false;
    }
    if (!file->package.usable) {
        ToolFail(args, path + ": " + PackageProblemText(file->package.problem));
        FileClose(file);
        return false;
    }
    return true;
}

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

std::string ToolBadEntryName(const char* normalised)
{
    if (normalised[0] == 0)
        return "the name is empty";
    if (!strcmp(normalised, ".") || !strcmp(normalised, ".."))
        return std::string("\"") + normalised + "\" is not a file name";
    return "";
}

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
