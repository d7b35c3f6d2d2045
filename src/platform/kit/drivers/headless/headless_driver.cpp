// The headless driver: no window, a virtual clock, input from a script.
//
// Every frame the virtual clock moves by exactly --frame-ms (scaled while a
// clock key is held), so the same script gives the same frames, pixel for
// pixel. Each call of PollEvents is one frame period: it runs the script up to
// the next command that takes a frame (wait, tap) and queues the events met on
// the way. The run ends normally at the end of the script, at `quit`, or after
// --frames periods; without a script --frames defaults to 1. Expectation,
// console and text lines are queued as events (KIT_MSG_EXPECT,
// KIT_MSG_CONSOLE, KIT_MSG_TEXT), so the loop runs them in order with the
// input around them; an expectation the run
// never reaches (it ended first) is reported at the end and makes the status
// 3. After each frame
// period the sound kit's virtual device mixes as far as the clock went, and at
// the end of the run it completes the --audio-out file (headless_audio.cpp).
#include <cstdio>
#include <cstring>
#include <vector>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "kit/drivers/headless/script.h"
#include "kit/screenshot.h"
#include "sound/device.h"

namespace {

class HeadlessDriver : public KitDriver {
public:
    ~HeadlessDriver() override { SurfaceFree(&m_lastFrame); }

    int Open(const KitConfig& config, const KitLaunchConfig& launch, std::string* error) override
    {
        const KitOptions& options = launch.options;
        if (!options.script.empty() && !(launch.scriptRead ? KitScriptParse(launch.scriptText, options.script,
                                                                             &m_commands, error)
                                                            : KitScriptLoad(options.script, &m_commands, error)))
            return 2;
        m_haveScript = !options.script.empty();
        m_scriptName = options.script;
        m_frameLimit = options.frames;
        if (!m_haveScript && m_frameLimit < 0)
            m_frameLimit = 1;
        m_frames = KitFrameClock(options.frameMs);
        m_screenshot = options.screenshot;
        if (SurfaceCreate(&m_lastFrame, config.width, config.height) != 0) {
            *error = "out of memory for the headless frame";
            return 1;
        }
        KitClockStart(KitClockSource::Virtual);
        return 0;
    }

    bool Present(const KitSurface& picture) override
    {
        if (!picture.pixels || picture.width != m_lastFrame.width || picture.height != m_lastFrame.height)
            return false;
        if (!LastFrameMayBeRead())
            return true;
        if (picture.pitch == m_lastFrame.pitch) {
            memcpy(m_lastFrame.pixels, picture.pixels,
                   size_t(picture.pitch) * size_t(picture.height) * sizeof(uint16_t));
        } else {
            for (int32_t y = 0; y < picture.height; ++y)
                memcpy(m_lastFrame.pixels + size_t(y) * size_t(m_lastFrame.pitch),
                       picture.pixels + size_t(y) * size_t(picture.pitch),
                       size_t(picture.width) * sizeof(uint16_t));
        }
        KitDrawPointer(&m_lastFrame);
        return true;
    }

    const KitSurface& LastFrame() const override { return m_lastFrame; }

    void PollEvents(KitEventQueue& queue) override
    {
        if (m_ended)
            return;
        if (m_frameLimit >= 0 && m_periods >= m_frameLimit) {
            End(queue);
            return;
        }
        ++m_periods;
        if (!m_haveScript)
            return;
        for (;;) {
            if (m_waitLeft > 0) {
                --m_waitLeft;     // this period runs a frame
                return;
            }
            if (m_next >= m_commands.size()) {
                End(queue);
                return;
            }
            const KitScriptCommand& command = m_commands[m_next];
            switch (command.op) {
            case KitScriptOp::Wait:
                m_waitLeft = command.count;
                ++m_next;
                break;
            case KitScriptOp::Down:
                queue.Push(KIT_MSG_PEN_DOWN, command.x, command.y);
                m_penActive = true;
                ++m_next;
                break;
            case KitScriptOp::Move:
                if (m_penActive)
                    queue.Push(KIT_MSG_PEN_MOVE, command.x, command.y);
                ++m_next;
                break;
            case KitScriptOp::Up:
                if (m_penActive)
                    queue.Push(KIT_MSG_PEN_UP, command.x, command.y);
                m_penActive = false;
                ++m_next;
                break;
            case KitScriptOp::Tap:
                if (!m_tapDown) {
                    queue.Push(KIT_MSG_PEN_DOWN, command.x, command.y);
                    m_penActive = true;
                    m_tapDown = true;
                } else {
                    if (m_penActive)
                        queue.Push(KIT_MSG_PEN_UP, command.x, command.y);
                    m_penActive = false;
                    m_tapDown = false;
                    ++m_next;
                }
                m_waitLeft = 1;
                break;
            case KitScriptOp::Key:
                queue.Push(command.keyDown ? KIT_MSG_KEY_DOWN : KIT_MSG_KEY_UP, 0, 0, command.key);
                ++m_next;
                break;
            case KitScriptOp::Button:
                queue.Push(command.keyDown ? KIT_MSG_BUTTON_DOWN : KIT_MSG_BUTTON_UP, 0, 0, command.key);
                ++m_next;
                break;
            case KitScriptOp::Stick:
                queue.Push(KIT_MSG_STICK, command.x, command.y);
                ++m_next;
                break;
            case KitScriptOp::Shot:
                if (SurfaceSavePng(&m_lastFrame, command.file.c_str()) != 0) {
                    m_error = m_scriptName + ":" + std::to_string(command.line) + ": cannot write '" +
                              command.file + "'";
                    End(queue);
                    return;
                }
                ++m_next;
                break;
            case KitScriptOp::Suspend:
                queue.Push(KIT_MSG_SUSPEND);
                ++m_next;
                break;
            case KitScriptOp::Resume:
                queue.Push(KIT_MSG_RESUME);
                ++m_next;
                break;
            case KitScriptOp::Expect:
                queue.PushText(KIT_MSG_EXPECT, command.text, command.line);
                ++m_next;
                break;
            case KitScriptOp::Console:
                queue.PushText(KIT_MSG_CONSOLE, command.text, command.line);
                ++m_next;
                break;
            case KitScriptOp::Text:
                queue.PushText(KIT_MSG_TEXT, command.text, command.line);
                ++m_next;
                break;
            case KitScriptOp::Quit:
                End(queue);
                ++m_next;
                return;
            }
        }
    }

    void DiscardInput(KitEventQueue&) override
    {
        // Script input belongs to the frame it is written before, so nothing is
        // pending here; as in a window, a press in progress is forgotten and its
        // moves and release are dropped.
        m_penActive = false;
    }

    void WaitFrame(uint32_t clockRate) override { Advance(clockRate); }
    void WaitSuspended(uint32_t clockRate) override { Advance(clockRate); }

    int Shutdown(std::string* error) override
    {
        if (m_error.empty() && !m_screenshot.empty() &&
            SurfaceSavePng(&m_lastFrame, m_screenshot.c_str()) != 0)
            m_error = "cannot write the screenshot '" + m_screenshot + "'";
        std::string audioError;
        if (!KitHeadlessAudioFinish(&audioError) && m_error.empty())
            m_error = audioError;
        if (!m_error.empty()) {
            *error = m_error;
            return 1;
        }
        return ReportUnreached() ? 3 : 0;
    }

private:
    // Prints each expectation of the script the run ended before (--frames,
    // quit, the application's own end); true when there was one.
    bool ReportUnreached() const
    {
        bool any = false;
        for (size_t i = m_next; i < m_commands.size(); ++i) {
            if (m_commands[i].op != KitScriptOp::Expect)
                continue;
            fprintf(stderr, "%s\n",
                    KitExpectMessage(m_scriptName, m_commands[i].line, m_commands[i].expectation,
                                     "the end of the run before this line")
                        .c_str());
            any = true;
        }
        return any;
    }

    // Whether anything may read the last frame before the next one is presented:
    // the screenshot at the end of the run, or a script command that the next
    // frame period runs before its frame (a shot, an expectation, which may
    // compare the picture, a console line or typed text, a key that may be F12, a controller
    // button, or a suspension, during which periods pass without a frame).
    // Only then is the frame copied: the copy of a whole picture is the
    // largest cost of a headless frame.
    bool LastFrameMayBeRead() const
    {
        if (!m_screenshot.empty())
            return true;
        if (!m_haveScript || m_waitLeft > 0)
            return false;
        for (size_t i = m_next; i < m_commands.size(); ++i) {
            const KitScriptCommand& command = m_commands[i];
            switch (command.op) {
            case KitScriptOp::Wait:
                if (command.count > 0)
                    return false;
                break;
            case KitScriptOp::Tap:
            case KitScriptOp::Quit:
                return false;
            case KitScriptOp::Shot:
            case KitScriptOp::Expect:
            case KitScriptOp::Console:
            case KitScriptOp::Text:
            case KitScriptOp::Key:
            case KitScriptOp::Button:
            case KitScriptOp::Suspend:
            case KitScriptOp::Resume:
                return true;
            case KitScriptOp::Down:
            case KitScriptOp::Move:
            case KitScriptOp::Up:
            case KitScriptOp::Stick:
                break;
            }
        }
        return false;
    }

    void End(KitEventQueue& queue)
    {
        m_ended = true;
        queue.Push(KIT_MSG_QUIT);
    }

    // One frame period of virtual time, at the clock rate; the sound output
    // mixes as far as it took the clock.
    void Advance(uint32_t clockRate)
    {
        m_frames.Advance(clockRate);
        KitHeadlessAudioPump();
    }

    std::vector<KitScriptCommand> m_commands;
    bool m_haveScript = false;
    std::string m_scriptName;
    size_t m_next = 0;               // next script command
    int64_t m_waitLeft = 0;          // frames still to run before the next command
    bool m_tapDown = false;          // the current tap has pressed and waits to release
    bool m_penActive = false;        // a press was delivered and not yet released or forgotten
    int64_t m_frameLimit = -1;
    int64_t m_periods = 0;           // frame periods begun
    bool m_ended = false;
    KitFrameClock m_frames;          // --frame-ms
    std::string m_screenshot;
    std::string m_error;
    KitSurface m_lastFrame;
};

} // namespace

KitDriver* KitCreateHeadlessDriver()
{
    return new HeadlessDriver();
}
