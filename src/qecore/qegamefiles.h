#pragma once
// Where the game keeps the files it writes itself: the options file and the
// saved games.
//
// A data directory that the player may write to (a built demo, an unpacked game)
// holds them itself. An installed game's data directory is read-only (not writable for
// the player, or with no write bit at all, which stops the superuser too); its
// files then live in $XDG_DATA_HOME/korvane2/ (~/.local/share/korvane2/ when
// XDG_DATA_HOME is unset or not absolute). The file formats are the same in both
// places. Directories are host paths ending with '/'.
#include <string>

// The directory the game writes its files in, for the data directory
// dataDirectory (a host path; a missing trailing '/' is added). Not created here.
std::string QeGameFilesDirectory(const std::string& dataDirectory);

// The file `name` (a plain file name such as "Options.ini") to read: the one in
// the game-files directory when it exists there, else the one in the data
// directory (which may not exist either).
std::string QeGameFileToRead(const std::string& dataDirectory, const char* name);

// Creates the directory (a host path) and every missing directory above it;
// true when it exists afterwards.
bool QeMakeDirectories(const std::string& directory);
