// The SDL2 window driver: the screen picture in a desktop window.
//
// The picture is scaled by the largest integer factor that fits the window,
// nearest-neighbour, centred and letterboxed in black when the window or the
// full screen is larger (F11 or Alt+Enter toggles the full screen; leaving it
// gives the window back its own size). The window's size and full screen are
// kept between runs (window_settings.h): the window opens as the last one
// closed, at the largest factor that fits the desktop the first time; --scale N
// opens an N-times window instead and --fullscreen the full screen. The icon is
// the game's (window_icon.h).
//
// Input: the left mouse button and touch are the pen; a press outside the
// picture is dropped together with its moves and release, and a press that
// leaves the picture is clamped to its edge. Game controllers (SDL's
// game-controller layer, plugged in at any time: sdl_controllers.h) give the
// kit's buttons and stick, which move the kit's pointer (kit/pointer.h). Keys
// go to the kit's loop, which keeps F2 and F12 for itself (kit/app.h); F11 and
// Alt+Enter stay here. Losing focus or minimising suspends the loop, regaining
// it resumes (when the configuration asks for it); a pen or controller button
// held then is released first. The frame-rate lock is held on the system's
// monotonic clock, unscaled, so the clock keys change the game's time and not
// the frame rate. While the console (F3, kit/console.h) is open SDL's text
// input runs and what is typed goes to it.
//
// The window shows a new picture only when it differs from the one shown (the
// game's drawing, the pointer, the author's view) or the window needs it drawn
// again (exposed, resized, full screen toggled); otherwise the frame costs no
// upload and no present, and the loop sleeps to the next frame. While the
// author's view is on, its frame-time graph (frame_graph.h) is drawn over what
// the window shows, and only there.
//
// With --record FILE the window writes what the player does as a headless script
// (script_writer.h) and runs as a headless run does, so that the script replays
// headless to the same frames: the kit clock is virtual and moves by exactly
// --frame-ms per frame period (scaled while a clock key is held, suspended
// periods too), the sound is mixed as far as that clock went (sdl_audio.cpp),
// frames are paced at that period of real time, and a double
// click is delivered as the plain press the script can say. The loop hands
// over every event as it delivers it (KitDriver::Record), written on the frame
// it is delivered before: pen presses, moves and releases, every key the loop
// sees (the clock keys V and C, F2 and F12 among them: they change the clock,
// the picture and what is written), the controller's buttons and stick,
// suspend and resume; and of the console (F3), the keys that change it, the
// text it took (`text`) and the commands it ran (`console`), so that a replay
// runs them on the same frames and shows the console as it was.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/console.h"
#include "kit/driver.h"
#include "kit/drivers/frame_graph.h"
#include "kit/drivers/headless/script_writer.h"
#include "kit/drivers/sdl/sdl_controllers.h"
#include "kit/drivers/sdl/sdl_keys.h"
#include "kit/drivers/sdl/sdl_quiet.h"
#include "kit/drivers/viewport.h"
#include "kit/drivers/window_icon.h"
#include "kit/drivers/window_settings.h"
#include "sound/device.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

void CopyPicture(const KitSurface& from, KitSurface* to)
{
    for (int32_t y = 0; y < from.height; ++y)
        memcpy(to->pixels + size_t(y) * size_t(to->pitch), from.pixels + size_t(y) * size_t(from.pitch),
               size_t(from.width) * sizeof(uint16_t));
}

bool SamePicture(const KitSurface& a, const KitSurface& b)
{
    for (int32_t y = 0; y < a.height; ++y)
        if (memcmp(a.pixels + size_t(y) * size_t(a.pitch), b.pixels + size_t(y) * size_t(b.pitch),
                   size_t(a.width) * sizeof(uint16_t)) != 0)
            return false;
    return true;
}

class WindowDriver : public KitDriver {
public:
    ~WindowDriver() override
    {
        std::string ignored;
        Shutdown(&ignored);
    }

    int Open(const KitConfig& config, const KitLaunchConfig& launch, std::string* error) override
    {
        m_width = config.width;
        m_height = config.height;
        m_rotation = config.rotation;
        m_frameRateLock = config.frameRateLock;
        m_recording = !launch.options.record.empty();
        m_frames = KitFrameClock(launch.options.frameMs);
        if (m_recording && !m_recorder.Open(launch.options.record, int32_t(m_frames.FrameMicros() / 1000u), error))
            return 1;

        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        KitQuietSdlLibraries();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = std::string("cannot start the video output: ") + SDL_GetError();
            return 1;
        }
        m_videoStarted = true;
        // Without a display SDL falls back to a video driver that shows nothing;
        // a window nobody sees is refused unless that driver was asked for
        // (SDL_VIDEODRIVER, as the tests do).
        const char* videoDriver = SDL_GetCurrentVideoDriver();
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        if (videoDriver && (strcmp(videoDriver, "offscreen") == 0 || strcmp(videoDriver, "dummy") == 0) &&
            !(asked && asked[0])) {
            *error = "there is no display to open the window on";
            Shutdown(error);
            return 1;
        }

        ChooseWindow(config, launch.options);
        const char* title = launch.title.empty() ? "Korvane 2" : launch.title.c_str();
        Uint32 flags = SDL_WINDOW_RESIZABLE | (m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, m_ownWidth, m_ownHeight,
                                    flags);
        if (!m_window) {
            *error = std::string("cannot open the window: ") + SDL_GetError();
            Shutdown(error);
            return 1;
        }
        SDL_SetWindowMinimumSize(m_window, m_width, m_height);
        SetIcon(launch);
        m_renderer = SDL_CreateRenderer(m_window, -1, 0);
        if (!m_renderer)
            m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (m_renderer)
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                          m_width, m_height);
        if (!m_renderer || !m_texture || SurfaceCreate(&m_lastFrame, m_width, m_height) != 0 ||
            SurfaceCreate(&m_incoming, m_width, m_height) != 0 || SurfaceCreate(&m_shown, m_width, m_height) != 0) {
            *error = std::string("cannot draw in the window: ") + SDL_GetError();
            Shutdown(error);
            return 1;
        }
        m_controllers.Start();
        // A real clock that runs already keeps counting: timers the program
        // started before the loop must not see it go back. A recording starts
        // the virtual clock afresh, as the headless driver does.
        if (m_recording)
            KitClockStart(KitClockSource::Virtual);
        else if (KitClockGetSource() != KitClockSource::Real)
            KitClockStart(KitClockSource::Real);
        SDL_StopTextInput();   // on while the console is open only
        m_nextFrame = SteadyClock::now();
        m_opened = true;
        return 0;
    }

    bool Present(const KitSurface& picture) override
    {
        if (!m_texture || !picture.pixels || picture.width != m_width || picture.height != m_height)
            return false;
        CopyPicture(picture, &m_incoming);
        KitDrawPointer(&m_incoming);
        bool changed = !m_everShown || !SamePicture(m_incoming, m_lastFrame);
        if (changed)
            std::swap(m_incoming, m_lastFrame);
        bool graph = KitOverlayEnabled();
        if (!changed && !graph && !m_graphShown)
            return true;        // the window shows this picture already
        const KitSurface* shown = &m_lastFrame;
        if (graph) {
            CopyPicture(m_lastFrame, &m_shown);
            KitDrawFrameGraph(&m_shown);
            shown = &m_shown;
        }
        m_graphShown = graph;
        m_everShown = true;
        if (SDL_UpdateTexture(m_texture, nullptr, shown->pixels, shown->pitch * int(sizeof(uint16_t))) != 0)
            return false;
        return Redraw();
    }

    const KitSurface& LastFrame() const override { return m_lastFrame; }

    // The events of this period are delivered before its frame.
    void PollEvents(KitEventQueue& queue) override
    {
        FollowConsole();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Handle(event, queue, false);
        m_controllers.Flush(queue);
    }

    // Called during a frame: what it keeps is delivered before the next one.
    void DiscardInput(KitEventQueue& queue) override
    {
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Handle(event, queue, true);
        m_controllers.Flush(queue);
        m_penActive = false;
        m_penFromTouch = false;
    }

    void WaitFrame(uint32_t clockRate) override
    {
        if (m_recording) {
            AdvanceRecordedPeriod(clockRate);
            Pace(std::chrono::microseconds(m_frames.FrameMicros()));
        } else if (m_frameRateLock != 0) {
            Pace(std::chrono::nanoseconds(1000000000LL / m_frameRateLock));
        }
    }

    void WaitSuspended(uint32_t clockRate) override
    {
        if (m_recording) {
            AdvanceRecordedPeriod(clockRate);
            SDL_WaitEventTimeout(nullptr, int(m_frames.FrameMicros() / 1000u));
        } else {
            SDL_WaitEventTimeout(nullptr, 100);
        }
        m_nextFrame = SteadyClock::now();
    }

    void* WindowHandle() override { return m_window; }

    // Writes an event the loop delivers now, before the frame of this period
    // (events that arrived during a frame are delivered before the next). The
    // loop delivers nothing after a quit, so nothing after it is written.
    void Record(const KitEvent& event) override
    {
        if (!m_recorder.IsOpen() || m_quitFrame != 0)
            return;
        const int64_t frame = m_periods;
        switch (event.type) {
        case KIT_MSG_PEN_DOWN: m_recorder.Down(frame, event.x, event.y); break;
        case KIT_MSG_PEN_MOVE: m_recorder.Move(frame, event.x, event.y); break;
        case KIT_MSG_PEN_UP: m_recorder.Up(frame, event.x, event.y); break;
        case KIT_MSG_KEY_DOWN: m_recorder.Key(frame, event.key, true); break;
        case KIT_MSG_KEY_UP: m_recorder.Key(frame, event.key, false); break;
        case KIT_MSG_BUTTON_DOWN: m_recorder.Button(frame, event.key, true); break;
        case KIT_MSG_BUTTON_UP: m_recorder.Button(frame, event.key, false); break;
        case KIT_MSG_STICK: m_recorder.Stick(frame, event.x, event.y); break;
        case KIT_MSG_SUSPEND: m_recorder.Suspend(frame); break;
        case KIT_MSG_RESUME: m_recorder.Resume(frame); break;
        case KIT_MSG_TEXT: m_recorder.Text(frame, event.text); break;
        case KIT_MSG_CONSOLE: m_recorder.Console(frame, event.text); break;
        case KIT_MSG_QUIT: m_quitFrame = frame; break;
        default: break;
        }
    }

    int Shutdown(std::string* error) override
    {
        int status = 0;
        if (m_opened && m_recorder.IsOpen()) {
            // A window closed during period n ran n - 1 frames.
            int64_t frames = m_quitFrame > 0 ? m_quitFrame - 1 : m_periods;
            if (!m_recorder.Finish(frames, error))
                status = 1;
        }
        // A recording's --audio-out file ends with the recorded time, as the
        // headless replay's ends with its run.
        std::string audioError;
        if (m_opened && m_recording && !KitHeadlessAudioFinish(&audioError) && status == 0) {
            *error = audioError;
            status = 1;
        }
        if (m_opened)
            KeepSettings();
        m_opened = false;
        m_controllers.Stop();
        SurfaceFree(&m_lastFrame);
        SurfaceFree(&m_incoming);
        SurfaceFree(&m_shown);
        if (m_texture)
            SDL_DestroyTexture(m_texture);
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        if (m_videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
                SDL_Quit();
            m_videoStarted = false;
        }
        return status;
    }

private:
    // The window's own size and full screen at the start: the command line,
    // else what the last window kept, else the largest whole scale that fits
    // the desktop; never larger than the desktop.
    void ChooseWindow(const KitConfig& config, const KitOptions& options)
    {
        m_settingsPath = KitWindowSettingsPath();
        m_keptSettings = KitReadWindowSettings(m_settingsPath, m_width, m_height);
        SDL_Rect desktop = {0, 0, 0, 0};
        bool haveDesktop = SDL_GetDisplayUsableBounds(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0;
        int32_t fit = haveDesktop ? KitFitScale(desktop.w, desktop.h, m_width, m_height) : 1;
        int32_t scale = fit;
        m_ownWidth = m_ownHeight = 0;
        if (options.scale > 0)
            scale = options.scale;
        else if (!config.allowPixelDoubling)
            scale = 1;
        else if (m_keptSettings.width > 0 && m_keptSettings.height > 0) {
            m_ownWidth = m_keptSettings.width;
            m_ownHeight = m_keptSettings.height;
        } else if (m_keptSettings.scale > 0)
            scale = m_keptSettings.scale;
        if (m_ownWidth == 0) {
            m_ownWidth = m_width * scale;
            m_ownHeight = m_height * scale;
        }
        // A kept window larger than this desktop (another monitor) fits it again;
        // an asked-for scale is taken as asked.
        if (options.scale == 0 && haveDesktop && (m_ownWidth > desktop.w || m_ownHeight > desktop.h)) {
            m_ownWidth = m_width * fit;
            m_ownHeight = m_height * fit;
        }
        // --scale asks for a window of that size; --fullscreen for the full screen.
        m_fullscreen = options.fullscreen || (m_keptSettings.fullscreen && options.scale == 0);
    }

    // What the next run starts from: written when it differs from what was read.
    void KeepSettings()
    {
        KitWindowSettings now;
        now.width = m_ownWidth;
        now.height = m_ownHeight;
        now.scale = KitFitScale(m_ownWidth, m_ownHeight, m_width, m_height);
        now.fullscreen = m_fullscreen;
        if (now == m_keptSettings || m_settingsPath.empty())
            return;
        std::string error;
        if (!KitWriteWindowSettings(m_settingsPath, now, &error))
            fprintf(stderr, "korvane2: %s\n", error.c_str());
    }

    void SetIcon(const KitLaunchConfig& launch)
    {
        KitIcon icon;
        if (!KitChooseIcon(launch, &icon))
            return;
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                  icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface)
            return;
        SDL_SetWindowIcon(m_window, surface);
        SDL_FreeSurface(surface);
    }

    // Text input runs while the console is open.
    void FollowConsole()
    {
        const bool open = KitTheConsole().IsOpen();
        if (open == m_textInput)
            return;
        m_textInput = open;
        if (open)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    // Holds the frame rate on the system's monotonic clock.
    template <typename Duration>
    void Pace(Duration period)
    {
        auto now = SteadyClock::now();
        m_nextFrame += period;
        if (m_nextFrame < now - period)
            m_nextFrame = now;     // far behind (a long load): start again from now
        else if (m_nextFrame > now)
            std::this_thread::sleep_until(m_nextFrame);
    }

    // One frame period of the recording's virtual time, as the headless driver
    // takes it, and the sound mixed as far as it took the clock.
    void AdvanceRecordedPeriod(uint32_t clockRate)
    {
        ++m_periods;
        m_frames.Advance(clockRate);
        KitRecordingAudioPump();
    }


    // Shows the uploaded picture again, where the window now puts it.
    bool Redraw()
    {
        int outputWidth = 0, outputHeight = 0;
        if (SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight) != 0)
            return false;
        KitViewport viewport = KitComputeViewport(outputWidth, outputHeight, m_width, m_height);
        SDL_Rect target = {viewport.offsetX, viewport.offsetY, viewport.width, viewport.height};
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        bool drawn = SDL_RenderCopy(m_renderer, m_texture, nullptr, &target) == 0;
        SDL_RenderPresent(m_renderer);
        return drawn;
    }

    // Window position -> pen position; false when it lies outside the picture.
    bool PenAt(int32_t windowX, int32_t windowY, int32_t* x, int32_t* y) const
    {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        KitViewport viewport = KitComputeViewport(windowWidth, windowHeight, m_width, m_height);
        return KitWindowToPen(viewport, m_rotation, m_width, m_height, windowX, windowY, x, y);
    }

    void PenPress(KitEventQueue& queue, int32_t windowX, int32_t windowY, bool doubleClick)
    {
        int32_t x = 0, y = 0;
        if (m_penActive || !PenAt(windowX, windowY, &x, &y))
            return;
        m_penActive = true;
        m_penX = x;
        m_penY = y;
        queue.Push(doubleClick && !m_recording ? KIT_MSG_PEN_DOUBLECLICK : KIT_MSG_PEN_DOWN, x, y);
    }

    void PenMotion(KitEventQueue& queue, uint32_t type, int32_t windowX, int32_t windowY)
    {
        if (!m_penActive)
            return;
        PenAt(windowX, windowY, &m_penX, &m_penY);
        if (type == KIT_MSG_PEN_UP) {
            m_penActive = false;
            m_penFromTouch = false;
        }
        queue.Push(type, m_penX, m_penY);
    }

    // Deactivation lifts a pen that is down and releases the controllers'
    // buttons (their releases may never reach the window) before the loop is
    // suspended.
    void SetActive(KitEventQueue& queue)
    {
        bool active = m_focused && !m_minimized;
        if (active == m_active)
            return;
        m_active = active;
        if (!active && m_penActive) {
            m_penActive = false;
            m_penFromTouch = false;
            queue.Push(KIT_MSG_PEN_UP, m_penX, m_penY);
        }
        if (!active)
            m_controllers.ReleaseAll(queue);
        queue.Push(active ? KIT_MSG_RESUME : KIT_MSG_SUSPEND);
    }

    void ToggleFullscreen()
    {
        m_fullscreen = !m_fullscreen;
        SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        if (!m_fullscreen)
            SDL_SetWindowSize(m_window, m_ownWidth, m_ownHeight);
        Redraw();
    }

    // The window's own size follows the player's resizing, not the full
    // screen's or a maximised window's.
    void SizeChanged(int32_t width, int32_t height)
    {
        Uint32 flags = SDL_GetWindowFlags(m_window);
        if (!m_fullscreen && !(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) && width >= m_width &&
            height >= m_height) {
            m_ownWidth = width;
            m_ownHeight = height;
        }
        Redraw();
    }

    void HandleKey(const SDL_KeyboardEvent& key, KitEventQueue& queue, bool discard)
    {
        bool down = key.type == SDL_KEYDOWN;
        SDL_Keycode sym = key.keysym.sym;
        bool alt = (key.keysym.mod & KMOD_ALT) != 0;
        bool fullscreenKey = sym == SDLK_F11 || (alt && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER));
        if (fullscreenKey) {
            if (down && !key.repeat && !discard)
                ToggleFullscreen();
            if (sym == SDLK_F11 || !m_held[KIT_KEY_RETURN])
                return;   // a Return held before Alt still gets its release
        }
        uint32_t code = KitKeyFromSdl(sym);
        if (code == KIT_KEY_NONE || code >= sizeof(m_held))
            return;
        if (down) {
            if (key.repeat || m_held[code] || discard)
                return;
            m_held[code] = true;
            queue.Push(KIT_MSG_KEY_DOWN, 0, 0, code);
        } else if (m_held[code]) {
            // Releases of delivered presses always go through, so no key stays held.
            m_held[code] = false;
            queue.Push(KIT_MSG_KEY_UP, 0, 0, code);
        }
    }

    void Handle(const SDL_Event& event, KitEventQueue& queue, bool discardInput)
    {
        if (m_controllers.Handle(event, queue, discardInput))
            return;
        switch (event.type) {
        case SDL_QUIT:
            queue.Push(KIT_MSG_QUIT);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST: m_focused = false; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: m_focused = true; break;
            case SDL_WINDOWEVENT_MINIMIZED: m_minimized = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SHOWN: m_minimized = false; break;
            case SDL_WINDOWEVENT_EXPOSED: Redraw(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: SizeChanged(event.window.data1, event.window.data2); break;
            default: break;
            }
            SetActive(queue);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, queue, discardInput);
            break;
        case SDL_TEXTINPUT:
            if (!discardInput)
                queue.PushText(KIT_MSG_TEXT, event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (!discardInput && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID)
                PenPress(queue, event.button.x, event.button.y, event.button.clicks == 2);
            break;
        case SDL_MOUSEMOTION:
            if (!discardInput && event.motion.which != SDL_TOUCH_MOUSEID && !m_penFromTouch)
                PenMotion(queue, KIT_MSG_PEN_MOVE, event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (!discardInput && event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !m_penFromTouch)
                PenMotion(queue, KIT_MSG_PEN_UP, event.button.x, event.button.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            if (!discardInput)
                HandleFinger(event.tfinger, queue);
            break;
        default:
            break;
        }
    }

    void HandleFinger(const SDL_TouchFingerEvent& finger, KitEventQueue& queue)
    {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
        int32_t windowX = int32_t(finger.x * float(windowWidth));
        int32_t windowY = int32_t(finger.y * float(windowHeight));
        if (finger.type == SDL_FINGERDOWN) {
            if (m_penActive)
                return;           // one pen: other fingers are ignored
            PenPress(queue, windowX, windowY, false);
            if (m_penActive) {
                m_penFromTouch = true;
                m_finger = finger.fingerId;
            }
            return;
        }
        if (!m_penActive || !m_penFromTouch || finger.fingerId != m_finger)
            return;
        PenMotion(queue, finger.type == SDL_FINGERUP ? KIT_MSG_PEN_UP : KIT_MSG_PEN_MOVE, windowX, windowY);
    }

    int32_t m_width = 320;
    int32_t m_height = 240;
    int32_t m_rotation = 1;
    int32_t m_ownWidth = 320;        // the window's own size (when not full screen)
    int32_t m_ownHeight = 240;
    uint32_t m_frameRateLock = 60;
    bool m_fullscreen = false;
    bool m_videoStarted = false;
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    KitSurface m_lastFrame;          // the last presented frame, pointer drawn (F12, replays)
    KitSurface m_incoming;           // the frame being presented, compared with the last
    KitSurface m_shown;              // the last frame with the frame-time graph over it
    bool m_everShown = false;        // a picture has been uploaded
    bool m_graphShown = false;       // the window shows the graph now
    SteadyClock::time_point m_nextFrame;

    std::string m_settingsPath;      // window.ini; empty: none
    KitWindowSettings m_keptSettings;   // as read at the start

    KitSdlControllers m_controllers;
    bool m_focused = true;
    bool m_minimized = false;
    bool m_active = true;
    bool m_penActive = false;        // a press inside the picture is in progress
    bool m_penFromTouch = false;
    SDL_FingerID m_finger = 0;
    int32_t m_penX = 0;              // the pen's last screen position
    int32_t m_penY = 0;
    bool m_held[128] = {};           // key presses delivered and not yet released
    bool m_textInput = false;        // SDL's text input is on (the console is open)

    bool m_opened = false;           // Open succeeded: a recording is finished at Shutdown
    bool m_recording = false;        // --record: virtual clock, fixed frame time
    KitScriptWriter m_recorder;
    KitFrameClock m_frames;          // --frame-ms
    int64_t m_periods = 0;           // frame periods begun while recording (suspended ones too)
    int64_t m_quitFrame = 0;         // the period a quit arrived in; 0: none
};

} // namespace

KitDriver* KitCreateWindowDriver()
{
    return new WindowDriver();
}
