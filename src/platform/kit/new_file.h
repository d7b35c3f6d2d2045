#pragma once
// KitNewFile: a file written in a directory that appears under its name only when
// it is complete. It is made as an anonymous file of the directory (Linux
// O_TMPFILE), so a writer killed at any point leaves nothing behind, and linked
// under its name when committed; where the file system has no anonymous files it
// falls back to a named temporary file beside the final one, deleted on failure.
//
// Committing never opens what the directory already holds under the name: the
// new file is renamed over it, so a hard link, a symbolic link, a FIFO or a
// device of that name is replaced, never written through.
//
// Putting an anonymous file over an existing one takes two steps (linked
// beside it as NAME.new-XXXXXXXX, eight lowercase hexadecimal digits, then
// renamed over it), and the named fallback lives under such a name all along:
// a writer killed in between leaves that name behind. The whole-file writers
// (FileReplace, kit/filereplace.h; package writes, epk/writer.h) remove what
// earlier writers left of their name first (KitRemoveStaleTemporaries).
//
// Every whole-file write of the kit goes through it: package writes
// (epk/writer.h), FileReplace (kit/filereplace.h) and the tool's extract.
#include <sys/types.h>

#include <string>

class KitNewFile {
public:
    KitNewFile() = default;
    KitNewFile(const KitNewFile&) = delete;
    KitNewFile& operator=(const KitNewFile&) = delete;
    ~KitNewFile() { Abandon(); }

    // Starts a new file for name (one path component) in the directory dirFd,
    // which the caller keeps open until Commit or Abandon. When via is not empty
    // the file is put in place through that name of the same directory, which
    // must not exist: Create fails with EEXIST when it does, and Commit when it
    // appears meanwhile. mode is the new file's permissions (the umask applies).
    // False with errno set when the file cannot be created.
    bool Create(int dirFd, const std::string& name, const std::string& via, mode_t mode);

    // The open file, read and write (owned: closed by Commit and Abandon).
    int Fd() const { return fd_; }

    // Closes the file and puts it under its name, replacing what was there
    // (with replace false, only when the name is free: EEXIST otherwise, and
    // whatever has the name stays). False with errno set when it cannot; the
    // new file is then gone.
    bool Commit(bool replace = true);

    // Closes and drops the new file, if any; the name is untouched.
    void Abandon();

private:
    bool LinkAs(const std::string& linkName);

    int fd_ = -1;
    int dirFd_ = -1;
    bool anonymous_ = false;
    std::string name_;
    std::string via_;
    std::string temporary_; // the named temporary file, when not anonymous
};

// The permissions a new file for `name` of the directory dirFd takes: those of
// the regular file it replaces, or the usual ones (0666 less the umask) when
// the name holds no regular file (a link's target does not count).
mode_t KitNewFileMode(int dirFd, const std::string& name);

// Whether entry is a temporary name of the kit's for name (name followed by
// ".new-" and eight lowercase hexadecimal digits); with name empty, for any
// non-empty name.
bool KitIsTemporaryName(const std::string& entry, const std::string& name);

// Removes from the directory dirFd every entry that is a temporary name for
// name (see KitIsTemporaryName; name empty: for any name), what writers killed
// between their two steps leave behind. Directories are left alone. Returns how
// many were removed.
int KitRemoveStaleTemporaries(int dirFd, const std::string& name);
