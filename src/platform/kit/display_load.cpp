// DisplayLoadSurface and friends: pictures from memory and from files onto the
// display, with or without a use's limits. A file is read whole with kit/file.h
// and then loaded from memory.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/databudget.h"
#include "kit/display.h"
#include "kit/file.h"
#include "kit/framestats.h"
#include "kit/image.h"

namespace {

void SetWhy(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
}

// PNG or BMP by the first bytes; a failure says why.
int Decode(const void* data, uint32_t size, KitSurface* surface, uint8_t** alpha, std::string* why)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    int status = 3;
    const char* kind = nullptr;
    if (ImageIsPng(bytes, size)) {
        status = ImageDecodePng(bytes, size, surface, alpha);
        kind = "a damaged PNG picture";
    } else if (ImageIsBmp(bytes, size)) {
        status = ImageDecodeBmp(bytes, size, surface, alpha);
        kind = "a damaged BMP picture, or one of a kind the kit does not read";
    } else {
        SurfaceFree(surface);
    }
    if (status == 2)
        SetWhy(why, "larger than 4096 x 4096 pixels, or out of memory");
    else if (status != 0)
        SetWhy(why, kind ? kind : "not a PNG or BMP picture");
    return status;
}

// Decode into an alpha surface, which then owns (and counts) the alpha plane.
int DecodeAlpha(const void* data, uint32_t size, KitAlphaSurface* surface, std::string* why)
{
    uint8_t* alpha = nullptr;
    const int status = Decode(data, size, &surface->color, &alpha, why);
    AlphaSurfaceAdoptAlpha(surface, alpha);
    return status;
}

// Status 2 and the reason when the picture's header gives a size past limit,
// or one whose pixels (bytesPerPixel each once decoded) would take the data
// memory budget past its bound (kit/databudget.h).
int CheckLimit(const void* data, uint32_t size, const KitPictureLimit& limit, uint32_t bytesPerPixel,
               std::string* why)
{
    int32_t width, height;
    if (!ImageSize(static_cast<const uint8_t*>(data), size, &width, &height))
        return 0; // no size to check: the decoder refuses it
    if (width <= limit.maxWidth && height <= limit.maxHeight &&
        uint64_t(width) * uint64_t(height) <= limit.maxPixels)
        return KitDataMemoryFits(uint64_t(width) * uint64_t(height) * bytesPerPixel, why) ? 0 : 2;
    char text[200];
    if (uint64_t(limit.maxWidth) * uint64_t(limit.maxHeight) > limit.maxPixels)
        snprintf(text, sizeof text, "%d x %d pixels, more than %s may have (at most %d x %d and %u pixels)",
                 int(width), int(height), limit.use, int(limit.maxWidth), int(limit.maxHeight),
                 unsigned(limit.maxPixels));
    else
        snprintf(text, sizeof text, "%d x %d pixels, more than %s may have (at most %d x %d)", int(width),
                 int(height), limit.use, int(limit.maxWidth), int(limit.maxHeight));
    SetWhy(why, text);
    return 2;
}

// Why a whole-file read gave status (FileReadWhole's statuses), of a file that
// exists or not and has length bytes. A file that is not a regular one has
// been told by the open itself.
void ReadWhy(int status, bool exists, uint64_t length, uint32_t maxBytes, std::string* why)
{
    if (status == 2 && length > maxBytes) {
        char text[160];
        snprintf(text, sizeof text, "%llu bytes, more than %s may hold (%u)", static_cast<unsigned long long>(length),
                 kPictureFileLimit.use, unsigned(maxBytes));
        SetWhy(why, text);
    } else if (status == 2) {
        SetWhy(why, "out of memory");
    } else {
        SetWhy(why, exists ? "cannot be read" : "missing");
    }
}

// Loads the picture from bytes read whole by read (a FileReadWhole-like call,
// which says why it fails), within limit when one is given; the surface is
// empty unless it loads.
template <typename Read>
int LoadRead(KitDisplay* display, KitSurface* surface, const KitPictureLimit* limit, std::string* why, Read read)
{
    if (!surface)
        return 4;
    SurfaceFree(surface);
    void* data = nullptr;
    uint32_t size = 0;
    int status = read(&data, &size);
    if (status == 0)
        status = limit ? DisplayLoadSurface(display, surface, data, size, *limit, why)
                       : DisplayLoadSurface(display, surface, data, size);
    MemFree(data);
    return status;
}

// The most a file load takes: a picture of the use's limits, or any the kit decodes.
uint32_t MaxFileBytes(const KitPictureLimit* limit)
{
    return limit ? kPictureFileLimit.maxBytes : KIT_MAX_PICTURE_FILE_BYTES;
}

template <typename Char>
int LoadFile(KitDisplay* display, KitSurface* surface, const Char* path, const KitPictureLimit* limit,
             std::string* why)
{
    return LoadRead(display, surface, limit, why, [path, limit, why](void** data, uint32_t* size) {
        const uint32_t maxBytes = MaxFileBytes(limit);
        const int status = path ? FileReadWhole(path, maxBytes, data, size) : 1;
        if (status == 0)
            KitFrameNoteLoad(KitLoadKind::Picture, path);
        else if (why)
            ReadWhy(status, path && FileExists(path), path ? FileSize(path) : 0, maxBytes, why);
        return status;
    });
}

int LoadFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name,
               const KitPictureLimit* limit, std::string* why)
{
    return LoadRead(display, surface, limit, why, [directory, name, limit, why](void** data, uint32_t* size) {
        const uint32_t maxBytes = MaxFileBytes(limit);
        KitFile file;
        if (!directory || !name || FileOpenIn(&file, directory, name, KIT_FILE_READ) != 0) {
            ReadWhy(1, directory && name && FileExists((std::string(directory) + "/" + name).c_str()), 0, maxBytes,
                    why);
            return 1;
        }
        const int status = FileReadAll(&file, maxBytes, data, size);
        const uint64_t length = FileSize(&file);
        FileClose(&file);
        if (status == 0)
            KitFrameNoteLoad(KitLoadKind::Picture,
                             KitFrameStatsActive() ? (std::string(directory) + "/" + name).c_str() : name);
        else
            ReadWhy(status, true, length, maxBytes, why);
        return status;
    });
}

} // namespace

bool ImageSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height)
{
    if (ImageIsPng(data, size))
        return ImagePngSize(data, size, width, height);
    return ImageIsBmp(data, size) && ImageBmpSize(data, size, width, height);
}

int DisplayLoadSurface(KitDisplay*, KitSurface* surface, const void* data, uint32_t size)
{
    if (!surface)
        return 4;
    return Decode(data, size, surface, nullptr, nullptr);
}

int DisplayLoadAlphaSurface(KitDisplay*, KitAlphaSurface* surface, const void* data, uint32_t size)
{
    if (!surface)
        return 4;
    AlphaSurfaceFree(surface);
    return DecodeAlpha(data, size, surface, nullptr);
}

int DisplayLoadSurface(KitDisplay*, KitSurface* surface, const void* data, uint32_t size,
                       const KitPictureLimit& limit, std::string* why)
{
    if (!surface)
        return 4;
    SurfaceFree(surface);
    const int status = CheckLimit(data, size, limit, sizeof(uint16_t), why);
    return status ? status : Decode(data, size, surface, nullptr, why);
}

int DisplayLoadAlphaSurface(KitDisplay*, KitAlphaSurface* surface, const void* data, uint32_t size,
                            const KitPictureLimit& limit, std::string* why)
{
    if (!surface)
        return 4;
    AlphaSurfaceFree(surface);
    const int status = CheckLimit(data, size, limit, sizeof(uint16_t) + 1, why);
    return status ? status : DecodeAlpha(data, size, surface, why);
}

int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path)
{
    return LoadFile(display, surface, path, nullptr, nullptr);
}

int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path)
{
    return LoadFile(display, surface, path, nullptr, nullptr);
}

int DisplayLoadSurfaceFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name)
{
    return LoadFileIn(display, surface, directory, name, nullptr, nullptr);
}

int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path,
                           const KitPictureLimit& limit, std::string* why)
{
    return LoadFile(display, surface, path, &limit, why);
}

int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path,
                            const KitPictureLimit& limit, std::string* why)
{
    return LoadFile(display, surface, path, &limit, why);
}

int DisplayLoadSurfaceFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name,
                             const KitPictureLimit& limit, std::string* why)
{
    return LoadFileIn(display, surface, directory, name, &limit, why);
}
