#pragma once
// Paths of the game scene's loose files: QeCore's BasePath followed directly by
// a relative name. A path that does not fit its buffer is refused whole, never
// cut: a cut name could open another file.
#include <cstddef>

// BasePath + relative into out (capacity in characters, terminator included).
// False, with out empty, when it does not fit.
bool ScenePath(wchar_t* out, size_t capacity, const wchar_t* relative);
// BasePath + "\MUSIC\" + name, the 8-bit name widened byte by byte. False, with
// out empty, also for a name that leads out of the data directory, which is
// refused with a line on stderr (game/datafile.h).
bool SceneMusicPath(wchar_t* out, size_t capacity, const char* name);
