#pragma once
// QeStreamFile: a stream over a file, reached through a file system
// (qecore/qefilesys.h): the one given at construction, else the core's current one.
#include "qecore/qestream.h"

class QeFileSys;

class QeStreamFile : public QeStream {
public:
    // fs null: the current file system of QeCore when the stream is made.
    explicit QeStreamFile(QeFileSys* fs = nullptr);
    // Closes the file.
    ~QeStreamFile() override;

    // Opens path (a game name) in binary mode: with write, for writing, at the end
    // when append is set, else truncated; without write, an existing file for update
    // (reading and writing). size becomes the file's size (0 when it was truncated).
    // False when the file cannot be opened or no file system is available.
    bool OpenFile(const char* path, bool write, bool append);
    // Closes the file; nothing when it is closed.
    void CloseFile();
    bool IsOpen() const { return handle != nullptr; }

    // size bytes read from the position, as a tracked array (QeDeleteArray); null
    // when size is 0 or fewer bytes can be read.
    uint8_t* ReadAll() override;
    // The file system's operations; false (0 for Tell) on a closed stream.
    bool Read(void* buffer, uint32_t count) override;
    // Writing past the end extends size.
    bool Write(const void* buffer, uint32_t count) override;
    bool Seek(uint32_t position) override;
    uint32_t Tell() override;

private:
    QeFileSys* fileSystem;
    void* handle = nullptr;
};
