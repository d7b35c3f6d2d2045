// SceneVideo: construction from the description, the update (pacing, picture,
// narration) and destruction.
#include "game/scene/scenevideo.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/globals.h"
#include "game/sound.h"
#include "kit/display.h"
#include "kit/font.h"
#include "kit/text.h"
#include "qecore/qecore.h"
#include "qerendererkit/qerendererkit.h"

namespace {

// Narration lines: at most this wide, drawn from this column, the last one
// ending above this row.
constexpr int32_t kNarrationWidth = 302;
constexpr int32_t kNarrationLeft = 12;
constexpr int32_t kNarrationBottom = 230;

// "%u" as the description gives it: leading blanks, an optional sign, digits; a
// value that does not scan is 0, one too large for the type stays nonzero.
bool ScansNonzero(const char* value)
{
    return strtoul(value, nullptr, 10) != 0;
}

} // namespace

SceneVideo::SceneVideo(uint32_t number, KitIniReader* reader, QeRendererKit* renderer_, QeMeshKit**)
    : CScene(reader), renderer(renderer_)
{
    sceneNumber = number;
    // Until the video ends the scene names itself as the next one; Update puts followingScene here
    // when it finishes.
    nextScene = number;
    hasLevel = false;
    display = renderer ? renderer->Display() : nullptr;
    Globals* globals = Globals::Instance();

    char name[32];
    snprintf(name, sizeof name, "DATA\\%05u.krv", unsigned(number));
    std::wstring path = QeCore::Instance() ? QeCore::Instance()->BasePath() : L"";
    for (const char* c = name; *c; ++c)
        path += wchar_t(*c);
    streamOk = player.Open(path.c_str());

    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    // Entries take effect in the order they are read, so a ResetStates placed after SetStates also
    // resets what that list has just set.
    while (IniReadPair(&description, key, sizeof key, value, sizeof value)) {
        if (StrEqual(key, "Next", true)) {
            followingScene = uint32_t(StrToInt(value, 10));
        } else if (StrEqual(key, "Dialog", true)) {
            dialogId = StrToInt(value, 10);
        } else if (StrEqual(key, "ResetStates", true)) {
            if (ScansNonzero(value) && globals)
                globals->ResetStates();
        } else if (StrEqual(key, "SetStates", true)) {
            // The scan stops at the first blank, so only the first word of the value is the state
            // list, and a blank value applies nothing. The list buffer must hold the 511
            // characters of the format plus the terminator.
            char list[KIT_INI_TEXT_MAX + 1];
            if (sscanf(value, "%511s", list) == 1 && globals)
                globals->ApplyStates(list);
        }
    }
    // A Next that reads as 0 counts as missing too.
    if (followingScene == 0)
        followingScene = number;

    // The narration starts from its first line, also when this dialog was left
    // unfinished the last time it was shown.
    RewindNarration();
    if (globals) {
        globals->videoFrameCount = 0;
        globals->videoFrameRate = 30;
        TimerStart(&globals->gameClock);
    }
}

// The narration is not rewound here; the constructor does that when the same dialog is still the
// current one.
SceneVideo::~SceneVideo()
{
    player.Close();
    if (QeSound* sound = QeSound::Instance()) {
        sound->StopAll();
        sound->StopVoice();
    }
}

// Only this scene's own dialog is rewound; when globals is reading another one, its position is
// left alone.
void SceneVideo::RewindNarration()
{
    Globals* globals = Globals::Instance();
    if (globals && dialogId >= 0 && globals->currentDialog == uint32_t(dialogId))
        globals->NextDialogLine(kNoDialog, nullptr, 0, nullptr);
}

void SceneVideo::Skip()
{
    // Clearing the flag sends the next update into its ending branch. If no update has run yet,
    // the first one still fills the screen black and the second one ends the scene.
    streamOk = false;
    RewindNarration();
    // This must come after the rewind, which needs the dialog number and does nothing once it is
    // negative.
    dialogId = -1;
}

KitSurface* SceneVideo::BackBuffer()
{
    // The display is asked for again while it is null, so one that the renderer gets after
    // construction is still picked up.
    if (!display && renderer)
        display = renderer->Display();
    return display ? &display->backBuffer : nullptr;
}

void SceneVideo::Update()
{
    Globals* globals = Globals::Instance();
    KitSurface* back = BackBuffer();
    if (stage == 0) {
        if (back)
            SurfaceFillRect(back, &clipRect, 0x000000);
        stage = 2;
        if (dialogId >= 0)
            DrawNarration(back);
        return;
    }
    // The stream's end is noticed at the bottom of the previous update, after its picture was
    // copied, so the last picture is shown before the scene finishes. Later calls come here again
    // and set the same values.
    if (!streamOk || !globals) {
        finished = true;
        nextScene = followingScene;
        stage = 3;
        return;
    }
    // The clock starts afresh while no frame has been counted, so the time between construction
    // and the first picture does not count as playing time.
    if (globals->videoFrameCount == 0)
        TimerStart(&globals->gameClock);
    if (back)
        ClearAroundPicture(back);
    if (dialogId >= 0)
        DrawNarration(back);

    MpegPacing pacing = {&globals->gameClock, &globals->frameTime, &globals->videoFrameCount,
                         globals->videoFrameRate};
    player.Pace(pacing);
    if (back && player.HasPicture())
        player.CopyPicture(back, 0, (SurfaceHeight(back) - player.PictureHeight()) / 2);
    if (!player.playing)
        streamOk = false;
}

void SceneVideo::ClearAroundPicture(KitSurface* back)
{
    if (!player.HasPicture()) {
        SurfaceFillRect(back, &clipRect, 0x000000);
        return;
    }
    const int32_t width = SurfaceWidth(back), height = SurfaceHeight(back);
    // This is the same centring as in Update's CopyPicture call, and the two must agree. On a
    // 240-row screen a picture 176 rows high gives top 32 and bottom 208, so rows 0 to 31 and 208
    // to 239 are cleared. There is no left band because the picture starts at column 0.
    const int32_t top = (height - player.PictureHeight()) / 2;
    const int32_t bottom = top + player.PictureHeight();
    const KitRect above = {0, 0, width, top};
    const KitRect below = {0, bottom, width, height};
    const KitRect right = {player.PictureWidth(), top, width, bottom};
    // A picture as large as the screen or larger gives empty or reversed bands, which are skipped:
    // at 260 rows high on 240, top is -10 and bottom 250.
    for (const KitRect& rect : {above, below, right})
        if (rect.left < rect.right && rect.top < rect.bottom)
            SurfaceFillRect(back, &rect, 0x000000);
}

void SceneVideo::DrawNarration(KitSurface* back)
{
    Globals* globals = Globals::Instance();
    QeSound* sound = QeSound::Instance();
    if (!globals)
        return;
    // Without a sound object nothing times the line, so every call fetches the next one.
    if (!sound || sound->IsLineFinished()) {
        uint32_t value = 0;
        if (!globals->NextDialogLine(uint32_t(dialogId), dialogText, sizeof dialogText, &value)) {
            // The negative number ends the narration for good: Update then no longer calls this
            // method.
            dialogId = -1;
            dialogText[0] = 0;
            return;
        }
    }
    const KitSurface* font = &globals->font;
    // The lines are offsets into dialogText, so they are wrapped again on each call and match the
    // text just fetched.
    WrapSubtitle(font, dialogText, kNarrationWidth, 1, &lines);
    // With effects off the sound object times the line by its wrapped lines,
    // two seconds each (also when the output could not be opened at all).
    if (sound && (!sound->open || sound->effectsVolume == 0))
        sound->silentLines = uint16_t(lines.size() < 0xFFFF ? lines.size() : 0xFFFF);
    // The test comes this late because the line count above is needed for timing even when there
    // is nothing to draw on.
    if (!back)
        return;
    const int32_t lineHeight = SurfaceHeight(font);
    const int32_t count = int32_t(lines.size());
    std::string line;
    for (int32_t j = 0; j < count; ++j) {
        line.assign(dialogText + lines[size_t(j)].offset, lines[size_t(j)].length);
        // Lines are stacked so that the last one ends at the bottom row: three lines of height 12
        // start at 194, 206 and 218. The 64-bit arithmetic keeps a large count times the height
        // from overflowing.
        int64_t y = int64_t(kNarrationBottom) - int64_t(count - j) * lineHeight;
        if (y < -lineHeight)
            continue;   // far above the screen
        linePictures.DrawLine(back, font, kNarrationLeft, int32_t(y), size_t(j), line.c_str());
    }
}
