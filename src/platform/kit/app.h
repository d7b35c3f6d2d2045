#pragma once
// KitApplication: the kit's application object and its frame loop.
//
// A program derives from KitApplication, overrides the callbacks it needs and
// calls AppRun from its factory (kit/main.h). AppRun:
//   1. OnConfigure(config): the application fills the display configuration;
//      a non-zero result ends the run at once (status 1);
//   2. OnBeforeDisplay, then the display opens: a config.width x config.height
//      RGB565 back buffer shown by the window driver, or by the headless driver
//      with --headless;
//   3. OnInit, then OnDisplayReady(0, display) (a non-zero result from either
//      skips the frames);
//   4. every frame: the events that arrived are delivered one at a time, the
//      controller's pointer moves (kit/pointer.h), then OnFrame(display,
//      elapsed ms) and the back buffer is presented; while the console is
//      open (kit/console.h) it takes the keys, and the controller's presses
//      reach no one and the pointer stands still;
//   5. when the loop ends (AppQuit, the window closed, the end of a headless
//      script or --frames): OnQuit, once, and the display closes.
// With --watch the loop also looks at the data directory about twice a second
// of kit time and calls OnDataChanged, between frames, once a change has
// settled (kit/watch.h).
//
// The authoring hooks: a headless script's `expect` lines ask the application
// for the game's state (OnGameState) and compare it with what they expect; the
// console (F3 in the window, kit/console.h) and a script's `console` lines hand
// their commands to OnConsoleCommand. The kit knows nothing of the game beyond
// what these hooks report.
// Everything runs on the thread that called AppRun; callbacks never overlap.
//
// Time: the elapsed milliseconds come from the kit clock (kit/clock.h). While
// the configured fast or slow clock key is held, the clock runs at the
// configured rate. Time spent suspended is not counted in the next frame's
// elapsed milliseconds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/cmdline.h"
#include "kit/display.h"
#include "kit/keys.h"

// Pixel formats of the back buffer; the native 16-bit format is the only one.
enum : uint32_t { KIT_FORMAT_RGB565 = 565 };

// What OnConfigure fills. The defaults are the kit's.
struct KitConfig {
    int32_t width = 320;                  // screen size in pixels after rotation, 1..4096
    int32_t height = 240;
    uint32_t pixelFormat = KIT_FORMAT_RGB565;
    int32_t rotation = 1;                 // 1 or 3: the two landscape orientations
    uint32_t frameRateLock = 60;          // frames per second at most; 0: unlocked
    uint32_t fastClockKey = KIT_KEY_NONE; // while held the clock runs at fastClockRate
    uint32_t slowClockKey = KIT_KEY_NONE; // while held the clock runs at slowClockRate
    uint32_t fastClockRate = 2500;        // per mille of real time
    uint32_t slowClockRate = 400;
    bool allowPixelDoubling = true;       // the window may scale the picture up
    bool suspendOnDeactivate = true;      // focus loss and minimising suspend the loop
};

// The launch configuration: filled by the kit's entry point before the program's
// factory runs, read by the application. Paths are host paths.
struct KitLaunchConfig {
    std::string title;                    // window title; the factory sets it
    int32_t iconResource = 0;             // the program's icon number; set by the factory
    // The program's own icon, PNG bytes in static storage (null: none): the window
    // shows it unless the data directory ships an icon.png. Set by the factory.
    const void* iconPng = nullptr;
    size_t iconPngSize = 0;
    std::string commandLine;              // the arguments after the program name, space-separated
    // The application's directory: where the game finds its data (the data directory
    // chosen from the command line), with a trailing '/'. Relative kit paths start here.
    std::string appDirectory;
    std::string executableDirectory;      // where the executable lies, with a trailing '/'
    KitOptions options;                   // the kit's command line
    // The headless script (--script) as KitMain read it at start: the run checks
    // and plays this one copy and never reads the file again, so a pipe, a FIFO
    // or a file changed meanwhile runs what was checked. scriptRead false: not
    // read yet (a launch made without KitMain); the headless driver then reads
    // options.script itself, once.
    std::string scriptText;
    bool scriptRead = false;
    int resultCode = 0;                   // the entry point's exit status; AppRun sets it
};

// Window messages: every event is offered to OnWindowMessage before the kit
// handles it. wParam and lParam are x and y for the pen and the stick, the key
// code for keys, the button code (kit/keys.h) for a controller's buttons. The
// events the controller's pointer makes (kit/pointer.h: pen events, Escape and
// Tab) are offered too, after the event that made them.
enum : uint32_t {
    KIT_MSG_PEN_DOWN = 1,
    KIT_MSG_PEN_MOVE,
    KIT_MSG_PEN_UP,
    KIT_MSG_PEN_DOUBLECLICK,   // the kit follows it with OnPenDown
    KIT_MSG_KEY_DOWN,
    KIT_MSG_KEY_UP,
    KIT_MSG_SUSPEND,
    KIT_MSG_RESUME,
    KIT_MSG_QUIT,
    KIT_MSG_BUTTON_DOWN,       // a game controller's button (KIT_BUTTON_*)
    KIT_MSG_BUTTON_UP,
    KIT_MSG_STICK,             // the controller's left stick moved to (x, y), -32768..32767
    // Kit-internal: never offered to OnWindowMessage. KitEvent::text holds
    // their text, x the script line of the last two.
    KIT_MSG_TEXT,              // text typed in the window (UTF-8), for the console
    KIT_MSG_CONSOLE,           // a script's `console COMMAND` line
    KIT_MSG_EXPECT,            // a script's `expect ...` line (the words after expect)
};

struct KitGameState;

struct KitLoop;
struct KitEvent;

class KitApplication {
public:
    // The launch configuration must outlive the application.
    explicit KitApplication(KitLaunchConfig& launch);
    virtual ~KitApplication();

    KitApplication(const KitApplication&) = delete;
    KitApplication& operator=(const KitApplication&) = delete;

    // Callbacks. The defaults do nothing and return 0.
    virtual int OnConfigure(KitConfig& config);
    virtual int OnInit();
    virtual int OnSuspend();
    virtual int OnResume();
    virtual int OnBeforeDisplay();
    virtual int OnDisplayReady(intptr_t parameter, KitDisplay* display);
    virtual int OnFrame(KitDisplay* display, uint32_t elapsedMs);
    virtual int OnQuit();
    virtual int OnKeyDown(uint32_t key, const KitKeyMap& keys);
    virtual int OnKeyUp(uint32_t key, const KitKeyMap& keys);
    // Pen positions are screen pixels (0..width-1, 0..height-1).
    virtual int OnPenDown(int32_t x, int32_t y);
    virtual int OnPenUp(int32_t x, int32_t y);
    virtual int OnPenMove(int32_t x, int32_t y);
    virtual int OnPenDoubleClick(int32_t x, int32_t y);
    // Non-zero: the message is handled and the kit does nothing more with it.
    // window is the driver's window (opaque; null when headless).
    virtual intptr_t OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Authoring hooks, called between frames. OnGameState fills *state (a fresh
    // record, kit/gamestate.h) and returns 0; the default returns 1, "no game
    // state", and every expectation about the game then fails. OnConsoleCommand
    // runs one console command (the line as typed, blanks trimmed) and puts what
    // it prints in *output, lines ended by '\n'; the default knows no command.
    // OnDataChanged: --watch saw a file of the data directory change.
    virtual int OnGameState(KitGameState* state);
    virtual int OnConsoleCommand(const std::string& command, std::string* output);
    virtual int OnDataChanged();

    // Runs the loop described above and returns its status, also stored in the
    // launch configuration's resultCode: 0 after a normal end, 1 when OnConfigure
    // aborts or the display cannot open or a screenshot or the --frame-stats file
    // (kit/framestats.h) cannot be written, 2 for an unreadable or malformed
    // headless script (or the status AppQuit was given), 3 when an expectation
    // of the headless script failed or was never reached (and nothing else
    // failed). Messages go to stderr.
    int AppRun();

    // Ends the loop after the current callback (the frame in progress is finished
    // and presented; events not yet delivered are dropped). A non-zero status
    // becomes the run's status unless the output fails (1): the application's
    // own refusal of what it was asked to do (2 for a bad start on the command line).
    void AppQuit(int status = 0);

    KitLaunchConfig& Launch() { return *m_launch; }

private:
    void RunFrames(KitLoop& loop);
    void DeliverEvents(KitLoop& loop);
    // Offers an event to OnWindowMessage (true: the application handled it),
    // then acts on it; Deliver does both.
    void Deliver(KitLoop& loop, const KitEvent& event);
    bool Offer(KitLoop& loop, const KitEvent& event);
    void Act(KitLoop& loop, const KitEvent& event);
    bool RouteKey(KitLoop& loop, const KitEvent& event);
    bool RouteButton(KitLoop& loop, const KitEvent& event);
    // Runs a console command; what it prints goes to stdout and to an open console.
    void RunConsoleCommand(const std::string& command);
    void CheckExpectation(KitLoop& loop, const KitEvent& event);

    KitLaunchConfig* m_launch;
    KitLoop* m_loop = nullptr;    // the running loop; null outside AppRun
    bool m_quitRequested = false;
    int m_quitStatus = 0;
};

// The program's launch configuration: set by KitMain from before the factory
// runs until what it returned is deleted, and by AppRun while it runs; null
// otherwise. Kit parts without an application at hand (the sound kit: --headless,
// --audio-out) read it here.
const KitLaunchConfig* KitGetLaunchConfig();

// The kit's own keys, in the window and in a headless script alike: F2 shows or
// hides the author's view (below), F12 writes the last presented frame as a
// screenshot (KitSaveScreenshot, kit/screenshot.h). Neither reaches the
// application, and a recording writes them as the keys they are, so that its
// replay shows the same view and takes the same screenshots (under names of
// its own).
//
// Whether the author's view is shown over the game: KitMain sets it from
// --overlay, F2 toggles it. The kit only keeps the flag; the game
// reads it every frame and draws the view itself. Off at program start.
bool KitOverlayEnabled();
void KitSetOverlayEnabled(bool enabled);

// Drops the pen and key events that have arrived but not been delivered (after a
// long load, so that taps made during it do nothing). Key releases are kept so
// that no key stays held; a pen press in progress is forgotten, so its moves and
// release are dropped too. Does nothing outside AppRun.
void InputClearEvents();
