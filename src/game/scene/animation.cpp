#include "game/scene/animation.h"

#include <cwchar>

#include "game/globals.h"
#include "game/scene/mpegplayer.h"
#include "game/scene/scenepath.h"
#include "kit/timer.h"

namespace {

// Longest path of an animation file, in characters.
constexpr size_t kPathMax = 511;

// One pass of the pacing and the picture copy.
void PlayOnce(const AnimationFields& animation, Globals* globals, KitSurface* target)
{
    MpegPacing pacing = {&globals->gameClock, &globals->frameTime, &globals->videoFrameCount,
                         globals->videoFrameRate};
    animation.player->Pace(pacing);
    animation.player->CopyPicture(target, int32_t(*animation.x), int32_t(*animation.y));
}

} // namespace

bool StartSceneAnimation(const AnimationFields& animation, uint32_t number, uint32_t x, uint32_t y)
{
    if (*animation.playing && *animation.number == number)
        return true;
    animation.player->Close();
    *animation.number = number;
    *animation.x = x;
    *animation.y = y;
    wchar_t relative[64];
    swprintf(relative, sizeof relative / sizeof relative[0], L"\\%ls\\ANIMATION\\%03u.krv", L"GFX\\QVGA", number);
    wchar_t path[kPathMax + 1];
    bool opened = ScenePath(path, sizeof path / sizeof path[0], relative) && animation.player->Open(path);
    if (Globals* globals = Globals::Instance()) {
        globals->videoFrameCount = 0;
        TimerStart(&globals->gameClock);
    }
    animation.player->avgDecodeMs = 0;
    if (!opened) {
        *animation.number = 0;
        *animation.endStates = nullptr;
    }
    return opened;
}

void StopSceneAnimation(const AnimationFields& animation)
{
    animation.player->Close();
    *animation.playing = false;
    *animation.number = 0;
    *animation.endStates = nullptr;
}

bool UpdateSceneAnimation(const AnimationFields& animation, bool loops, KitSurface* target)
{
    Globals* globals = Globals::Instance();
    if (!globals || !*animation.playing)
        return false;
    MpegPlayer& player = *animation.player;
    PlayOnce(animation, globals, target);
    if (player.playing)
        return false;
    if (loops) {
        // A pass that gave no picture would give none the next time either.
        if (!player.HasPicture()) {
            StopSceneAnimation(animation);
            return false;
        }
        player.Rewind();
        globals->videoFrameCount = 0;
        TimerStart(&globals->gameClock);
        // The first picture shows in this update; a stream that ends again at
        // once restarts at the next update.
        PlayOnce(animation, globals, target);
        return false;
    }
    const char* states = *animation.endStates;
    StopSceneAnimation(animation);
    if (states)
        globals->ApplyStates(states);
    return true;
}
