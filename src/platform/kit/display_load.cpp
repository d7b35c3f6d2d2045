// DisplayLoadSurface and friends: pictures from memory and from files onto the
// display. A file is read whole with kit/file.h and then loaded from memory.
#include <cstdlib>
#include <string>

#include "kit/display.h"
#include "kit/file.h"
#include "kit/framestats.h"
#include "kit/image.h"

// PNG or BMP by the first bytes.
static int Decode(const void* data, uint32_t size, KitSurface* surface, uint8_t** alpha)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (ImageIsPng(bytes, size))
        return ImageDecodePng(bytes, size, surface, alpha);
    if (ImageIsBmp(bytes, size))
        return ImageDecodeBmp(bytes, size, surface, alpha);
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
    AlphaSurfaceFree(surface);
    return Decode(data, size, &surface->color, &surface->alpha);
}

// Loads the picture from bytes read whole by read (a FileReadWhole-like call);
// the surface is empty unless it loads.
template <typename Read>
static int LoadRead(KitDisplay* display, KitSurface* surface, Read read)
{
    if (!surface)
        return 4;
    SurfaceFree(surface);
    void* data = nullptr;
    uint32_t size = 0;
    int status = read(&data, &size);
    if (status == 0)
        status = DisplayLoadSurface(display, surface, data, size);
    MemFree(data);
    return status;
}

template <typename Char>
static int LoadFile(KitDisplay* display, KitSurface* surface, const Char* path)
{
    return LoadRead(display, surface, [path](void** data, uint32_t* size) {
        const int status = path ? FileReadWhole(path, KIT_MAX_PICTURE_FILE_BYTES, data, size) : 1;
        if (status == 0)
            KitFrameNoteLoad(KitLoadKind::Picture, path);
        return status;
    });
}

int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path)
{
    return LoadFile(display, surface, path);
}

int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path)
{
    return LoadFile(display, surface, path);
}

int DisplayLoadSurfaceFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name)
{
    return LoadRead(display, surface, [directory, name](void** data, uint32_t* size) {
        KitFile file;
        if (!directory || !name || FileOpenIn(&file, directory, name, KIT_FILE_READ) != 0)
            return 1;
        const int status = FileReadAll(&file, KIT_MAX_PICTURE_FILE_BYTES, data, size);
        FileClose(&file);
        if (status == 0 && KitFrameStatsActive())
            KitFrameNoteLoad(KitLoadKind::Picture, (std::string(directory) + "/" + name).c_str());
        return status;
    });
}
