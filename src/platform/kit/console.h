#pragma once
// KitConsole: the author's command line at the bottom of the picture (F3 in
// the window opens and closes it).
//
// While it is open every key press goes to it and none reaches the
// application, not the clock keys and not Escape: text typed (the window's
// text input, printable ASCII but '#') extends the line, Backspace takes its
// last character back, Up and Down walk through the commands given before,
// Return hands the line to the application (KitApplication::OnConsoleCommand)
// and shows what it printed above the line, Escape closes the console. The
// controller's buttons and the pointer they and the arrow keys move reach no
// one either (kit/app.h); the mouse's and a finger's pen input still reaches
// the game.
//
// '#' is left out because it starts a comment in a script line: every line
// the console holds can be written as a script's `text` line and every
// command it gives as a `console` line, which is how a recording (--record)
// keeps what was typed and run.
//
// The loop owns the console (KitTheConsole) and draws it over each picture it
// presents while it is open (KitConsoleCompose): the game's back buffer is
// never drawn on, so what the game draws next is the same whether the console
// is open or not.
#include <cstdint>
#include <string>
#include <vector>

#include "kit/surface.h"

class KitConsole {
public:
    KitConsole() = default;
    ~KitConsole();
    KitConsole(const KitConsole&) = delete;
    KitConsole& operator=(const KitConsole&) = delete;

    bool IsOpen() const { return m_open; }
    // Opening starts an empty line; the output shown last stays until the next command.
    void Open();
    void Close();
    void Toggle() { m_open ? Close() : Open(); }
    // Closed, with no history and no output: as a run starts.
    void Reset();

    // Adds typed text (UTF-8) to the line: printable ASCII but '#' is kept,
    // every other character dropped. The line holds at most kMaxLine
    // characters. Returns what was added.
    std::string Type(const std::string& text);
    // A key press while open. True with *command set (blanks trimmed) when
    // Return gave a line that is not blank; the line is then empty again and
    // the command joins the history.
    bool Key(uint32_t key, std::string* command);
    // Whether a key press changes the console (Return, Escape, Backspace, Up,
    // Down); the others do nothing to it.
    static bool Edits(uint32_t key);
    // A command given from elsewhere as if typed and entered (a script's
    // `console` line while the console is open): the line is empty again and
    // the command joins the history.
    void Entered(const std::string& command);
    // What the last command printed; shown above the line (its last lines
    // when they do not all fit).
    void ShowOutput(const std::string& output);

    const std::string& Line() const { return m_line; }
    const std::vector<std::string>& OutputLines() const { return m_output; }

    // Draws the console onto target: the line at the bottom ("> " and a
    // cursor), the output above it, each on a dark band, in the kit's debug font.
    void Draw(KitSurface* target) const;

    // The longest line kept, in characters.
    static constexpr size_t kMaxLine = 200;
    // The most output lines shown above the line.
    static constexpr size_t kMaxOutputLines = 12;

private:
    friend const KitSurface* KitConsoleCompose(const KitSurface& frame);
    void Remember(const std::string& command);

    bool m_open = false;
    std::string m_line;
    std::vector<std::string> m_history;
    size_t m_historyAt = 0;               // position in m_history while walking it; size(): the new line
    std::vector<std::string> m_output;    // wrapped to the screen's width
    KitSurface m_composed;                // the picture with the console over it; freed on Close
};

// The console of the program's loop.
KitConsole& KitTheConsole();

// The picture to present for frame: frame itself while the console is closed,
// else a copy of it with the console drawn over (owned by the console, valid
// until the next call or until it closes).
const KitSurface* KitConsoleCompose(const KitSurface& frame);
