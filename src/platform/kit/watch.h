#pragma once
// KitDataWatch: what --watch looks at, the files of the data directory.
//
// A look lists every regular file below the directory with its size, its
// modification time and its inode (a file renamed over another is a change
// too), without following links. Left out are what the game itself writes
// there, the game-files (SAVE/, screenshots/, Options.ini), and the temporary
// files writers leave for a moment (NAME.new-XXXXXXXX). A look takes at most
// kMaxFiles files, kMaxDepth directories deep.
//
// The loop looks every kPollMs of kit time (so a headless run looks at the
// same frames every time) and tells the application once a change has
// settled: a look found the directory changed and the next one found it as
// the one before, so that a package being written in steps is reloaded once,
// whole.
#include <cstdint>
#include <map>
#include <string>

class KitDataWatch {
public:
    static constexpr uint64_t kPollMs = 500;
    static constexpr size_t kMaxFiles = 20000;
    static constexpr int kMaxDepth = 8;

    // Takes the first look at directory (a host path) at kit time nowMs.
    void Start(const std::string& directory, uint64_t nowMs);
    // Looks again once kPollMs have passed since the last look. True, once
    // for each change, when the look after a change finds nothing newer.
    bool Poll(uint64_t nowMs);

    struct Stamp {
        int64_t size = 0;
        int64_t modifiedSeconds = 0;
        int64_t modifiedNanoseconds = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp& other) const
        {
            return size == other.size && modifiedSeconds == other.modifiedSeconds &&
                   modifiedNanoseconds == other.modifiedNanoseconds && inode == other.inode;
        }
    };
    using Files = std::map<std::string, Stamp>;   // relative name -> stamp

    // One look at directory.
    static Files Look(const std::string& directory);

private:
    std::string m_directory;
    Files m_files;              // the last look
    uint64_t m_lastLookMs = 0;
    bool m_changed = false;     // the last look differed from the one before it
};
