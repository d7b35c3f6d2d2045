#pragma once
// Kit applications for the kit's tests, and reading back the PNGs they write.
//
// LogApp logs, as lines of text, the events the kit delivers: "pen-down X Y",
// "pen-move X Y", "pen-up X Y", "pen-double X Y", "key-down NAME",
// "key-up NAME", "suspend", "resume".
//
// WindowApp runs a script of its own: at frame n it calls steps[n - 1] (which
// may push SDL events for the next frame) and quits after the last one. Every
// frame it paints row 0 of the back buffer (a pattern that changes every frame,
// or the frame's entry of `shades`) and presents it at once. A console command
// is logged as "console COMMAND" and prints "done".
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/display.h"
#include "kit/keys.h"
#include "support/files.h"

// The RGB565 pixels of a PNG the kit wrote, row after row (empty when it does not load).
inline std::vector<uint16_t> PngPixels(const std::string& path)
{
    std::vector<uint16_t> pixels;
    const std::string bytes = ReadWholeFile(path);
    KitSurface surface;
    if (DisplayLoadSurface(nullptr, &surface, bytes.data(), uint32_t(bytes.size())) == 0)
        pixels.assign(surface.pixels, surface.pixels + size_t(surface.pitch) * size_t(surface.height));
    SurfaceFree(&surface);
    return pixels;
}

class LogApp : public KitApplication {
public:
    explicit LogApp(KitLaunchConfig& launch) : KitApplication(launch) {}

    std::vector<std::string> log;
    std::function<void()> onSuspend;     // called after "suspend" is logged

    int OnSuspend() override
    {
        Add("suspend");
        if (onSuspend)
            onSuspend();
        return 0;
    }
    int OnResume() override { return Add("resume"); }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override { return Add("key-down " + Name(key)); }
    int OnKeyUp(uint32_t key, const KitKeyMap&) override { return Add("key-up " + Name(key)); }
    int OnPenDown(int32_t x, int32_t y) override { return Add("pen-down " + At(x, y)); }
    int OnPenMove(int32_t x, int32_t y) override { return Add("pen-move " + At(x, y)); }
    int OnPenUp(int32_t x, int32_t y) override { return Add("pen-up " + At(x, y)); }
    int OnPenDoubleClick(int32_t x, int32_t y) override { return Add("pen-double " + At(x, y)); }

protected:
    int Add(const std::string& line)
    {
        log.push_back(line);
        return 0;
    }
    static std::string Name(uint32_t key)
    {
        const char* name = KitKeyName(key);
        return name ? name : "?";
    }
    static std::string At(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
};

class WindowApp : public LogApp {
public:
    explicit WindowApp(KitLaunchConfig& launch) : LogApp(launch) {}

    std::vector<std::function<void()>> steps;
    int presentStatus = -1;
    void* window = nullptr;              // the window handle, once a message brought it
    int32_t rotation = 1;
    std::vector<uint16_t> shades;

    int OnConfigure(KitConfig& config) override
    {
        config.fastClockKey = 'V';
        config.slowClockKey = 'C';
        config.rotation = rotation;
        return 0;
    }
    int OnFrame(KitDisplay* display, uint32_t) override
    {
        for (int32_t i = 0; i < display->backBuffer.width; ++i)
            display->backBuffer.pixels[i] =
                shades.empty() ? uint16_t(m_frame * 997 + i) : shades[std::min(m_frame, shades.size() - 1)];
        presentStatus = DisplayPresent(display);
        if (m_frame < steps.size())
            steps[m_frame]();
        else
            AppQuit();
        ++m_frame;
        return 0;
    }
    intptr_t OnWindowMessage(void* handle, uint32_t, uintptr_t, intptr_t) override
    {
        window = handle;
        return 0;
    }
    int OnConsoleCommand(const std::string& command, std::string* output) override
    {
        *output = "done\n";
        return Add("console " + command);
    }

private:
    size_t m_frame = 0;
};
