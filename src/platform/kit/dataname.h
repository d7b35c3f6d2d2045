#pragma once
// Names that a game's data gives for loose files (a scene's music, a help page's
// sound, a language line's voice, a mesh's texture) must name a file inside the
// data directory: the game and the checker refuse any other with the same rule.
//
// A name is looked up in a directory below the data directory ("MUSIC",
// "DIALOG", or "" for the data directory itself), with '\' or '/' between the
// components. It is refused when it is absolute (it starts with a separator),
// when it holds a drive colon (any ':'), or when its ".." components, walked
// from that directory, climb above the data directory at any point: "..\x.wav"
// below MUSIC names the data directory's x.wav and is fine, "..\..\x.wav" is
// not, and neither is "..\..\game\x.wav", which may come back in by a name the
// game cannot know. "." and empty components stay where they are.
//
// Names of package entries are not loose names: packages find entries by their
// last component alone, so no entry name can lead anywhere.

#include <string>

// Null when directory + name stays inside the data directory; otherwise a short
// reason for a message ("an absolute name", ...). Null texts count as empty.
const char* KitDataNameProblem(const char* directory, const char* name);

// The same as a yes or no.
inline bool KitDataNameInside(const char* directory, const char* name)
{
    return KitDataNameProblem(directory, name) == nullptr;
}

// The name as messages give it: directory, '/', name, with every '\' made '/'
// and nothing else changed, so a refused name reads as the data wrote it
// ("MUSIC/../../x.wav", "MUSIC//x.wav"; an empty directory gives the name alone).
std::string KitDataFileName(const char* directory, const char* name);
