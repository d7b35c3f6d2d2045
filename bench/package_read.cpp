// Reading every entry of a 300-entry package through its name table, beside
// reading the same bytes from 300 loose files with the C library (open, size,
// read into a new block, close). Entries are stored raw so both read the same
// bytes; the package is opened once, as the game mounts its packages once.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "epk/builder.h"
#include "epk/package.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    std::string dir;
    std::string package;
    std::vector<std::string> names;
    std::vector<std::string> loose;
    uint64_t bytes = 0;

    Fixture()
    {
        std::string pattern = (fs::temp_directory_path() / "k2-bench-package-XXXXXX").string();
        dir = mkdtemp(&pattern[0]);
        package = dir + "/Graphics.epk";
        PackageBuilder builder;
        PackageBuildBegin(&builder, package.c_str(), 0);
        uint32_t state = 1;
        for (int i = 0; i < 300; ++i) {
            char name[64];
            snprintf(name, sizeof name, i % 3 == 0 ? "back_%05d.png" : i % 3 == 1 ? "spt_item_%03d.png" : "%5d.ini", i);
            // 1 KiB to 40 KiB, like pictures and descriptions of a game.
            std::vector<uint8_t> data(1024 + (i * 7919) % (39 * 1024));
            for (auto& b : data)
                b = uint8_t((state = state * 1664525u + 1013904223u) >> 24);
            PackageBuildAdd(&builder, name, data.data(), uint32_t(data.size()), PACKAGE_STORE, 0);
            std::string path = dir + "/" + name;
            FILE* f = fopen(path.c_str(), "wb");
            fwrite(data.data(), 1, data.size(), f);
            fclose(f);
            names.push_back(name);
            loose.push_back(path);
            bytes += data.size();
        }
        PackageBuildFinish(&builder);
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void PackageWithNameTable(benchmark::State& state)
{
    Fixture& f = Data();
    KitFile file;
    FileOpen(&file, f.package.c_str(), KIT_FILE_READ);
    char* table = PackageLoadNames(&file);
    for (auto _ : state) {
        for (const std::string& name : f.names) {
            void* data = nullptr;
            uint32_t size = 0;
            if (PackageReadEntry(&file, &data, &size, name.c_str()) != 0)
                state.SkipWithError("entry not read");
            benchmark::DoNotOptimize(data);
            MemFree(data);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
    FileClose(&file);
    MemFree(table);
}

void LooseFiles(benchmark::State& state)
{
    Fixture& f = Data();
    for (auto _ : state) {
        for (const std::string& path : f.loose) {
            FILE* file = fopen(path.c_str(), "rb");
            if (!file) {
                state.SkipWithError("file not opened");
                break;
            }
            fseek(file, 0, SEEK_END);
            long size = ftell(file);
            fseek(file, 0, SEEK_SET);
            void* data = malloc(size_t(size));
            size_t n = fread(data, 1, size_t(size), file);
            benchmark::DoNotOptimize(n);
            benchmark::DoNotOptimize(data);
            free(data);
            fclose(file);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes));
}

} // namespace

BENCHMARK(PackageWithNameTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(LooseFiles)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
