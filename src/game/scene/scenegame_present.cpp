// Animations and dialogs inside a game scene.
//
// The animation stream is opened and closed here, but its pictures are not
// decoded yet: an animation that does not loop ends at its first update (its
// end states apply and the automatic zones run, as when its last picture has
// shown), and a looping one plays on without a picture until the scene ends.
// Dialogs are complete: the subtitle box, the voice timing and the
// conversation loop with the notebook.
#include <cstdio>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/player/notebook.h"
#include "game/scene/scenegame.h"
#include "game/scene/scenepath.h"
#include "game/sound.h"
#include "kit/display.h"
#include "kit/font.h"

namespace {

constexpr int32_t kDialogWidth = 300;   // widest subtitle line, pixels
constexpr int32_t kDialogBottom = 230;  // the last line ends here

// Breaks text into lines no wider than width with the font: each line is the
// longest prefix that fits, broken at its last space (which is dropped). A word
// wider than the line, with no space before it, is broken where it stops fitting.
std::vector<std::string> BreakLines(const KitSurface* font, const char* text, int32_t width)
{
    std::vector<std::string> lines;
    std::string rest = text;
    while (SurfaceTextWidth(font, rest.c_str()) > width) {
        size_t fits = 0;
        while (fits < rest.size() && SurfaceTextWidth(font, rest.substr(0, fits + 1).c_str()) <= width)
            ++fits;
        size_t space = rest.rfind(' ', fits == 0 ? 0 : fits - 1);
        if (space == std::string::npos || space >= fits || fits == 0) {
            size_t cut = fits == 0 ? 1 : fits;
            lines.push_back(rest.substr(0, cut));
            rest.erase(0, cut);
        } else {
            lines.push_back(rest.substr(0, space));
            rest.erase(0, space + 1);
        }
    }
    lines.push_back(rest);
    return lines;
}

} // namespace

bool SceneGame::StartAnimation(uint32_t number, uint32_t x, uint32_t y)
{
    if (animPlaying && animNumber == number)
        return true;
    if (animPlaying)
        FileClose(&animStream);
    animPlaying = false;
    animNumber = number;
    animX = x;
    animY = y;
    wchar_t relative[64];
    swprintf(relative, sizeof relative / sizeof relative[0], L"\\%ls\\ANIMATION\\%03u.krv", L"GFX\\QVGA", number);
    wchar_t path[kMusicPathMax + 1];
    bool opened = ScenePath(path, sizeof path / sizeof path[0], relative) &&
                  FileOpen(&animStream, path, KIT_FILE_READ) == 0;
    if (Globals* globals = Globals::Instance()) {
        globals->videoFrameCount = 0;
        TimerStart(&globals->gameClock);
    }
    if (!opened)
        animNumber = 0;
    return opened;
}

void SceneGame::UpdateAnimation()
{
    if (animLoops && !isAVideo)
        return; // plays on until the scene ends
    Globals* globals = Globals::Instance();
    if (animEndStates && globals)
        globals->ApplyStates(animEndStates);
    animEndStates = nullptr;
    FileClose(&animStream);
    animPlaying = false;
    animNumber = 0;
    inputConsumed = false;
    if (pendingExit != 0)
        nextScene = pendingExit;
    RunAutomaticZones();
}

void SceneGame::DrawDialog()
{
    Globals* globals = Globals::Instance();
    QeSound* sound = QeSound::Instance();
    if (!globals || !display)
        return;
    bool next = !sound || sound->IsLineFinished();
    if (next || dialogText[0] == 0) {
        if (!globals->NextDialogLine(uint32_t(dialogId), dialogText, sizeof dialogText, nullptr)) {
            dialogId = -1;
            globals->NextDialogLine(0xFFFFFFFFu, nullptr, 0, nullptr);
            if (dialogEndStates)
                globals->ApplyStates(dialogEndStates);
            dialogEndStates = nullptr;
            if (notebookCloseDialog)
                notebookCloseDialog = false;
            else if (Notebook* notebook = Notebook::Instance())
                notebook->Open();
            RunAutomaticZones();
            return;
        }
    }
    std::vector<std::string> lines = BreakLines(&globals->font, dialogText, kDialogWidth);
    if (sound && sound->effectsVolume == 0)
        sound->silentLines = uint16_t(lines.size());
    const int32_t lineHeight = SurfaceHeight(&globals->font);
    const int32_t top = kDialogBottom - int32_t(lines.size()) * lineHeight;
    skipRect = {4, top - 4, 316, 236};
    KitRect box = skipRect;
    SurfaceFillRect(&display->backBuffer, &box, 0x000000, KIT_BLT_OPACITY, 127);
    for (size_t j = 0; j < lines.size(); ++j)
        SurfaceDrawText(&display->backBuffer, &globals->font, 10, top + int32_t(j) * lineHeight, lines[j].c_str(),
                        KIT_BLT_COLORKEY);
    if (Notebook* notebook = Notebook::Instance())
        notebook->Close();
}
