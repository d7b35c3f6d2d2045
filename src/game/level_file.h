#pragma once
// The walk-area level file: text after the magic "KRVL", read with the engine's
// stream text readers.
//
//     KRVL
//     Background "name"
//     Top_Left  Ang a b c  Pos x y z  2DPos u v     (then Top_Right, Bottom_Right, Bottom_Left)
//     NbDest 1
//     Exit 90 480 45 "FirstSpawn.krv" 1 0 1          (x y radius "target" flag value condition)
//     NbWaypoints 3
//     WP 400 500 0 1 1 0                            (x y index count, then count pairs: neighbour, ignored)
//
// Keywords are read as words and never compared by the game; any word is taken
// in their place. Text that ends early reads as empty words and zeros. 2D values
// are in level space (the screen scaled by 800 / screen width: 800 x 600).
//
// The level has room for 12 exits, 64 waypoints and 10 neighbours per waypoint.
// A file that declares more is read whole (so the records after it stay in
// step) and the extra records are dropped; a neighbour index at or above the
// waypoint count is dropped too. Each such repair, every keyword that is not the
// expected one, and text that ends early are reported as problems with the line
// they stand on, so that authoring tools can show them; the game ignores them.
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kLevelMaxExits = 12;
constexpr uint32_t kLevelMaxWaypoints = 64;
constexpr uint32_t kLevelMaxNeighbours = 10;

struct LevelCornerRecord {
    float ang[3] = {};      // mesh rotation, 1/4096 turn
    float pos[3] = {};      // mesh position
    float screen[2] = {};   // level 2D position
};

struct LevelExitRecord {
    float x = 0, y = 0, radius = 0; // circle in level 2D space
    bool flag = false;            // file value >= 1
    int32_t value = 0;
    int32_t condition = 0;        // a single state condition number
    std::string target;           // level name of the scene it leads to, e.g. "10020.krv"
    uint32_t line = 0;            // where the record starts in the file
};

struct LevelWaypointRecord {
    float x = 0, y = 0;
    uint32_t index = 0;           // as read from the file
    uint32_t neighbourCount = 0;
    uint32_t neighbours[kLevelMaxNeighbours] = {};
    uint32_t line = 0;
};

// The four corners in file order: top left, top right, bottom right, bottom left.
struct LevelFileData {
    std::string background;
    LevelCornerRecord corners[4];
    uint32_t exitCount = 0;
    LevelExitRecord exits[kLevelMaxExits];
    uint32_t waypointCount = 0;
    LevelWaypointRecord waypoints[kLevelMaxWaypoints];
};

struct LevelFileProblem {
    uint32_t line;                // 1-based
    std::string message;
    // The game reads the level the same as without it: a keyword other than the
    // expected one, a waypoint giving an index other than its own.
    bool harmless = false;
};

// Parses a level file's bytes. False only when the data does not start with the
// four bytes "KRVL" (out is then untouched); otherwise true, with the level in
// out and, when problems is not null, every problem found appended to it.
bool LevelFileParse(const void* data, uint32_t size, LevelFileData* out,
                    std::vector<LevelFileProblem>* problems);

// Checks the walk graph of a parsed level: the heroine must be able to walk
// from every waypoint to every other along the (directed) edges. Appends a
// problem for each waypoint that cannot be reached from waypoint 0 or cannot
// reach it.
void LevelFileCheckGraph(const LevelFileData& level, std::vector<LevelFileProblem>* problems);
