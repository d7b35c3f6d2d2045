#pragma once
// QeGameListener: what the renderer forwards the kit's events to.
//
// The kit drives the renderer (QeRendererKit), never the game's application
// object; the renderer hands every event on to the listener. The game's
// application implements this interface (it also derives from KitApplication:
// OnSuspend, OnResume and OnWindowMessage have the kit's signatures, so one
// override serves both bases).
//
// All calls arrive on the kit's main-loop thread, one at a time. The pen calls
// carry no position: the handler asks the renderer (GetPenPosition), which has
// already recorded it when the call arrives. Keys arrive as presses; which keys
// are held the renderer keeps in its keyFlags.
#include <cstdint>
#include <string>

struct KitGameState;

class QeGameListener {
public:
    virtual ~QeGameListener() = default;

    // The display is open (once, before the first frame); the renderer has set
    // the core's BasePath already.
    virtual void GameStartup() = 0;
    // One frame of elapsedMs milliseconds (kit clock); the kit presents the back
    // buffer after it returns.
    virtual void GameFrame(uint32_t elapsedMs) = 0;
    // The kit's main loop has ended (once).
    virtual void GameExit() = 0;
    virtual void GamePenUp() = 0;
    virtual void GamePenDown() = 0;
    virtual void GamePenMove() = 0;
    // A key was pressed (a kit key code, kit/keys.h); the renderer has already
    // recorded it in its keyFlags. Releases are not forwarded.
    virtual void GameKeyDown(uint32_t key) = 0;
    virtual int OnSuspend() = 0;
    virtual int OnResume() = 0;
    // Every window message before the kit handles it; non-zero: handled, the kit
    // does nothing more with it.
    virtual intptr_t OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

    // The kit's authoring hooks, between frames (kit/app.h): the game's state
    // for a script's expectations (0 when *state was filled), a console
    // command and what it printed, and a change of the data directory
    // (--watch). By default there is no state, no command and nothing to do.
    virtual int GameState(KitGameState* state)
    {
        (void)state;
        return 1;
    }
    virtual void GameConsoleCommand(const std::string& command, std::string* output)
    {
        (void)command;
        *output = "no console commands\n";
    }
    virtual void GameDataChanged() {}
};

// The program's application instance, which the renderer forwards to. The
// application records itself here in its constructor; the renderer reads it when
// the kit asks for the configuration. Not owned; null clears it.
void QeSetGameListener(QeGameListener* listener);
QeGameListener* QeGetGameListener();
