#pragma once
// KitScriptWriter: writes a headless input script (script.h) as a play goes on,
// so that the headless driver replays it to the same frames.
//
// Events are written with the frame they are delivered before (frames count
// from 1 as the loop runs them); the writer puts a `wait` before them for the
// frames that ran in between. Every line is flushed as it is written into a
// temporary file beside the target (<FILE>.part-XXXXXX), so that a crash keeps
// what was recorded there; Finish writes the last wait, syncs the file and
// renames it over the target, so the target is either the old file or the
// whole new script.
#include <cstdint>
#include <cstdio>
#include <string>

class KitScriptWriter {
public:
    KitScriptWriter() = default;
    // Abandons an unfinished script: the temporary file is removed.
    ~KitScriptWriter();
    KitScriptWriter(const KitScriptWriter&) = delete;
    KitScriptWriter& operator=(const KitScriptWriter&) = delete;

    // Creates the temporary file beside `path` and writes the script's heading
    // (comments naming the frame time the play ran on). False with a one-line
    // message when it cannot be created, or when path names a directory (which
    // the finished script could never replace).
    bool Open(const std::string& path, int32_t frameMs, std::string* error);
    bool IsOpen() const { return m_file != nullptr; }

    // Pen events at screen pixels; keys by kit key code (codes without a script
    // name are skipped; F12 is written as the key it is, so a replay takes its
    // screenshot under a name of its own and never over the play's); suspend and
    // resume. `frame` is the frame the event is
    // delivered before, never less than that of an earlier event.
    void Down(int64_t frame, int32_t x, int32_t y) { Line(frame, "down " + At(x, y)); }
    void Move(int64_t frame, int32_t x, int32_t y) { Line(frame, "move " + At(x, y)); }
    void Up(int64_t frame, int32_t x, int32_t y) { Line(frame, "up " + At(x, y)); }
    void Key(int64_t frame, uint32_t key, bool down);
    // A game controller's button (KIT_BUTTON_*; codes without a name are
    // skipped) and its stick's position.
    void Button(int64_t frame, uint32_t button, bool down);
    void Stick(int64_t frame, int32_t x, int32_t y) { Line(frame, "stick " + At(x, y)); }
    // Text the console took (printable ASCII but '#'), and a command it ran.
    void Text(int64_t frame, const std::string& text) { Line(frame, "text \"" + text + "\""); }
    void Console(int64_t frame, const std::string& command) { Line(frame, "console " + command); }
    void Suspend(int64_t frame) { Line(frame, "suspend"); }
    void Resume(int64_t frame) { Line(frame, "resume"); }

    // Ends the script after `frames` frames in all, then syncs and renames it.
    // False with a message when any write, the sync or the rename failed; the
    // target is then left as it was and the temporary file removed.
    bool Finish(int64_t frames, std::string* error);

private:
    static std::string At(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }
    void WaitUntil(int64_t frames);
    void Line(int64_t frame, const std::string& text);
    void Write(const std::string& text);
    void Abandon();

    FILE* m_file = nullptr;
    std::string m_path;          // the target
    std::string m_temporary;     // the file written until Finish
    int64_t m_written = 0;       // frames the waits written so far run
    bool m_failed = false;       // a write failed
};
