#pragma once
// A fresh directory under the system's temporary directory for one test,
// removed with everything in it when the object goes. The kit's application
// directory is cleared on both ends so that tests do not see each other's.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/path.h"

class TempDir {
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/k2kit.XXXXXX";
        if (char* made = mkdtemp(&pattern[0]))
            path_ = made;
        KitSetAppDirectory(nullptr);
    }
    ~TempDir()
    {
        KitSetAppDirectory(nullptr);
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory's host path, without a trailing '/'.
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

    // Writes a file below the directory (parents are created).
    void Write(const std::string& relative, const std::string& bytes) const
    {
        std::filesystem::path p(path_ + "/" + relative);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void MakeDir(const std::string& relative) const
    {
        std::filesystem::create_directories(path_ + "/" + relative);
    }
    // The whole content of a file below the directory ("" when missing).
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(path_ + "/" + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string path_;
};
