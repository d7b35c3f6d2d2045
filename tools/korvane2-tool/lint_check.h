#pragma once
// The consistency check of a game data directory (korvane2-tool lint).
//
// It reads the data the way the game does: the three packages through the
// package reader, descriptions and help pages through the kit's key/value
// reader, levels through the game's level file parser, and loose files through
// the kit's path translation. Every problem is printed as FILE:LINE: message
// (FILE is the package path followed by the entry name, LINE 0 is left out):
// - a description that does not start with SceneType, or whose type builds an
//   empty scene;
// - a scene number named by an Exit, a level exit, a Next or a RETURNSCENE that
//   has no description, unless the line carries a comment "; no such scene"
//   (an exit that leaves the game on purpose, back to the parked game);
// - a picture, music, sound, voice, animation, video, help page, dialog or
//   notebook topic that a description or help page names and that is missing,
//   the second skin's picture when a ChangeSkin asks for it, and the bar
//   picture and help page of object 1, which is always carried;
// - a level that does not parse, declares more than 12 exits, 64 waypoints or
//   10 neighbours per waypoint, names a neighbour that does not exist, or whose
//   walk graph is not connected both ways, or that the game's level loader
//   refuses (a number that is not finite, corners that leave no walk area);
// - a line of Lang.txt that the game's language table parser skips;
// - a mesh the game's mesh loader refuses, and a mesh texture that is missing,
//   leads out of the data directory or does not decode;
// - a music, sound or voice file the sound kit cannot load;
// - an MPEG stream (video scene or animation) that decodes to no picture, or
//   whose decoding stops before the end of its file (the rest is never shown).
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/file.h"

struct LevelFileData;

class LintChecker {
public:
    LintChecker(std::string dataDirectory, FILE* out);
    // Checks the whole directory; 0 when no problem was found, else 1.
    int Run();
    uint32_t Problems() const { return problemCount; }

    // One entry of a description or help page, with the line it stands on.
    struct Pair {
        std::string key, value;
        uint32_t line;
        bool intendedMissing;             // the line's comment says "no such scene"
    };
    // The entries of a text in order, read as the game's key/value reader reads them.
    static std::vector<Pair> Pairs(const std::string& text);

private:
    struct Package {
        KitFile file;
        std::string where;                // path relative to the data directory
        std::vector<std::string> names;   // entry names in index order
        std::set<std::string> lowerNames;
    };
    struct DialogLine {
        std::string voice;
        uint32_t line;
    };

    void Problem(const std::string& where, uint32_t line, const std::string& message);
    bool LooseExists(const std::string& relative) const;
    bool OpenPackage(Package& package, const char* relative);
    bool Has(const Package& package, const std::string& name) const;
    bool Read(Package& package, const std::string& name, std::string* text);

    void ReadDialogs();
    void CheckDialog(const std::string& where, uint32_t line, unsigned dialog);
    void CheckSceneTarget(const std::string& where, const Pair& pair, uint32_t scene, const char* what);
    void CheckGraphic(const std::string& where, uint32_t line, const std::string& name);
    void CheckLoose(const std::string& where, uint32_t line, const std::string& relative, const char* what);
    void CheckLevel(const std::string& name);
    void CheckDescription(const std::string& name, uint32_t number);
    void CheckGameScene(const std::string& where, uint32_t number, bool interfaceEnabled, const std::vector<Pair>& pairs);
    void CheckVideoScene(const std::string& where, uint32_t number, const std::vector<Pair>& pairs);
    void CheckHelpPage(const std::string& name);
    // The checks of the files read whole by their own loaders (lint_files.cpp).
    bool ReadLoose(const std::string& relative, std::string* bytes);
    std::vector<std::string> LooseNames(const std::string& directory, const char* extension) const;
    void CheckLevelUsable(const std::string& where, const std::string& text, const LevelFileData& level);
    void CheckMesh(const std::string& relative);
    void CheckPicture(const std::string& where, const std::string& relative, const char* what);
    void CheckSample(const std::string& relative);
    void CheckStream(const std::string& relative);
    void CheckLooseFiles();

    std::string dataDir;
    FILE* out;
    uint32_t problemCount = 0;
    Package sceneData, graphics, lang;
    std::set<uint32_t> scenes;                        // numbers with a description
    std::map<unsigned, std::vector<DialogLine>> dialogs;
    std::set<unsigned> checkedDialogs;
    std::set<unsigned> objects;                       // objects the inventory can hold (1 always)
    std::set<std::string> checkedPages;
    std::vector<std::string> pendingPages;
};
