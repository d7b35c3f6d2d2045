#pragma once
// KitDisplay: the display and its RGB565 back buffer, and loading pictures onto it.
#include <cstdint>
#include <string>

#include "kit/datalimits.h"
#include "kit/surface.h"

struct KitMesh;
struct KitDriver;

struct KitDisplay {
    KitSurface backBuffer;           // screen-sized, RGB565, owned by the display
    int32_t rotation = 1;            // 1 or 3: the two landscape orientations
    KitDriver* driver = nullptr;     // where DisplayPresent sends the picture; not owned
};

// An owned width x height surface. Status 0, 2, 4.
int DisplayCreateSurface(KitDisplay* display, KitSurface* surface, int32_t width, int32_t height);

// Decodes PNG or BMP bytes into the surface (which is freed first). Loading from a
// file is loading from memory after reading the file whole (FileReadWhole, at
// most KIT_MAX_PICTURE_FILE_BYTES; a special file is refused, kit/file.h).
// Status 0; 1 file cannot be opened; 2 picture larger than 4096 x 4096, file
// larger than KIT_MAX_PICTURE_FILE_BYTES, or out of memory; 3 corrupt or
// unrecognised data. On failure the surface is empty. The display may be null.
int DisplayLoadSurface(KitDisplay* display, KitSurface* surface, const void* data, uint32_t size);
int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path);
int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path);
// The picture file `name` below `directory`, nothing below directory followed
// (FileOpenIn, kit/file.h): the game's own files (saved games' pictures).
int DisplayLoadSurfaceFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name);

// The largest picture file the file loaders read: a 4096 x 4096 picture as a
// 32-bit BMP with its headers, and room for a PNG that compresses badly.
constexpr uint32_t KIT_MAX_PICTURE_FILE_BYTES = 72u << 20;

// Colour and per-pixel alpha from a PNG (alpha channel or transparency) or a 32-bit BMP;
// pictures without alpha are opaque. Same statuses.
int DisplayLoadAlphaSurface(KitDisplay* display, KitAlphaSurface* surface, const void* data, uint32_t size);

// The same for one use of a game's pictures (kit/datalimits.h): a picture
// wider, taller or of more pixels than the limit allows, or whose decoded
// pixels would take the data memory budget past its bound (kit/databudget.h;
// the surface's old picture is freed first), is refused with status 2 before
// it is decoded. On failure, when why is not null, it receives a short
// reason for a message ("not a PNG or BMP picture", "1200 x 900 pixels, more
// than a bag picture may have (at most 512 x 512)", ...). A file larger than
// kPictureFileLimit is refused (status 2) before it is read; a file that does
// not exist gives status 1 and the reason "missing".
int DisplayLoadSurface(KitDisplay* display, KitSurface* surface, const void* data, uint32_t size,
                       const KitPictureLimit& limit, std::string* why);
int DisplayLoadAlphaSurface(KitDisplay* display, KitAlphaSurface* surface, const void* data, uint32_t size,
                            const KitPictureLimit& limit, std::string* why);
int DisplayLoadSurfaceFile(KitDisplay* display, KitSurface* surface, const wchar_t* path,
                           const KitPictureLimit& limit, std::string* why);
int DisplayLoadSurfaceFileA(KitDisplay* display, KitSurface* surface, const char* path,
                            const KitPictureLimit& limit, std::string* why);
int DisplayLoadSurfaceFileIn(KitDisplay* display, KitSurface* surface, const char* directory, const char* name,
                             const KitPictureLimit& limit, std::string* why);

// Allocates a mesh of the given vertex and face counts. Status 0, 2, 4.
int DisplayCreateMesh(KitDisplay* display, KitMesh* mesh, int32_t vertexCount, int32_t faceCount);

// Shows the back buffer now (start-up and scene loads present before the frame ends).
int DisplayPresent(KitDisplay* display);
