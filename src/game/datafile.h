#pragma once
// The game's word on the files of its data: the names its messages give them
// and the one line it writes when it refuses one (kit/refusal.h).
//
// Names are relative to the data directory with '/' between components; a
// package entry is the package's path followed by the entry's name as the
// package looks it up (its last component): "DATA/Graphics.epk/back_10100.png",
// "MUSIC/m_tower.wav", "DIALOG/d0900_01.dat".
//
// A file the game needs and does not find is refused as "missing"; the files it
// only probes for (a foreground, a level for each scene, the notebook's titles,
// a help page for each object) stay silent when missing.
#include <string>

// Whether a missing file is told.
enum DataNeed : int {
    DATA_PROBED = 0,   // optional: silent when missing
    DATA_NEEDED = 1,   // named by the data or by the game: "missing" is told
};

// Where package slot `slot` lies below the data directory with '\' separators
// ("\SCENE\Demo_Scenes.epk"); null for a slot that holds no package.
const char* PackagePath(int slot);

// "DATA/Graphics.epk/back_10100.png" for an entry of a slot's package.
std::string EntryFileName(int slot, const char* entry);
// A game path (BasePath followed by a relative name) as the kit names the file
// in what it tells (kit/path.h: KitDataRelativeName of its host path): below
// the data directory, '/' separators, each component as the directory holds it.
std::string DataFileName(const wchar_t* path);
// True when name stays inside the data directory below directory (the rule of
// kit/dataname.h); otherwise the file is refused with the rule's reason.
bool DataNameAccepted(const char* directory, const char* name);
