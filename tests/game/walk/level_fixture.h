#pragma once
// Small level files for the walk tests, written as the level file syntax has
// them.
#include <string>

#include "game/walk/clevel.h"

// A plain 800 x 600 level: the corners' 2D positions are the screen's corners,
// mesh x follows level x, mesh z = 1000 - level y (so going down the screen comes
// nearer), y stays 0, and the angles are 100 / 200 / 300 / 400 (x), 0 (y) and 0 (z)
// at top left, top right, bottom right, bottom left.
inline const char* const kPlainCorners =
    "Top_Left Ang 100 0 0 Pos 0 0 1000 2DPos 0 0\n"
    "Top_Right Ang 200 0 0 Pos 800 0 1000 2DPos 800 0\n"
    "Bottom_Right Ang 300 0 0 Pos 800 0 400 2DPos 800 600\n"
    "Bottom_Left Ang 400 0 0 Pos 0 0 400 2DPos 0 600\n";

// "KRVL", a background, the corners, then the exits and waypoints as given
// ("NbDest ..." and "NbWaypoints ..." sections).
inline std::string LevelSource(const std::string& exits, const std::string& waypoints,
                               const std::string& corners = kPlainCorners)
{
    return "KRVL\nBackground \"back_00001.png\"\n" + corners + exits + "\n" + waypoints + "\n";
}

inline bool LoadLevel(CLevel* level, const std::string& text, const wchar_t* name = L"00001.krv")
{
    return level->LoadMemory(text.data(), uint32_t(text.size()), name);
}

// The index of a route entry in its level.
inline int WaypointIndex(const CLevel& level, const void* item)
{
    return int(static_cast<const LevelWaypoint*>(item) - level.waypoints);
}
