// DisplayLoadSurface and friends: pictures from memory and from files onto the
// display. A file is read whole with kit/file.h and then loaded from memory.
#include <cstdlib>

#include "kit/display.h"
#include "kit/file.h"
#include "kit/image.h"

// PNG or BMP by the first bytes.
static int Decode(const void* data, uint32_t size, KitSurface* surface, uint8_t** alpha)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (ImageIsPng(bytes, size))
        return ImageDecodePng(bytes, size, surface, alpha);
    if (ImageIsBmp(bytes, size))
        return ImageDecodeBmp(bytes, size, surface, alpha);
    // Neither format matched: the surface is emptied here, as the callers promise on failure, and
    // *alpha is left as it was.
    SurfaceFree(surface);
    return 3;
}

int DisplayLoadSurface(KitDisplay*, KitSurface* surface, const void* data, uint32_t size)
{
    if (!surface)
        return 4;
    return Decode(data, size, surface, nullptr);
}

int DisplayLoadAlphaSurface(KitDisplay*, KitAlphaSurface* surface, const void* data, uint32_t size)
{
    if (!surface)
        return 4;
    // Releases the old alpha together with the colour, since for unrecognised data Decode empties
    // only the colour surface.
    AlphaSurfaceFree(surface);
    return Decode(data, size, &surface->color, &surface->alpha);
}

// The whole file in a MemAlloc block. Status 0, 1 cannot open or read, 2.
template <typename Char>
static int ReadWhole(const Char* path, uint8_t** data, uint32_t* size)
{
    *data = nullptr;
    *size = 0;
    KitFile file;
    if (!path || FileOpen(&file, path, KIT_FILE_READ) != 0)
        return 1;
    uint64_t length = FileSize(&file);
    int status = 0;
    // Sizes are passed on as 32 bits, so a longer file is refused before anything is allocated.
    if (length > 0xFFFFFFFFu) {
        status = 2;
    } else {
        *data = static_cast<uint8_t*>(MemAlloc(length ? size_t(length) : 1));
        // An empty file still asks for one byte, so null can only mean out of memory. It then
        // passes with size 0 and is left to the decoder.
        if (!*data)
            status = 2;
        else if (FileRead(&file, *data, uint32_t(length)) != length)
            status = 1;
    }
    FileClose(&file);
    if (status != 0) {
        // *data is null here when the file was too long or the allocation failed, so MemFree has
        // to accept null.
        MemFree(*data);
        *data = nullptr;
        return status;
    }
    *size = uint32_t(length);
    return 0;
}

template <typename Char>
static int LoadFile(KitDisplay* display, KitSurface* surface, const Char* path)
{
    if (!surface)
        return 4;
    // Done before the file is opened, so the surface is also empty when reading fails.
    SurfaceFree(surface);
    uint8_t* data;
    uint32_t size;
    int status = ReadWhole(path, &data, &size);
    if (status == 0)
        status = DisplayLoadSurface(display, surface, data, size);
    // The file's bytes are needed only while decoding; after a failed read this is null.
    MemFree(data);
    return status;
}

int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path)
{
    return LoadFile(display, surface, path);
}

int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path)
{
    return LoadFile(display, surface, path);
}
