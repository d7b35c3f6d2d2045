#pragma once
// AnimatedSprite: a picture of square frames side by side, drawn one frame at a
// time on the game clock's frame time (the divine eye's cursors).
//
// A picture W x H pixels has W / H frames of H x H; one that is narrower than
// it is tall, or 0 pixels high, has no frame and does not load. The frame shown
// is the sprite's time in seconds times framesPerSecond, wrapped at the frame
// count; the timer advances by Globals' frameTime at every Draw.
#include <cstdint>

#include "kit/surface.h"
#include "kit/timer.h"

class QeRendererKit;

class AnimatedSprite {
public:
    AnimatedSprite() { Reset(); }
    // Frees the picture.
    ~AnimatedSprite();

    // Empty: no picture, no renderer, position and frames 0, one frame a
    // second, animated; the timer restarts.
    void Reset();
    // Keeps renderer (not owned), then decodes the picture `name` of the
    // graphics package. False, with the picture empty, when it is missing,
    // cannot be decoded or has no frame.
    bool Load(const char* name, QeRendererKit* renderer);
    // Top-left at (x, y); centred: the frame's centre at (x, y) instead.
    void SetPosition(int32_t x, int32_t y, bool centred);
    // Advances the timer by the frame time and draws the current frame onto
    // the renderer's back buffer. Nothing without a renderer or a frame.
    void Draw();

    int32_t x = 0, y = 0;
    uint32_t frameWidth = 0, frameHeight = 0;
    uint32_t frameCount = 0;
    uint32_t currentFrame = 0;
    bool animated = true;
    float framesPerSecond = 1.0f;
    QeRendererKit* renderer = nullptr;
    KitAlphaSurface picture;
    KitTimer timer;

    AnimatedSprite(const AnimatedSprite&) = delete;
    AnimatedSprite& operator=(const AnimatedSprite&) = delete;
};
