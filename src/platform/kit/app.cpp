#include "kit/app.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "kit/clock.h"
#include "kit/console.h"
#include "kit/driver.h"
#include "kit/framestats.h"
#include "kit/pointer.h"
#include "kit/screenshot.h"
#include "kit/expect.h"
#include "kit/gamestate.h"
#include "kit/watch.h"
#include "sound/device.h"

// The state of one running loop; lives on AppRun's stack.
struct KitLoop {
    KitConfig config;
    KitDisplay display;
    KitDriver* driver = nullptr;
    KitEventQueue queue;
    KitKeyMap keys = KitDefaultKeyMap();
    KitPointer pointer;              // the controller's and the arrow keys' pointer
    bool suspended = false;
    uint64_t lastFrameMs = 0;        // kit clock at the previous frame, in ms
    uint64_t suspendedAtMs = 0;      // kit clock when the loop was suspended
    // Clock keys: which are held, and which was pressed last (it wins while held).
    bool fastHeld = false;
    bool slowHeld = false;
    bool fastLast = false;
    uint32_t clockRate = 1000;
    // Where each key's last press went (KeyRoute): a press taken by the
    // console has its release taken too, and written to a recording when the
    // press was.
    uint8_t keyRoute[256] = {};
    // The headless script's expectations: where relative picture names start,
    // and whether one failed.
    std::string scriptName;
    std::string pictureDirectory;
    bool expectationFailed = false;
    bool watching = false;           // --watch
    KitDataWatch watch;
};

namespace {

// The key that opens and closes the console.
constexpr uint32_t kConsoleKey = KIT_KEY_F1 + 2;

// Where a key press went.
enum KeyRoute : uint8_t {
    KEY_TO_APPLICATION = 0,
    KEY_TO_CONSOLE,            // changed nothing there, or gave a command: not recorded
    KEY_TO_CONSOLE_RECORDED,   // changed the console's line or closed it: recorded
};

// The loop InputClearEvents works on; only one loop runs at a time.
KitLoop* g_runningLoop = nullptr;

// Only the pointer is kept, so the configuration must live as long as it is current.
const KitLaunchConfig* g_launchConfig = nullptr;

// Makes a launch configuration the current one for a scope.
struct LaunchScope {
    const KitLaunchConfig* outer;
    explicit LaunchScope(const KitLaunchConfig* launch) : outer(g_launchConfig) { g_launchConfig = launch; }
    ~LaunchScope() { g_launchConfig = outer; }
    LaunchScope(const LaunchScope&) = delete;
    LaunchScope& operator=(const LaunchScope&) = delete;
};

void Report(const std::string& message)
{
    fprintf(stderr, "korvane2: %s\n", message.c_str());
}

uint64_t ClockMs()
{
    return KitClockCount() / (KIT_CLOCK_FREQUENCY / 1000);
}

// If fast is held and slow is then pressed, slow wins; releasing slow brings back the fast rate,
// because fastHeld is still set. A configured rate of 0 falls back to 1000.
void ApplyClockRate(KitLoop& loop)
{
    uint32_t rate = 1000;
    if (loop.fastHeld && (loop.fastLast || !loop.slowHeld))
        rate = loop.config.fastClockRate;
    else if (loop.slowHeld)
        rate = loop.config.slowClockRate;
    loop.clockRate = rate ? rate : 1000;
    KitClockSetRate(loop.clockRate);
}

// Follows the clock keys through a key event (delivered or dropped).
void TrackClockKey(KitLoop& loop, uint32_t type, uint32_t key)
{
    bool down = type == KIT_MSG_KEY_DOWN;
    bool changed = false;
    // The KIT_KEY_NONE test keeps an unconfigured clock key from matching an event that carries no
    // key. If both settings name the same key, it acts as the fast one.
    if (key != KIT_KEY_NONE && key == loop.config.fastClockKey) {
        loop.fastHeld = down;
        if (down)
            loop.fastLast = true;
        changed = true;
    } else if (key != KIT_KEY_NONE && key == loop.config.slowClockKey) {
        loop.slowHeld = down;
        if (down)
            loop.fastLast = false;
        changed = true;
    }
    if (changed)
        ApplyClockRate(loop);
}

// What InputClearEvents drops: presses and moves of the pen, key and button
// presses. Releases and the stick's position are kept, so nothing stays held.
bool IsDroppedInput(uint32_t type)
{
    return (type >= KIT_MSG_PEN_DOWN && type <= KIT_MSG_KEY_DOWN) || type == KIT_MSG_BUTTON_DOWN;
}

// F2 and F12 belong to the kit (kit/app.h).
bool IsKitKey(const KitEvent& event)
{
    return (event.type == KIT_MSG_KEY_DOWN || event.type == KIT_MSG_KEY_UP) &&
           (event.key == KIT_KEY_F1 + 1 || event.key == KIT_KEY_F12);
}

const char* CheckConfig(const KitConfig& config)
{
    if (config.width < 1 || config.height < 1 || config.width > 4096 || config.height > 4096)
        return "the configured screen size is outside 1..4096";
    if (config.pixelFormat != KIT_FORMAT_RGB565)
        return "the configured pixel format is not the native 16-bit format";
    if (config.rotation != 1 && config.rotation != 3)
        return "the configured rotation is neither 1 nor 3";
    return nullptr;
}

} // namespace

KitApplication::KitApplication(KitLaunchConfig& launch) : m_launch(&launch) {}

KitApplication::~KitApplication() = default;

int KitApplication::OnConfigure(KitConfig&) { return 0; }
int KitApplication::OnInit() { return 0; }
int KitApplication::OnSuspend() { return 0; }
int KitApplication::OnResume() { return 0; }
int KitApplication::OnBeforeDisplay() { return 0; }
int KitApplication::OnDisplayReady(intptr_t, KitDisplay*) { return 0; }
int KitApplication::OnFrame(KitDisplay*, uint32_t) { return 0; }
int KitApplication::OnQuit() { return 0; }
int KitApplication::OnKeyDown(uint32_t, const KitKeyMap&) { return 0; }
int KitApplication::OnKeyUp(uint32_t, const KitKeyMap&) { return 0; }
int KitApplication::OnPenDown(int32_t, int32_t) { return 0; }
int KitApplication::OnPenUp(int32_t, int32_t) { return 0; }
int KitApplication::OnPenMove(int32_t, int32_t) { return 0; }
int KitApplication::OnPenDoubleClick(int32_t, int32_t) { return 0; }
intptr_t KitApplication::OnWindowMessage(void*, uint32_t, uintptr_t, intptr_t) { return 0; }
int KitApplication::OnGameState(KitGameState*) { return 1; }
int KitApplication::OnDataChanged() { return 0; }

int KitApplication::OnConsoleCommand(const std::string&, std::string* output)
{
    *output = "this program has no console commands\n";
    return 0;
}

const KitLaunchConfig* KitGetLaunchConfig()
{
    return g_launchConfig;
}

namespace {
bool g_overlayEnabled = false;
}

bool KitOverlayEnabled()
{
    return g_overlayEnabled;
}

void KitSetOverlayEnabled(bool enabled)
{
    g_overlayEnabled = enabled;
}

// A value set during AppRun lasts only until that run ends, when LaunchScope puts back the one
// from before it.
void KitSetLaunchConfig(const KitLaunchConfig* launch)
{
    g_launchConfig = launch;
}

void KitApplication::AppQuit(int status)
{
    m_quitRequested = true;
    if (status != 0 && m_quitStatus == 0)
        m_quitStatus = status;
}

int KitApplication::AppRun()
{
    if (m_loop || g_runningLoop) {
        Report("the kit's loop is already running");
        return 1;
    }
    KitLoop loop;
    LaunchScope scope(m_launch);
    m_quitRequested = false;
    m_quitStatus = 0;
    if (OnConfigure(loop.config) != 0)
        return m_launch->resultCode = 1;
    if (const char* problem = CheckConfig(loop.config)) {
        Report(problem);
        return m_launch->resultCode = 1;
    }
    OnBeforeDisplay();

    std::unique_ptr<KitDriver> driver(m_launch->options.headless ? KitCreateHeadlessDriver()
                                                                 : KitCreateWindowDriver());
    std::string error;
    int status = driver->Open(loop.config, *m_launch, &error);
    if (status != 0) {
        Report(error);
        return m_launch->resultCode = status;
    }
    if (DisplayOpen(&loop.display, loop.config.width, loop.config.height, loop.config.rotation,
                    driver.get()) != 0) {
        Report("out of memory for the back buffer");
        driver->Shutdown(&error);
        return m_launch->resultCode = 1;
    }
    if (!FrameStatsStart(m_launch->options.frameStats, !m_launch->options.headless, &error)) {
        Report(error);
        DisplayClose(&loop.display);
        driver->Shutdown(&error);
        return m_launch->resultCode = 1;
    }
    loop.driver = driver.get();
    loop.pointer.Reset(loop.config.width, loop.config.height);
    loop.clockRate = 1000;
    KitClockSetRate(1000);
    m_loop = &loop;
    g_runningLoop = &loop;
    loop.scriptName = m_launch->options.script;
    if (!loop.scriptName.empty())
        loop.pictureDirectory = KitScriptDirectory(loop.scriptName);
    KitTheConsole().Reset();

    // The start-up is frame 0 of the frame statistics.
    bool started = OnInit() == 0 && OnDisplayReady(0, &loop.display) == 0;
    FrameStatsEndFrame();
    if (started) {
        if (m_launch->options.watch) {
            loop.watching = true;
            loop.watch.Start(m_launch->appDirectory, ClockMs());
        }
        RunFrames(loop);
    }
    OnQuit();
    bool statsWritten = FrameStatsFinish(&error);
    if (!statsWritten)
        Report(error);

    g_runningLoop = nullptr;
    m_loop = nullptr;
    KitClockSetRate(1000);
    KitTheConsole().Close();
    DisplayClose(&loop.display);
    status = driver->Shutdown(&error);
    if (status != 0 && !error.empty())
        Report(error);
    if (status != 1 && !statsWritten)
        status = 1;
    // A failed output first, then the application's own refusal, then the
    // script's expectations.
    if (status != 1 && m_quitStatus != 0)
        status = m_quitStatus;
    else if (status == 0 && loop.expectationFailed)
        status = 3;
    return m_launch->resultCode = status;
}

void KitApplication::RunFrames(KitLoop& loop)
{
    loop.lastFrameMs = ClockMs();
    while (!m_quitRequested) {
        if (loop.suspended)
            loop.driver->WaitSuspended(loop.clockRate);
        else
            loop.driver->WaitFrame(loop.clockRate);
        loop.driver->PollEvents(loop.queue);
        DeliverEvents(loop);
        if (m_quitRequested)
            break;
        if (loop.suspended)
            continue;
        if (loop.watching && loop.watch.Poll(ClockMs())) {
            OnDataChanged();
            if (m_quitRequested)
                break;
        }
        uint64_t now = ClockMs();
        uint32_t elapsed = uint32_t(now - loop.lastFrameMs > UINT32_MAX ? UINT32_MAX : now - loop.lastFrameMs);
        loop.lastFrameMs = now;
        std::vector<KitEvent> made;
        // The pointer stands still while the console is open (a stick or a
        // direction held keeps it going once the console closes).
        if (!KitTheConsole().IsOpen())
            loop.pointer.Step(elapsed, &made);
        for (const KitEvent& event : made) {
            if (!m_quitRequested)
                Deliver(loop, event);
        }
        if (m_quitRequested)
            break;
        OnFrame(&loop.display, elapsed);
        DisplayPresent(&loop.display);
        FrameStatsEndFrame();
    }
    // Expectations queued and never delivered (the run ended in their batch)
    // were not reached either.
    for (const KitEvent& event : loop.queue.events) {
        if (event.type != KIT_MSG_EXPECT)
            continue;
        KitExpectation expectation;
        KitExpectParseText(event.text, &expectation);
        fprintf(stderr, "%s\n",
                KitExpectMessage(loop.scriptName, event.x, expectation, "the end of the run before this line").c_str());
        loop.expectationFailed = true;
    }
    loop.queue.events.clear();
}

void KitApplication::RunConsoleCommand(const std::string& command)
{
    std::string output;
    OnConsoleCommand(command, &output);
    if (!output.empty() && output.back() != '\n')
        output += '\n';
    fputs(output.c_str(), stdout);
    fflush(stdout);
    KitConsole& console = KitTheConsole();
    if (console.IsOpen())
        console.ShowOutput(output);
}

void KitApplication::CheckExpectation(KitLoop& loop, const KitEvent& event)
{
    KitExpectation expectation;
    KitExpectParseText(event.text, &expectation);   // checked when the script was read
    KitGameState state;
    const bool haveState = OnGameState(&state) == 0;
    KitExpectContext context;
    context.state = haveState ? &state : nullptr;
    const KitSurface& last = loop.driver->LastFrame();
    context.frame = last.pixels ? &last : &loop.display.backBuffer;
    context.pictureDirectory = loop.pictureDirectory;
    if (expectation.kind == KitExpectKind::Sound)
        context.loudestSample = KitHeadlessAudioLoudestRecent();
    std::string got;
    if (KitExpectEvaluate(expectation, context, &got))
        return;
    fprintf(stderr, "%s\n", KitExpectMessage(loop.scriptName, event.x, expectation, got).c_str());
    loop.expectationFailed = true;
}

// A key event: F3 opens and closes the console and reaches no one; while the
// console is open it takes every press but the kit's own keys. False when the
// event goes no further. A recording gets what a replay needs to do the same:
// F3, the presses that change the console (and their releases), and instead
// of a Return that gave a command, the command.
bool KitApplication::RouteKey(KitLoop& loop, const KitEvent& event)
{
    KitConsole& console = KitTheConsole();
    const bool down = event.type == KIT_MSG_KEY_DOWN;
    if (event.key == kConsoleKey) {
        loop.driver->Record(event);
        if (down)
            console.Toggle();
        return false;
    }
    const size_t slot = event.key < sizeof(loop.keyRoute) ? event.key : 0;
    // The kit's own keys (the author's view, screenshots) work over it.
    if (down && console.IsOpen() && !IsKitKey(event)) {
        std::string command;
        const bool edits = KitConsole::Edits(event.key);
        const bool gave = console.Key(event.key, &command);
        loop.keyRoute[slot] = edits && !gave ? KEY_TO_CONSOLE_RECORDED : KEY_TO_CONSOLE;
        if (loop.keyRoute[slot] == KEY_TO_CONSOLE_RECORDED)
            loop.driver->Record(event);
        if (gave) {
            KitEvent ran;
            ran.type = KIT_MSG_CONSOLE;
            ran.text = command;
            loop.driver->Record(ran);
            RunConsoleCommand(command);
        }
        return false;
    }
    if (!down && loop.keyRoute[slot] != KEY_TO_APPLICATION) {
        if (loop.keyRoute[slot] == KEY_TO_CONSOLE_RECORDED)
            loop.driver->Record(event);
        loop.keyRoute[slot] = KEY_TO_APPLICATION;
        return false;
    }
    loop.driver->Record(event);
    TrackClockKey(loop, event.type, event.key);
    return true;
}

// A controller's button: while the console is open its presses reach no one,
// so that neither the pointer nor the keys it gives (Escape, Tab) act on the
// game. Releases go on (the pointer lets go of what it holds and ignores the
// rest), so a button held when the console opened is let go as usual. False
// when the event goes no further.
bool KitApplication::RouteButton(KitLoop& loop, const KitEvent& event)
{
    if (event.type == KIT_MSG_BUTTON_DOWN && KitTheConsole().IsOpen())
        return false;
    loop.driver->Record(event);
    return true;
}

void KitApplication::DeliverEvents(KitLoop& loop)
{
    KitConsole& console = KitTheConsole();
    while (!loop.queue.events.empty() && !m_quitRequested) {
        KitEvent event = std::move(loop.queue.events.front());
        loop.queue.events.pop_front();
        switch (event.type) {
        case KIT_MSG_TEXT:
            if (console.IsOpen()) {
                event.text = console.Type(event.text);
                if (!event.text.empty())
                    loop.driver->Record(event);
            }
            continue;
        case KIT_MSG_CONSOLE:
            loop.driver->Record(event);
            if (console.IsOpen())
                console.Entered(event.text);
            RunConsoleCommand(event.text);
            continue;
        case KIT_MSG_EXPECT:
            CheckExpectation(loop, event);
            continue;
        case KIT_MSG_KEY_DOWN:
        case KIT_MSG_KEY_UP:
            if (!RouteKey(loop, event))
                continue;
            break;
        case KIT_MSG_BUTTON_DOWN:
        case KIT_MSG_BUTTON_UP:
            if (!RouteButton(loop, event))
                continue;
            break;
        default:
            loop.driver->Record(event);
            break;
        }
        if (IsKitKey(event)) {
            if (event.type == KIT_MSG_KEY_DOWN && event.key == KIT_KEY_F12)
                KitSaveScreenshot(loop.driver->LastFrame());
            else if (event.type == KIT_MSG_KEY_DOWN)
                KitSetOverlayEnabled(!KitOverlayEnabled());
            continue;
        }
        if (Offer(loop, event))
            continue;
        std::vector<KitEvent> made;
        bool passOn = loop.pointer.Take(event, &made);
        for (const KitEvent& own : made) {
            if (!m_quitRequested)
                Deliver(loop, own);
        }
        if (passOn && !m_quitRequested)
            Act(loop, event);
    }
}

void KitApplication::Deliver(KitLoop& loop, const KitEvent& event)
{
    if (!Offer(loop, event))
        Act(loop, event);
}

bool KitApplication::Offer(KitLoop& loop, const KitEvent& event)
{
    bool isKey = event.type == KIT_MSG_KEY_DOWN || event.type == KIT_MSG_KEY_UP ||
                 event.type == KIT_MSG_BUTTON_DOWN || event.type == KIT_MSG_BUTTON_UP;
    uintptr_t wParam = isKey ? uintptr_t(event.key) : uintptr_t(uint32_t(event.x));
    return OnWindowMessage(loop.driver->WindowHandle(), event.type, wParam, intptr_t(event.y)) != 0;
}

void KitApplication::Act(KitLoop& loop, const KitEvent& event)
{
    switch (event.type) {
    case KIT_MSG_PEN_DOWN:
        OnPenDown(event.x, event.y);
        break;
    case KIT_MSG_PEN_MOVE:
        OnPenMove(event.x, event.y);
        break;
    case KIT_MSG_PEN_UP:
        OnPenUp(event.x, event.y);
        break;
    case KIT_MSG_PEN_DOUBLECLICK:
        OnPenDoubleClick(event.x, event.y);
        OnPenDown(event.x, event.y);
        break;
    case KIT_MSG_KEY_DOWN:
        OnKeyDown(event.key, loop.keys);
        break;
    case KIT_MSG_KEY_UP:
        OnKeyUp(event.key, loop.keys);
        break;
    case KIT_MSG_SUSPEND:
        if (!loop.suspended && loop.config.suspendOnDeactivate) {
            loop.suspended = true;
            loop.suspendedAtMs = ClockMs();
            OnSuspend();
        }
        break;
    case KIT_MSG_RESUME:
        if (loop.suspended) {
            loop.suspended = false;
            loop.lastFrameMs += ClockMs() - loop.suspendedAtMs;
            OnResume();
        }
        break;
    case KIT_MSG_QUIT:
        m_quitRequested = true;
        break;
    default:
        break;
    }
}

void InputClearEvents()
{
    KitLoop* loop = g_runningLoop;
    if (!loop)
        return;
    loop->driver->DiscardInput(loop->queue);
    loop->pointer.ForgetPress();
    std::deque<KitEvent> kept;
    for (const KitEvent& event : loop->queue.events) {
        if (!IsDroppedInput(event.type))
            kept.push_back(event);
    }
    loop->queue.events.swap(kept);
}

void KitDrawPointer(KitSurface* picture)
{
    if (g_runningLoop)
        g_runningLoop->pointer.Draw(picture);
}
