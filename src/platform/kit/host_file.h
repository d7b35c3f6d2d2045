#pragma once
// Small host files the kit keeps for the player beside the game: the window's
// settings, the game's icon, the screenshot directory. Paths here are host
// paths, taken as they are (no game-name translation).
#include <cstddef>
#include <string>

// Reads a regular file of at most maxBytes whole into *bytes (as far as its
// size said when it was opened). False (and *bytes empty) when it is missing,
// not a regular file (a directory, a FIFO, a device: never waited on), larger
// than maxBytes or unreadable.
bool KitReadSmallFile(const std::string& path, size_t maxBytes, std::string* bytes);

// Makes the directory and every missing one above it (mode 0777 less the
// umask, or `mode` when given). True when it is a directory afterwards.
bool KitMakeDirectories(const std::string& directory, unsigned mode = 0777);
