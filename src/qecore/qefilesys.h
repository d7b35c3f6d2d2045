#pragma once
// File systems: the way file streams (qecore/qestreamfile.h) reach files.
//
// QeFileSys is the interface; QeCore holds the current one. QeFileSysDefault,
// created with the core, works on the C library's buffered files, opened at the
// host path that the kit translates from the game's name (kit/path.h).
//
// Handles are opaque: each file system gives out its own, null meaning failure.
// Positions and sizes are absolute byte counts from the start of the file.
#include <cstdint>

// Open flags, a bit set.
enum : uint32_t {
    QE_FILE_READ = 0x01,
    QE_FILE_WRITE = 0x02,
    QE_FILE_APPEND = 0x04,
    QE_FILE_BINARY = 0x08,
    QE_FILE_TEXT = 0x10,
};

class QeFileSys {
public:
    // Opens path with QE_FILE_* flags; null on failure.
    virtual void* Open(const char* path, uint32_t flags) = 0;
    // Closes and forgets the handle; true when the close succeeded. Null gives false.
    virtual bool Close(void* handle) = 0;
    // Moves to position from the start.
    virtual bool Seek(void* handle, uint32_t position) = 0;
    virtual uint32_t Tell(void* handle) = 0;
    // True only when all count bytes were read (written).
    virtual bool Read(void* handle, void* buffer, uint32_t count) = 0;
    virtual bool Write(void* handle, const void* buffer, uint32_t count) = 0;
    // Size of the file at path in bytes; 0 when it cannot be opened.
    virtual uint32_t FileSize(const char* path) = 0;
    virtual ~QeFileSys() = default;
};

// The C library's buffered files. Flags map onto open modes:
//   read alone            an existing file, for reading            "r"
//   read and write        an existing file, for update              "r+"
//   write alone           created, or truncated when it exists      "w"
//   append (with write)   kept, written at its end; created if missing "a" ("a+" with read)
// 0x10 selects text mode and 8 binary mode (the same on this host); with neither
// the C library's default applies. Flags without read, write or append, and
// directories, fail to open.
class QeFileSysDefault : public QeFileSys {
public:
    void* Open(const char* path, uint32_t flags) override;
    bool Close(void* handle) override;
    bool Seek(void* handle, uint32_t position) override;
    uint32_t Tell(void* handle) override;
    bool Read(void* handle, void* buffer, uint32_t count) override;
    bool Write(void* handle, const void* buffer, uint32_t count) override;
    // Opens path for reading, seeks to the end and takes the position; files
    // larger than 4 GiB report UINT32_MAX.
    uint32_t FileSize(const char* path) override;
};
