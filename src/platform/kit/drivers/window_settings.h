#pragma once
// The window's own settings, kept between runs in the player's configuration:
// $XDG_CONFIG_HOME/korvane2/window.ini (~/.config/korvane2/window.ini when
// XDG_CONFIG_HOME is unset or not absolute). They belong to the machine, not to
// a game: every game shares them, and they are never in a game's Options.ini.
//
// The file is key = value text (the kit's key/value reader; keys in any case):
//
//   Scale = 3          the picture's scale in the window, 1..16
//   Width = 960        the window's own size (not full screen), in pixels,
//   Height = 720       from the screen's size up to 16384
//   Fullscreen = 0     1: the game starts full screen
//
// A missing, unreadable, oversized or otherwise broken file gives the defaults
// (none of the four kept); a key whose value is not a whole number in its range
// is taken as missing, so one bad line costs that key only.
#include <cstdint>
#include <string>

struct KitWindowSettings {
    int32_t scale = 0;           // 1..16; 0: none kept
    int32_t width = 0;           // the window's own size; 0 0: none kept
    int32_t height = 0;
    bool fullscreen = false;

    bool operator==(const KitWindowSettings& other) const
    {
        return scale == other.scale && width == other.width && height == other.height &&
               fullscreen == other.fullscreen;
    }
    bool operator!=(const KitWindowSettings& other) const { return !(*this == other); }
};

// The largest file read; anything larger is broken.
constexpr size_t KIT_WINDOW_SETTINGS_MAX_BYTES = 4096;

// The settings file's host path, or empty when neither XDG_CONFIG_HOME nor HOME
// gives one.
std::string KitWindowSettingsPath();

// The settings in text, for a screen of screenWidth x screenHeight (the least
// window size).
KitWindowSettings KitParseWindowSettings(const std::string& text, int32_t screenWidth, int32_t screenHeight);

// Reads the file (a regular file of at most KIT_WINDOW_SETTINGS_MAX_BYTES, never
// waited on: FileReadWhole, kit/file.h); the defaults when it cannot be.
KitWindowSettings KitReadWindowSettings(const std::string& path, int32_t screenWidth, int32_t screenHeight);

// The file's text for the settings (the four keys, each kept value).
std::string KitFormatWindowSettings(const KitWindowSettings& settings);

// Writes the file whole by replacing it (kit/filereplace.h: a failed write
// leaves the old file), making its directory first. False with a message in
// *error on failure.
bool KitWriteWindowSettings(const std::string& path, const KitWindowSettings& settings, std::string* error);
