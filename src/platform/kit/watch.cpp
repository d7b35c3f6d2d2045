/*
 * Detects changes below a directory by comparing complete listings. Start stores a first listing
 * as the baseline; each Poll that is due takes a new one through Look and LookBelow, compares it
 * with the stored one and keeps it for the next comparison.
 */
#include "kit/watch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "kit/text.h"

namespace {

// What the game writes in the data directory itself, at its top.
bool IsGameFile(const std::string& relative, bool directory)
{
    // Only top-level names are exempt: "Options.ini" is left out, but "maps/Options.ini" is
    // watched.
    if (relative.find('/') != std::string::npos)
        return false;
    if (directory)
        return StrEqual(relative.c_str(), "SAVE", true) || StrEqual(relative.c_str(), "screenshots", true);
    return StrEqual(relative.c_str(), "Options.ini", true);
}

bool IsTemporary(const char* name)
{
    return strstr(name, ".new-") != nullptr;
}

// Takes over dirFd: closedir releases it along with the stream, and close does so when no stream
// could be made.
void LookBelow(int dirFd, const std::string& prefix, int depth, KitDataWatch::Files* files)
{
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return;
    }
    while (dirent* entry = readdir(dir)) {
        if (files->size() >= KitDataWatch::kMaxFiles)
            break;
        const char* name = entry->d_name;
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0 || IsTemporary(name))
            continue;
        // Links are not followed, so a link is neither a directory nor a regular file below and
        // drops out.
        struct stat st;
        if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const std::string relative = prefix + name;
        if (S_ISDIR(st.st_mode)) {
            if (depth >= KitDataWatch::kMaxDepth || IsGameFile(relative, true))
                continue;
            const int child = openat(dirfd(dir), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                LookBelow(child, relative + "/", depth + 1, files);
        } else if (S_ISREG(st.st_mode) && !IsGameFile(relative, false)) {
            KitDataWatch::Stamp stamp;
            stamp.size = int64_t(st.st_size);
            stamp.modifiedSeconds = int64_t(st.st_mtim.tv_sec);
            stamp.modifiedNanoseconds = int64_t(st.st_mtim.tv_nsec);
            stamp.inode = uint64_t(st.st_ino);
            (*files)[relative] = stamp;
        }
    }
    closedir(dir);
}

} // namespace

KitDataWatch::Files KitDataWatch::Look(const std::string& directory)
{
    Files files;
    // A directory that cannot be opened gives an empty listing, which Poll sees as every file
    // having gone.
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        LookBelow(fd, std::string(), 0, &files);
    return files;
}

void KitDataWatch::Start(const std::string& directory, uint64_t nowMs)
{
    m_directory = directory;
    m_files = Look(directory);
    m_lastLookMs = nowMs;
    m_changed = false;
}

bool KitDataWatch::Poll(uint64_t nowMs)
{
    if (m_directory.empty() || nowMs - m_lastLookMs < kPollMs)
        return false;
    m_lastLookMs = nowMs;
    Files files = Look(m_directory);
    const bool differs = files != m_files;
    m_files.swap(files);
    // With a change seen at 500 ms and none at 1000, the first look returns false, the second true
    // and later ones false. Each further difference postpones the report.
    if (differs) {
        m_changed = true;
        return false;
    }
    const bool settled = m_changed;
    m_changed = false;
    return settled;
}
