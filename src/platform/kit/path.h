#pragma once
// Path translation between the game's Windows-style names and the host.
//
// The game builds names such as BasePath + "\SCENE\Demo_Scenes.epk". The kit
// turns every backslash into '/', collapses repeated separators, and resolves
// each component against the directory it lies in: when the component does not
// exist exactly, the directory entry that matches it without regard to ASCII case
// is taken (the first in directory order when several do). Components that match
// nothing are kept as written, so a file can still be created under that name.
// Relative names start at the application directory once one is set, else at
// the process's working directory.
//
// Wide names carry one byte per character (the kit's byte-wise widening), so a
// host name's bytes survive a round trip through a wide string unchanged.
#include <string>

// Sets the directory that relative names start at (host or game form; empty clears it).
void KitSetAppDirectory(const char* directory);
const std::string& KitGetAppDirectory();

// The host path for a game path. Never fails; an empty name gives an empty path.
std::string KitHostPath(const char* path);
std::string KitHostPath(const wchar_t* path);

// Byte-wise narrowing of a wide name (each character keeps its low 8 bits).
std::string KitNarrow(const wchar_t* text);
// Byte-wise widening of a name (each byte becomes the character of its value);
// null gives an empty name.
std::wstring KitWiden(const char* text);
