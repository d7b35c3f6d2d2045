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

// The name of a file for what the game tells the player: relative to the
// application directory ('/' separators) when the host path lies below it,
// else the host path itself.
std::string KitDataRelativeName(const std::string& host);

// Walking below a directory without following links.
//
// The game's own files (saved games, the options file, screenshots) live in a
// directory the game writes in; whatever that directory holds, nothing the game
// does there may reach outside it. `base` is a host path reached as usual
// (links on the way to it are followed); `relative` is a name below it with '/'
// or '\\' separators, whose every component is taken as the directory holds it:
// the entry of that exact name, else the one that matches it without regard to
// ASCII case. A component that is a symbolic link is never followed, and ".."
// is refused.

// The entry of the open directory dirFd that name stands for: name when an
// entry of that exact name exists (whatever it is), else the first entry that
// matches it without regard to ASCII case, else name as written.
std::string KitEntryName(int dirFd, const std::string& name);

// Opens the directory `relative` below base ("" or "." is base itself). With
// create, missing directories are made (0777 less the umask). Returns a
// descriptor (read-only, close-on-exec; the caller closes it), or -1 with errno
// set: ELOOP when a component is a symbolic link, ENOTDIR when it is not a
// directory (both told once with KitRefuseFile, kit/refusal.h), EINVAL for "..".
int KitOpenDirectoryBelow(const std::string& base, const std::string& relative, bool create);

// Opens the directory holding relative's last component (the components before
// it as KitOpenDirectoryBelow opens them) and sets *name to that component as
// the directory holds it (KitEntryName). -1 with errno as above, or EINVAL when
// relative has no last component.
int KitOpenParentBelow(const std::string& base, const std::string& relative, bool create, std::string* name);

// Byte-wise narrowing of a wide name (each character keeps its low 8 bits).
std::string KitNarrow(const wchar_t* text);
// Byte-wise widening of a name (each byte becomes the character of its value);
// null gives an empty name.
std::wstring KitWiden(const char* text);
