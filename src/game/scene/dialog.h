#pragma once
// A game scene's dialog: the subtitle box over the scene and the conversation
// loop with the notebook.
//
// A dialog starts when the scene sets its dialog number with an empty text.
// Then, once per frame from the scene's Draw, DrawDialogFrame:
//   1. asks the sound object whether the current line is over (its voice
//      played to the end, its pause passed, or the player skipped it) and, if
//      so or when the text is empty, takes the next line from the language
//      table (Globals::NextDialogLine, which also starts its voice or pause).
//      A line whose text is "." leaves the text empty: the line after it is
//      taken in the same frame and replaces its voice;
//   2. when the dialog has no more lines it ends: no dialog runs (-1), the
//      table's iteration is reset, the end states are applied (once) and the
//      notebook opens again for the next topic, unless the dialog was the
//      farewell chosen by closing it; nothing more is drawn;
//   3. otherwise breaks the text at 300 pixels (WrapSubtitle; an empty text
//      counts as one line), darkens the box
//      (4, top - 4) .. (316, 236) at half opacity, with top = 230 - lines x the
//      font's height, draws the lines in it from (10, top) with the colour
//      key, remembers the box as the skip rectangle and keeps the notebook
//      closed while the line shows.
//
// With effects off (no output, or effects volume 0) the sound object times a
// line by its subtitle lines, two seconds each: the drawer tells it the
// number of lines every frame and restarts its silent timer at every new line,
// pauses ("+N" lines) included, so each line shows for its own two seconds a
// line. The music is left alone: it plays on unchanged under the subtitles.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/scene/subtitle.h"
#include "kit/surface.h"

// Width of a subtitle line and the row the box's last line ends above, pixels.
constexpr int32_t kDialogLineWidth = 300;
constexpr int32_t kDialogBottom = 230;

// The scene's fields a dialog runs on; all point into the scene.
struct DialogFields {
    int32_t* dialogId;             // running dialog, -1 none
    char* text;                    // current subtitle line
    size_t textSize;               // capacity of text, bytes
    const char** endStates;        // state list applied when the dialog ends, or null
    bool* notebookCloseDialog;     // the dialog is the farewell: the notebook stays closed
    KitRect* skipRect;             // the box, inclusive: a release inside it skips the line
};

// One frame of the running dialog, drawn onto target (the back buffer).
// True when the dialog ended in this frame: the caller then runs its automatic
// zones. Nothing happens while no dialog runs.
bool DrawDialogFrame(const DialogFields& dialog, KitSurface* target);

// Steps 1 and 3 above without the notebook, as game scenes and help pages share
// them: fetches the next line of dialog dialogId into text (textSize bytes)
// when the current one is over or empty, breaks it at lineWidth (shorten as
// WrapSubtitle takes it), tells the sound object its line count with effects
// off, and draws the box onto target, its rectangle into *box (when not null).
// False, with nothing drawn, when the dialog has no more lines (or there is no
// Globals): the caller ends it.
bool DrawDialogLine(uint32_t dialogId, char* text, size_t textSize, int32_t lineWidth, size_t shorten,
                    KitSurface* target, KitRect* box);

// Draws the subtitle box for the lines of text (font: the game's; no lines
// make one empty line) onto target and returns its rectangle, inclusive, as
// the skip rectangle: (4, top - 4, 316, 236), its top kept on the screen.
KitRect DrawSubtitleBox(KitSurface* target, const KitSurface* font, const char* text,
                        const std::vector<SubtitleLine>& lines);
