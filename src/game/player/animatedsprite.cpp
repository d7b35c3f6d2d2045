/*
 * Draws one square frame of a horizontal strip picture, chosen by elapsed game time. Load derives
 * the frame size and count from the picture's size, and Draw relies on both, so with no frame
 * loaded it only moves the timer on. SetPosition's centring also uses the frame size, so it must
 * come after Load.
 */
#include "game/player/animatedsprite.h"

#include <cmath>

#include "game/globals.h"
#include "game/pen_numbers.h"
#include "game/scene/picture.h"
#include "kit/display.h"
#include "qerendererkit/qerendererkit.h"

AnimatedSprite::~AnimatedSprite()
{
    AlphaSurfaceFree(&picture);
}

void AnimatedSprite::Reset()
{
    framesPerSecond = 1.0f;
    x = y = 0;
    frameWidth = frameHeight = frameCount = currentFrame = 0;
    animated = true;
    AlphaSurfaceFree(&picture);
    renderer = nullptr;
    TimerStart(&timer);
}

bool AnimatedSprite::Load(const char* name, QeRendererKit* kit)
{
    renderer = kit;
    frameWidth = frameHeight = frameCount = 0;
    if (!PictureLoad(name, &picture, kCursorStripLimit, DATA_NEEDED))
        return false;
    const int32_t width = SurfaceWidth(&picture.color);
    const int32_t height = SurfaceHeight(&picture.color);
    if (height <= 0 || width < height) {
        AlphaSurfaceFree(&picture);
        return false;
    }
    // The height sets the frame size: a 100 x 32 picture gives 3 frames, and its last 4 columns
    // are not drawn.
    frameWidth = frameHeight = uint32_t(height);
    frameCount = uint32_t(width) / uint32_t(height);
    TimerStart(&timer);
    return true;
}

void AnimatedSprite::SetPosition(int32_t px, int32_t py, bool centred)
{
    x = px;
    y = py;
    if (centred) {
        x = PenOffset(x, -int32_t(frameWidth / 2));
        y = PenOffset(y, -int32_t(frameHeight / 2));
    }
}

void AnimatedSprite::Draw()
{
    KitDisplay* display = renderer ? renderer->Display() : nullptr;
    if (!display)
        return;
    if (Globals* globals = Globals::Instance())
        TimerAdvance(&timer, globals->frameTime);
    if (frameCount == 0)
        return;
    // At 15 frames a second, 500 ms gives 7.5, floored to 7; with 4 frames that wraps to frame 3.
    const float seconds = float(TimerTotal(&timer)) * framesPerSecond * 0.001f;
    const float whole = std::floor(seconds);
    // Negative or out-of-range times (a negative rate) wrap as the conversion does.
    uint32_t frame = std::isfinite(whole) && std::fabs(whole) < 9.2e18f ? uint32_t(int64_t(whole)) : 0u;
    if (frame >= frameCount)
        frame %= frameCount;
    currentFrame = frame;
    // A sprite that is not animated still advances its timer and currentFrame, but draws nothing.
    if (!animated)
        return;
    const KitRect part = {int32_t(frame * frameWidth), 0, int32_t((frame + 1) * frameWidth), int32_t(frameHeight)};
    SurfaceBltAlpha(&display->backBuffer, x, y, &picture, &part);
}
