#pragma once
// PackageBuilder: writes a whole new version 200 package in one pass, entry after
// entry, for tools that pack many files (PackageWriteEntry rewrites the package
// for every entry). The package appears at its path only when PackageBuildFinish
// succeeds, replacing any file of that name at once; until then, and after any
// failure, the path is untouched.
#include <cstdint>
#include <memory>
#include <vector>

namespace epk {
class PackageOutput;
}

struct PackageBuilder {
    std::unique_ptr<epk::PackageOutput> out;
    std::vector<uint32_t> offsets;
    uint32_t tag = 0;
    PackageBuilder();
    ~PackageBuilder(); // abandons an unfinished package
};

// Starts a package for path (a game path, as FileOpen takes). Status 0, 1 when the
// new file cannot be created.
int PackageBuildBegin(PackageBuilder* builder, const char* path, uint32_t tag);

// Appends an entry as PackageWriteEntry would (same methods, sizes and times);
// names are not checked for duplicates. Status 0, 1 write error, 2 out of memory,
// 4 bad arguments.
int PackageBuildAdd(PackageBuilder* builder, const char* name, const void* data, uint32_t size,
                    int method, uint32_t sourceTime);

// Writes the offset table and the header and puts the package at its path.
// Status 0 or 1; the builder is finished either way.
int PackageBuildFinish(PackageBuilder* builder);

// Drops an unfinished package; its path is untouched.
void PackageBuildAbandon(PackageBuilder* builder);
