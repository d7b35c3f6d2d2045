// Fuzz target of the PNG decoder: colour and alpha loads, then a blit, an alpha
// blit and a roto-zoom of whatever decoded (see picture_target.h).
#include "picture_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzPicture(data, size, ImageDecodePng);
}
