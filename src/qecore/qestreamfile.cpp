/*
 * Passes the stream operations on to a file system through an opaque handle, which is null while
 * no file is open. OpenFile sets size, and Write raises it as the file grows, because the readers
 * in the base class rely on it to find the end.
 */
#include "qecore/qestreamfile.h"

#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "qecore/qefilesys.h"

QeStreamFile::QeStreamFile(QeFileSys* fs) : fileSystem(fs)
{
    // Looked up once, here. The file system must outlive the stream, whose destructor may still
    // close a file through it.
    if (!fileSystem && QeCore::Instance())
        fileSystem = QeCore::Instance()->FileSystem();
}

QeStreamFile::~QeStreamFile()
{
    CloseFile();
}

bool QeStreamFile::OpenFile(const char* path, bool write, bool append)
{
    // Reopening drops the previous handle first, even if the new open then fails.
    CloseFile();
    if (!fileSystem)
        return false;
    size = fileSystem->FileSize(path);
    uint32_t flags = QE_FILE_BINARY;
    if (write)
        flags |= QE_FILE_WRITE | (append ? (uint32_t)QE_FILE_APPEND : 0u);
    else
        flags |= QE_FILE_READ | QE_FILE_WRITE;
    handle = fileSystem->Open(path, flags);
    if (!handle) {
        size = 0;
        return false;
    }
    if (write && !append)
        size = 0; // opening for writing alone truncated the file
    return true;
}

void QeStreamFile::CloseFile()
{
    if (!handle)
        return;
    fileSystem->Close(handle);
    handle = nullptr;
}

uint8_t* QeStreamFile::ReadAll()
{
    if (!handle || size == 0)
        return nullptr;
    uint8_t* bytes = QeNewArray<uint8_t>(size);
    if (!bytes)
        return nullptr;
    if (!fileSystem->Read(handle, bytes, size)) {
        QeDeleteArray(bytes);
        return nullptr;
    }
    return bytes;
}

bool QeStreamFile::Read(void* buffer, uint32_t count)
{
    return handle && fileSystem->Read(handle, buffer, count);
}

bool QeStreamFile::Write(const void* buffer, uint32_t count)
{
    if (!handle || !fileSystem->Write(handle, buffer, count))
        return false;
    // With size 100, writing 20 bytes at 90 ends at 110 and raises size; writing them at 10 ends
    // at 30 and leaves it.
    const uint32_t end = fileSystem->Tell(handle);
    if (end > size)
        size = end;
    return true;
}

bool QeStreamFile::Seek(uint32_t position)
{
    return handle && fileSystem->Seek(handle, position);
}

uint32_t QeStreamFile::Tell()
{
    return handle ? fileSystem->Tell(handle) : 0;
}
