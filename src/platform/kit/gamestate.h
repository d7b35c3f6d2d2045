#pragma once
// KitGameState: what a game tells the kit about itself when a headless
// script's `expect` lines ask (KitApplication::OnGameState). The kit compares
// it with the expectations (kit/expect.h) and knows nothing else of the game.
#include <cstdint>
#include <string>
#include <vector>

struct KitGameState {
    // What shows instead of a played scene ("the main menu", "the options
    // screen", ...); empty while a scene is played.
    std::string screen;
    // The scene being played, or paused under the screen above; 0 when none.
    uint32_t scene = 0;
    // The game-state flags, flag n at index n, each 0 or 1.
    std::vector<uint8_t> flags;
    // The objects carried, in the order they are carried.
    std::vector<uint32_t> carried;
    // A dialog is playing: a conversation's lines or a video's narration.
    bool dialog = false;
    // The heroine stands in the scene (it has a walk area), at this screen
    // position in pixels (fractions kept).
    bool heroine = false;
    float heroineX = 0.0f;
    float heroineY = 0.0f;
};
