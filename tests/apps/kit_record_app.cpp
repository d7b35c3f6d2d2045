// A small kit application for the recording test under a real X server: it
// paints the pen's trail, the time and the keys held into its picture, quits on
// Escape, plays a short saw tone at every pen press, and at the end writes its
// last picture (PNG) and a log of every callback with the frame and the kit
// clock to the files named by K2_RECORD_APP_SHOT and K2_RECORD_APP_LOG. A window
// run and the headless replay of its recording must write the same two files,
// and the same --audio-out file.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/main.h"
#include "kit/screenshot.h"
#include "sound/sample.h"
#include "sound/sound.h"
#include "support/wav.h"

namespace {

class RecordApp : public KitApplication {
public:
    explicit RecordApp(KitLaunchConfig& launch) : KitApplication(launch) {}

    int OnConfigure(KitConfig& config) override
    {
        config.fastClockKey = 'V';
        config.slowClockKey = 'C';
        return 0;
    }
    int OnDisplayReady(intptr_t, KitDisplay* display) override
    {
        m_display = display;
        SurfaceFillRect(&display->backBuffer, nullptr, 0x00402010);
        // 0.2 s of a 441 Hz saw: long enough to overlap the next press.
        std::vector<int16_t> saw(8820);
        for (size_t i = 0; i < saw.size(); ++i)
            saw[i] = int16_t(int32_t(i % 100) * 200 - 10000);
        const std::string tone = wav::Pcm16(saw);
        if (SoundOpen(44100, 16, false, 1, 8) != 0 || SampleLoadMemory(&m_tone, tone.data(), tone.size()) != 0)
            fprintf(stderr, "kit_record_app: no sound\n");
        return 0;
    }
    int OnFrame(KitDisplay* display, uint32_t elapsedMs) override
    {
        ++m_frame;
        m_time += elapsedMs;
        Add("frame " + std::to_string(m_frame) + " elapsed " + std::to_string(elapsedMs));
        KitSurface& back = display->backBuffer;
        // A clock bar along the top; the pen paints while it is down.
        int32_t bar = int32_t((m_time / 16u) % uint32_t(back.width));
        back.pixels[bar] = uint16_t(0xF800 ^ m_frame);
        if (m_penDown)
            SurfaceDrawEllipse(&back, m_penX - 2, m_penY - 2, 2, 2, 0x0000FFFF & (m_time * 2654435761u));
        return 0;
    }
    int OnQuit() override
    {
        SampleFree(&m_tone);
        SoundClose();
        if (const char* shot = getenv("K2_RECORD_APP_SHOT"))
            if (m_display && SurfaceSavePng(&m_display->backBuffer, shot) != 0)
                fprintf(stderr, "kit_record_app: cannot write %s\n", shot);
        if (const char* name = getenv("K2_RECORD_APP_LOG")) {
            if (FILE* file = fopen(name, "w")) {
                fputs(m_log.c_str(), file);
                fclose(file);
            }
        }
        return 0;
    }
    int OnKeyDown(uint32_t key, const KitKeyMap&) override
    {
        Add("key-down " + std::string(KitKeyName(key)));
        if (key == KIT_KEY_ESCAPE)
            AppQuit();
        return 0;
    }
    int OnKeyUp(uint32_t key, const KitKeyMap&) override { return Add("key-up " + std::string(KitKeyName(key))); }
    int OnPenDown(int32_t x, int32_t y) override
    {
        SamplePlay(&m_tone);
        return Pen("pen-down", x, y, true);
    }
    int OnPenMove(int32_t x, int32_t y) override { return Pen("pen-move", x, y, true); }
    int OnPenUp(int32_t x, int32_t y) override { return Pen("pen-up", x, y, false); }
    int OnPenDoubleClick(int32_t x, int32_t y) override { return Pen("pen-double", x, y, m_penDown); }
    int OnSuspend() override { return Add("suspend"); }
    int OnResume() override { return Add("resume"); }

private:
    int Add(const std::string& line)
    {
        m_log += line + " at " + std::to_string(KitClockCount()) + "\n";
        return 0;
    }
    int Pen(const char* what, int32_t x, int32_t y, bool down)
    {
        m_penX = x;
        m_penY = y;
        m_penDown = down;
        return Add(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y));
    }

    KitDisplay* m_display = nullptr;
    KitSample m_tone;
    std::string m_log;
    uint32_t m_frame = 0;
    uint32_t m_time = 0;
    int32_t m_penX = 0;
    int32_t m_penY = 0;
    bool m_penDown = false;
};

KitApplication* CreateRecordApp(KitLaunchConfig& launch)
{
    launch.title = "kit record test";
    RecordApp* app = new RecordApp(launch);
    app->AppRun();
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    return KitMain(argc, argv, CreateRecordApp);
}
