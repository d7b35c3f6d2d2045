// Package reading on arbitrary bytes: open, list, load the name table and read
// every entry by index and by name.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "epk/package.h"

namespace {

// Each input overwrites one temporary file, whose path is made on the first call and then reused,
// and is opened from there as a package. Entries are read by index, then by the name found at that
// index.
const std::string& TempPath()
{
    static std::string path = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "k2-fuzz-package-XXXXXX").string();
        // mkstemp fills in the X's in place, so pattern becomes the real file name.
        int fd = mkstemp(&pattern[0]);
        if (fd >= 0)
            close(fd);
        atexit([] { unlink(TempPath().c_str()); });
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = TempPath();
    // Mode "wb" empties the file, so a shorter input keeps no tail of the last one.
    FILE* out = fopen(path.c_str(), "wb");
    if (!out)
        return 0;
    fwrite(data, 1, size, out);
    fclose(out);

    KitFile file;
    if (FileOpen(&file, path.c_str(), KIT_FILE_READ) != 0)
        return 0;
    char* names = PackageLoadNames(&file);
    uint32_t count = file.package.usable ? file.package.count : 0;
    // The count comes from the input, so the cap bounds the work.
    for (uint32_t i = 0; i < count && i < 4096; ++i) {
        PackageEntryInfo info;
        if (PackageGetEntry(&file, i, &info) != 0)
            continue;
        void* bytes = nullptr;
        uint32_t length = 0;
        PackageReadEntryAt(&file, i, &bytes, &length);
        MemFree(bytes);
        PackageReadEntry(&file, &bytes, &length, info.name);
        MemFree(bytes);
    }
    void* bytes = nullptr;
    uint32_t length = 0;
    // Runs even when count is 0, so a lookup by name is still tried.
    PackageReadEntry(&file, &bytes, &length, "missing entry");
    MemFree(bytes);
    FileClose(&file);
    MemFree(names);
    return 0;
}
