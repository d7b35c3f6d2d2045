/*
 * Finds, reads and writes the small text file that keeps the window's scale, size and full-screen
 * state. Reading goes from the path through a size-limited file read to the parser, and a failure
 * on the way ends in default settings instead of an error. Writing runs the other way: the
 * settings are formatted, the directory is made and the file is replaced, with a message for the
 * caller when a step fails. The formatter leaves out what is not set, and the parser takes a
 * missing key as not set.
 */
#include "kit/drivers/window_settings.h"

#include <cstdlib>

#include "kit/file.h"
#include "kit/filereplace.h"
#include "kit/gamefiles.h"
#include "kit/ini.h"
#include "kit/text.h"

namespace {

constexpr int32_t kLargestSide = 16384;

// Leaves *out alone on failure, so callers test the result first. The limits passed in this file
// end at 16384, so the cast to int32_t loses nothing.
bool Number(const char* value, int64_t low, int64_t high, int32_t* out)
{
    int64_t number = 0;
    if (!StrToWholeNumber(value, low, high, &number))
        return false;
    *out = int32_t(number);
    return true;
}

} // namespace

std::string KitWindowSettingsPath()
{
    // The XDG rule: a relative XDG_CONFIG_HOME is ignored.
    const char* xdg = getenv("XDG_CONFIG_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = getenv("HOME");
        if (!home || home[0] != '/')
            return std::string();
        base = std::string(home) + "/.config";
    }
    // base is not empty here, so back() is valid. "/cfg" and "/cfg/" both give
    // "/cfg/korvane2/window.ini".
    if (base.back() != '/')
        base += '/';
    return base + "korvane2/window.ini";
}

KitWindowSettings KitParseWindowSettings(const std::string& text, int32_t screenWidth, int32_t screenHeight)
{
    KitWindowSettings settings;
    KitIniReader reader;
    if (IniOpenMemory(&reader, text.data(), text.size()) != 0)
        return settings;
    // Held apart from the settings until the whole text is read, because the two keys may come in
    // either order. Width = 960 without a usable Height leaves both at 0.
    int32_t width = 0, height = 0;
    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value)) {
        int32_t number = 0;
        // The last line for a key wins, even a bad one: Scale = 3 followed by Scale = 99 leaves 0.
        if (StrEqual(key, "Scale", true))
            settings.scale = Number(value, 1, 16, &number) ? number : 0;
        else if (StrEqual(key, "Width", true))
            width = Number(value, screenWidth > 0 ? screenWidth : 1, kLargestSide, &number) ? number : 0;
        else if (StrEqual(key, "Height", true))
            height = Number(value, screenHeight > 0 ? screenHeight : 1, kLargestSide, &number) ? number : 0;
        else if (StrEqual(key, "Fullscreen", true))
            settings.fullscreen = Number(value, 0, 1, &number) && number == 1;
    }
    IniClose(&reader);
    // A size is kept only whole.
    if (width > 0 && height > 0) {
        settings.width = width;
        settings.height = height;
    }
    return settings;
}

KitWindowSettings KitReadWindowSettings(const std::string& path, int32_t screenWidth, int32_t screenHeight)
{
    void* data = nullptr;
    uint32_t size = 0;
    if (path.empty() || FileReadWhole(path.c_str(), uint32_t(KIT_WINDOW_SETTINGS_MAX_BYTES), &data, &size) != 0)
        return KitWindowSettings();
    // The string is built with the explicit size, so the file's bytes need no terminating zero,
    // and it is a copy, so the data can be released afterwards.
    KitWindowSettings settings =
        KitParseWindowSettings(std::string(static_cast<const char*>(data), size), screenWidth, screenHeight);
    MemFree(data);
    return settings;
}

std::string KitFormatWindowSettings(const KitWindowSettings& settings)
{
    std::string text = "# The Korvane 2 window, as it was when the game last closed.\n";
    // A scale of 0 is outside the parser's 1..16, so it is left out; the missing key reads back as
    // 0.
    if (settings.scale > 0)
        text += "Scale = " + std::to_string(settings.scale) + "\n";
    if (settings.width > 0 && settings.height > 0) {
        text += "Width = " + std::to_string(settings.width) + "\n";
        text += "Height = " + std::to_string(settings.height) + "\n";
    }
    text += std::string("Fullscreen = ") + (settings.fullscreen ? "1" : "0") + "\n";
    return text;
}

bool KitWriteWindowSettings(const std::string& path, const KitWindowSettings& settings, std::string* error)
{
    size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) {
        *error = "no place for the window's settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (!KitMakeDirectories(path.substr(0, slash))) {
        *error = "cannot make the directory '" + path.substr(0, slash) + "'";
        return false;
    }
    std::string text = KitFormatWindowSettings(settings);
    if (FileReplaceWhole(path.c_str(), text.data(), uint32_t(text.size())) != 0) {
        *error = "cannot write the window's settings '" + path + "'";
        return false;
    }
    return true;
}
