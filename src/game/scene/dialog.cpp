#include "game/scene/dialog.h"

#include <string>

#include "game/globals.h"
#include "game/player/notebook.h"
#include "game/sound.h"
#include "kit/font.h"
#include "kit/timer.h"

namespace {

constexpr uint32_t kBoxOpacity = 127;   // of 255: half transparent

// Effects are off when the sound object times lines by their subtitle lines.
bool EffectsOff(const QeSound* sound)
{
    return !sound || !sound->open || sound->effectsVolume == 0;
}

// Takes lines until one has a text to show. False when the dialog has no more.
bool FetchLine(uint32_t dialogId, char* text, size_t textSize, Globals* globals, QeSound* sound)
{
    do {
        if (!globals->NextDialogLine(dialogId, text, textSize, nullptr))
            return false;
        // A pause plays no voice, so nothing else starts the silent timing of
        // its line.
        if (sound && EffectsOff(sound))
            TimerStart(&sound->silentTimer);
    } while (text[0] == '\0');
    return true;
}

void EndDialog(const DialogFields& dialog, Globals* globals)
{
    *dialog.dialogId = -1;
    globals->NextDialogLine(kNoDialog, nullptr, 0, nullptr);
    if (*dialog.endStates) {
        const char* states = *dialog.endStates;
        *dialog.endStates = nullptr;
        globals->ApplyStates(states);
    }
    if (*dialog.notebookCloseDialog)
        *dialog.notebookCloseDialog = false;
    else if (Notebook* notebook = Notebook::Instance())
        notebook->Open();
}

} // namespace

KitRect DrawSubtitleBox(KitSurface* target, const KitSurface* font, const char* text,
                        const std::vector<SubtitleLine>& lines)
{
    const int64_t count = lines.empty() ? 1 : int64_t(lines.size());
    const int32_t lineHeight = SurfaceHeight(font);
    const int64_t top = int64_t(kDialogBottom) - count * lineHeight;
    // A subtitle taller than the screen keeps its box on the screen, so that a
    // release on it still skips the line.
    const int32_t boxTop = top - 4 < 0 ? 0 : int32_t(top - 4);
    KitRect box = {4, boxTop, 316, 236};
    SurfaceFillRect(target, &box, 0x000000, KIT_BLT_OPACITY, kBoxOpacity);
    // The lines shown, kept from frame to frame for as long as they show.
    static SubtitlePictures pictures;
    std::string line;
    for (size_t j = 0; j < lines.size(); ++j) {
        line.assign(text + lines[j].offset, lines[j].length);
        pictures.DrawLine(target, font, 10, int32_t(top + int64_t(j) * lineHeight), j, line.c_str());
    }
    return box;
}

bool DrawDialogLine(uint32_t dialogId, char* text, size_t textSize, int32_t lineWidth, size_t shorten,
                    KitSurface* target, KitRect* box)
{
    Globals* globals = Globals::Instance();
    if (!globals)
        return false;
    QeSound* sound = QeSound::Instance();
    // Asked every frame: with effects off this is what advances the silent timer.
    bool finished = !sound || sound->IsLineFinished();
    if ((finished || text[0] == '\0') && !FetchLine(dialogId, text, textSize, globals, sound))
        return false;
    // Kept between frames so that breaking the same line again allocates nothing.
    static std::vector<SubtitleLine> lines;
    WrapSubtitle(&globals->font, text, lineWidth, shorten, &lines);
    if (sound && EffectsOff(sound)) {
        const size_t count = lines.empty() ? 1 : lines.size();
        sound->silentLines = uint16_t(count > 0xFFFFu ? 0xFFFFu : count);
    }
    const KitRect drawn = DrawSubtitleBox(target, &globals->font, text, lines);
    if (box)
        *box = drawn;
    return true;
}

bool DrawDialogFrame(const DialogFields& dialog, KitSurface* target)
{
    Globals* globals = Globals::Instance();
    if (!globals || *dialog.dialogId < 0)
        return false;
    if (!DrawDialogLine(uint32_t(*dialog.dialogId), dialog.text, dialog.textSize, kDialogLineWidth, 0, target,
                        dialog.skipRect)) {
        EndDialog(dialog, globals);
        return true;
    }
    if (Notebook* notebook = Notebook::Instance())
        notebook->Close();
    return false;
}
