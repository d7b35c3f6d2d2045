// Runs the MPEG player over arbitrary stream bytes, as a video scene plays a
// stream file: decode until the stream ends, copying each picture centred into
// a 320 x 240 screen. The player must end every stream by itself (a picture
// needs at least its four-byte start code, so there are never more decodes than
// bytes), never read or write outside its buffers and never copy outside the
// screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "fuzz_check.h"
#include "game/scene/mpegplayer.h"
#include "kit/surface.h"

namespace {

// The stream file, written afresh for every input (the player reads files only).
const std::string& StreamPath()
{
    static std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/k2mpegfuzz.XXXXXX";
        int fd = mkstemp(&pattern[0]);
        if (fd < 0)
            abort();
        close(fd);
        return pattern;
    }();
    return path;
}

void RemoveStream()
{
    std::remove(StreamPath().c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    if (size > (1u << 20))
        return 0;
    static bool registered = (atexit(RemoveStream), true);
    (void)registered;
    FILE* out = std::fopen(StreamPath().c_str(), "wb");
    if (!out)
        abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        abort();
    std::fclose(out);

    static KitSurface screen;
    if (!screen.pixels && SurfaceCreate(&screen, 320, 240) != 0)
        abort();
    MpegPlayer player;
    std::wstring path(StreamPath().begin(), StreamPath().end());
    if (!player.Open(path.c_str()))
        abort();
    size_t decodes = 0;
    while (player.playing) {
        if (++decodes > size + 64)
            abort();   // a stream that does not end
        player.DecodeFrame();
        if (player.HasPicture()) {
            if (player.PictureWidth() <= 0 || player.PictureHeight() <= 0 ||
                player.PictureWidth() > int32_t(kMpegMaxSide) || player.PictureHeight() > int32_t(kMpegMaxSide))
                abort();
            player.CopyPicture(&screen, 0, (240 - player.PictureHeight()) / 2);
        }
    }
    return 0;
}
