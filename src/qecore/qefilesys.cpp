#include "qecore/qefilesys.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/file.h"
#include "kit/path.h"
#include "qecore/qeallocator.h"

namespace {

// An open file of QeFileSysDefault. The C library requires a seek between a read
// and a following write on an update stream (and the other way round); the
// handle remembers the last transfer so that it can put one in.
struct QeDefaultFile {
    enum class Last { None, Reading, Writing };
    FILE* file = nullptr;
    Last last = Last::None;
};

QeDefaultFile* AsFile(void* handle)
{
    return static_cast<QeDefaultFile*>(handle);
}

void Switch(QeDefaultFile* f, QeDefaultFile::Last next)
{
    // A seek of 0 from the current position moves nothing but meets the C library's rule. Reading,
    // reading, then writing costs one such seek, before the write.
    if (f->last != QeDefaultFile::Last::None && f->last != next)
        fseek(f->file, 0, SEEK_CUR);
    f->last = next;
}

// The C library mode and the open(2) flags for a flag set; false when the
// flags ask for nothing.
bool ModeFor(uint32_t flags, const char** mode, int* hostFlags)
{
    const bool read = flags & QE_FILE_READ;
    const bool write = flags & QE_FILE_WRITE;
    const bool append = flags & QE_FILE_APPEND;
    const bool binary = (flags & QE_FILE_BINARY) && !(flags & QE_FILE_TEXT);
    if (append) {
        *mode = read ? (binary ? "a+b" : "a+") : (binary ? "ab" : "a");
        *hostFlags = (read ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    } else if (read && write) {
        *mode = binary ? "r+b" : "r+";
        *hostFlags = O_RDWR;
    } else if (write) {
        *mode = binary ? "wb" : "w";
        *hostFlags = O_WRONLY | O_CREAT | O_TRUNC;
    } else if (read) {
        *mode = binary ? "rb" : "r";
        *hostFlags = O_RDONLY;
    } else {
        return false;
    }
    return true;
}

// Regular files only, through the kit's one open: a FIFO or a device is refused
// without blocking (and told once), as the kit's own loaders refuse it.
FILE* OpenHost(const char* path, uint32_t flags)
{
    const char* mode = nullptr;
    int hostFlags = 0;
    if (!path || !*path || !ModeFor(flags, &mode, &hostFlags))
        return nullptr;
    const std::string host = KitHostPath(path);
    if (host.empty())
        return nullptr;
    const int fd = FileOpenRegular(AT_FDCWD, host.c_str(), hostFlags, host.c_str(), nullptr);
    if (fd < 0)
        return nullptr;
    FILE* file = fdopen(fd, mode);
    if (!file)
        close(fd);
    return file;
}

} // namespace

void* QeFileSysDefault::Open(const char* path, uint32_t flags)
{
    FILE* file = OpenHost(path, flags);
    if (!file)
        return nullptr;
    QeDefaultFile* handle = QE_NEW(QeDefaultFile)();
    if (!handle) {
        fclose(file);
        return nullptr;
    }
    handle->file = file;
    return handle;
}

bool QeFileSysDefault::Close(void* handle)
{
    QeDefaultFile* f = AsFile(handle);
    if (!f)
        return false;
    // Closing flushes buffered writes, so a failure here can mean lost data. The stream is gone
    // either way, which is why the handle is deleted regardless of the result.
    const bool closed = fclose(f->file) == 0;
    QeDelete(f);
    return closed;
}

bool QeFileSysDefault::Seek(void* handle, uint32_t position)
{
    QeDefaultFile* f = AsFile(handle);
    if (!f || fseek(f->file, (long)position, SEEK_SET) != 0)
        return false;
    // This seek already satisfies the rule, so the next transfer in either direction needs no
    // extra one.
    f->last = QeDefaultFile::Last::None;
    return true;
}

uint32_t QeFileSysDefault::Tell(void* handle)
{
    QeDefaultFile* f = AsFile(handle);
    if (!f)
        return 0;
    const long position = ftell(f->file);
    if (position < 0)
        return 0;
    return position > (long)UINT32_MAX ? UINT32_MAX : (uint32_t)position;
}

bool QeFileSysDefault::Read(void* handle, void* buffer, uint32_t count)
{
    QeDefaultFile* f = AsFile(handle);
    if (!f || (!buffer && count))
        return false;
    if (count == 0)
        return true;
    Switch(f, QeDefaultFile::Last::Reading);
    // A short read gives false, yet the bytes that did arrive are in the buffer and the position
    // has moved past them.
    return fread(buffer, 1, count, f->file) == count;
}

bool QeFileSysDefault::Write(void* handle, const void* buffer, uint32_t count)
{
    QeDefaultFile* f = AsFile(handle);
    if (!f || (!buffer && count))
        return false;
    if (count == 0)
        return true;
    Switch(f, QeDefaultFile::Last::Writing);
    return fwrite(buffer, 1, count, f->file) == count;
}

uint32_t QeFileSysDefault::FileSize(const char* path)
{
    FILE* file = OpenHost(path, QE_FILE_READ | QE_FILE_BINARY);
    if (!file)
        return 0;
    long size = 0;
    if (fseek(file, 0, SEEK_END) == 0)
        size = ftell(file);
    fclose(file);
    if (size < 0)
        return 0;
    return size > (long)UINT32_MAX ? UINT32_MAX : (uint32_t)size;
}
