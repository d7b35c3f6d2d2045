#pragma once
// Where the game keeps the files it writes itself: the options file, the saved
// games (SAVE/) and the screenshots (screenshots/), together the game-files
// directory.
//
// A data directory that the player may write to (a built demo, an unpacked
// game) holds them itself. An installed game's data directory is read-only (not
// writable for the player, or with no write bit at all, which stops the
// superuser too); its files then live in a directory of its own under
//
//     $XDG_DATA_HOME/korvane2/   (~/.local/share/korvane2/ when XDG_DATA_HOME is
//                                 unset or not absolute)
//
// named NAME-XXXXXXXX: NAME is the data directory's own name with every byte
// but ASCII letters, digits, '-', '_' and '.' made '_' (a leading '.' too, at
// most 32 bytes), XXXXXXXX the FNV-1a hash (32 bits, lowercase hexadecimal) of
// its canonical path. So each installed game keeps its own saves, and keeps
// them across runs. The installed demo, the data directory the game finds at
// <executable dir>/../share/korvane2, keeps korvane2/ itself, where it always
// kept its files.
//
// The home directory is $HOME when it is an absolute path other than '/', else
// the one the user database gives for the user. With neither XDG_DATA_HOME nor
// a home directory the game has nowhere to keep its files: the directory is
// then empty, which is told once on stderr; every write of the game fails (a
// save as on a full disk, visibly) and the options stay in memory. Nothing is
// ever written under /.local/share.
//
// Inside the game-files directory nothing is followed: the game reads its saved
// games with FileOpenIn and FileFindFirstIn (kit/file.h) and writes every file
// with the FileReplace*In forms (kit/filereplace.h), so that links a
// downloaded game planted there never lead a write outside it. Links on the
// way to it (a home directory reached through a link) are followed.
//
// Directories are host paths ending with '/'. The file formats are the same in
// every place.
#include <string>

// The game-files directory for the data directory dataDirectory (a host path; a
// missing trailing '/' is added), or empty when there is none. Not created here.
std::string KitGameFilesDirectory(const std::string& dataDirectory);
// The same, with the executable's directory given (the installed demo's data
// directory is <executableDirectory>/../share/korvane2).
std::string KitGameFilesDirectoryFor(const std::string& dataDirectory, const std::string& executableDirectory);

// The name under the game's own directory under $XDG_DATA_HOME/korvane2/ for a
// read-only data directory that is not the installed demo's: NAME-XXXXXXXX as
// above, from its canonical path (canonicalDirectory, without a trailing '/').
std::string KitGameFilesName(const std::string& canonicalDirectory);

// The file `name` (a plain file name such as "Options.ini") to read: the one in
// the game-files directory when it holds a regular file of that name, else the
// one in the data directory (which may not exist either).
std::string KitGameFileToRead(const std::string& dataDirectory, const char* name);

// Creates the directory (a host path) and every missing directory above it;
// true when it exists afterwards.
bool KitMakeDirectories(const std::string& directory);
