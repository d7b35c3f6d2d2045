#include "kit/drivers/sdl/sdl_quiet.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>

namespace {

// ALSA's handler type: file, line, function, error number, printf format.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaErrorHandler);
// Wayland's: printf format and its arguments.
using WaylandLogHandler = void (*)(const char*, va_list);
using WaylandSetHandler = void (*)(WaylandLogHandler);

extern "C" void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}
extern "C" void DropWaylandLog(const char*, va_list) {}
void DropSdlLog(void*, int, SDL_LogPriority, const char*) {}

// The library's handler setter, the library staying loaded for the process.
void* Setter(const char* library, const char* symbol)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, symbol) : nullptr;
}

} // namespace

void KitQuietSdlLibraries()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    SDL_LogSetOutputFunction(DropSdlLog, nullptr);
    if (auto set = reinterpret_cast<AlsaSetHandler>(Setter("libasound.so.2", "snd_lib_error_set_handler")))
        set(DropAlsaError);
    if (auto set = reinterpret_cast<WaylandSetHandler>(Setter("libwayland-client.so.0", "wl_log_set_handler_client")))
        set(DropWaylandLog);
}
