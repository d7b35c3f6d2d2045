/*
 * Turns the text of a level file into a record of its background, corners, exits and waypoints,
 * and checks that the waypoints connect. The parser pulls labels and values through one reader in
 * the fixed order of the file, so each read has to consume exactly its own piece for the next to
 * line up. Past the four opening bytes, bad content does not stop the parse: it becomes an entry
 * in the caller's problem list, with its line. The connection check runs on a parsed level, as it
 * relies on the counts and neighbour indices being within bounds.
 */
#include "game/level_file.h"

#include <algorithm>
#include <cstring>

#include "qecore/qestreammembuffer.h"

namespace {

// Reads the level's words and numbers, remembering where each one stood so that
// problems can name their line.
class LevelReader {
public:
    // Keeps the data pointer without copying the bytes, so they must outlive the reader.
    LevelReader(const uint8_t* data, uint32_t size, std::vector<LevelFileProblem>* problems)
        : data(data), size(size), problems(problems)
    {
        stream.Attach(data, size);
        stream.Seek(4);
        // Scans from byte 0, opening mark included, so that line numbers match the file. The
        // offsets come out in ascending order, which the binary search in LineOf needs.
        for (uint32_t i = 0; i < size; ++i)
            if (data[i] == '\n')
                lineEnds.push_back(i);
    }

    // Nothing but blanks remains.
    bool AtEnd() { return NextNonBlank() >= size; }

    // The line of the next thing to be read (after blanks).
    uint32_t NextLine() { return LineOf(NextNonBlank()); }

    // A keyword: read as a word; a different word is a problem, not an error.
    void Keyword(const char* expected)
    {
        // Taken before the read, because ReadToken moves the position that NextLine starts from.
        uint32_t line = NextLine();
        std::string word = stream.ReadToken();
        if (word.empty())
            Report(line, std::string("the file ends where \"") + expected + "\" should stand");
        else if (word != expected)
            Report(line, "expected \"" + std::string(expected) + "\", found \"" + word + "\"", true);
    }

    // The text in what completes the message of CheckNotEnd, as in "the file ends before the exit
    // count".
    float Float(const char* what)
    {
        CheckNotEnd(what);
        return stream.ReadFloatText();
    }

    int32_t Int(const char* what)
    {
        CheckNotEnd(what);
        return stream.ReadIntText();
    }

    std::string Quoted(const char* what)
    {
        CheckNotEnd(what);
        return stream.ReadQuotedText();
    }

    void Report(uint32_t line, std::string message, bool harmless = false)
    {
        if (problems)
            problems->push_back(LevelFileProblem{line, std::move(message), harmless});
    }

private:
    // Reports the end of the text once per reader. Without endReported, a file cut short would add
    // an entry for every value still asked for.
    void CheckNotEnd(const char* what)
    {
        if (!endReported && NextNonBlank() >= size) {
            endReported = true;
            Report(LineOf(size), std::string("the file ends before ") + what);
        }
    }

    // Offset of the first byte at or after the position that is not a blank.
    uint32_t NextNonBlank()
    {
        // Works on a copy of the position, so looking ahead does not move the stream.
        uint32_t at = stream.Tell();
        while (at < size && (data[at] == 0 || data[at] == '\t' || data[at] == '\n' || data[at] == '\r' || data[at] == ' '))
            ++at;
        return at;
    }

    // 1-based line of a byte offset: one more than the line feeds before it.
    uint32_t LineOf(uint32_t offset) const
    {
        return 1 + uint32_t(std::lower_bound(lineEnds.begin(), lineEnds.end(), offset) - lineEnds.begin());
    }

    const uint8_t* data;
    uint32_t size;
    std::vector<LevelFileProblem>* problems;
    QeStreamMemBuffer stream;
    std::vector<uint32_t> lineEnds;   // offsets of the line feeds
    bool endReported = false;
};

const char* const kCornerLabels[4] = {"Top_Left", "Top_Right", "Bottom_Right", "Bottom_Left"};

} // namespace

// Returns false, leaving *out untouched, only for null data, a null out, fewer than 4 bytes or a
// wrong opening mark. True therefore does not mean the level is free of problems. A null problems
// list just drops the reports.
bool LevelFileParse(const void* data, uint32_t size, LevelFileData* out, std::vector<LevelFileProblem>* problems)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < 4 || memcmp(bytes, "KRVL", 4) != 0 || !out)
        return false;

    LevelFileData level;
    LevelReader in(bytes, size, problems);

    in.Keyword("Background");
    level.background = in.Quoted("the background name");

    for (int c = 0; c < 4; ++c) {
        LevelCornerRecord& corner = level.corners[c];
        in.Keyword(kCornerLabels[c]);
        in.Keyword("Ang");
        for (float& v : corner.ang)
            v = in.Float("a corner angle");
        in.Keyword("Pos");
        for (float& v : corner.pos)
            v = in.Float("a corner position");
        in.Keyword("2DPos");
        for (float& v : corner.screen)
            v = in.Float("a corner's 2D position");
    }

    in.Keyword("NbDest");
    // A negative count wraps to a huge one, so the loop below then runs until the text ends.
    uint32_t declaredExits = uint32_t(in.Int("the exit count"));
    // The records the level keeps are read even past the end of the text (as
    // zeros); the dropped ones only while text remains, which bounds the loop.
    for (uint32_t i = 0; i < declaredExits && (i < kLevelMaxExits || !in.AtEnd()); ++i) {
        LevelExitRecord exit;
        exit.line = in.NextLine();
        in.Keyword("Exit");
        exit.x = in.Float("an exit's x");
        exit.y = in.Float("an exit's y");
        exit.radius = in.Float("an exit's radius");
        exit.target = in.Quoted("an exit's target");
        exit.flag = in.Int("an exit's flag") >= 1;
        exit.value = in.Int("an exit's value");
        exit.condition = in.Int("an exit's condition");
        // With 14 exits declared, 0 to 11 are kept, 12 brings the single report, and 13 is read
        // and dropped. Reading the surplus brings the stream to "NbWaypoints".
        if (i < kLevelMaxExits)
            level.exits[level.exitCount++] = exit;
        else if (i == kLevelMaxExits)
            in.Report(exit.line, "more than 12 exits: the rest are ignored");
    }

    in.Keyword("NbWaypoints");
    uint32_t declaredWaypoints = uint32_t(in.Int("the waypoint count"));
    if (declaredWaypoints > kLevelMaxWaypoints) {
        in.Report(in.NextLine(), "more than 64 waypoints: only the first 64 are read");
        // Surplus waypoints can stay unread, unlike surplus exits, since nothing after them is
        // parsed.
        declaredWaypoints = kLevelMaxWaypoints;
    }
    for (uint32_t i = 0; i < declaredWaypoints; ++i) {
        LevelWaypointRecord& wp = level.waypoints[i];
        wp.line = in.NextLine();
        in.Keyword("WP");
        wp.x = in.Float("a waypoint's x");
        wp.y = in.Float("a waypoint's y");
        wp.index = uint32_t(in.Int("a waypoint's index"));
        uint32_t declared = uint32_t(in.Int("a waypoint's neighbour count"));
        wp.neighbourCount = 0;
        for (uint32_t n = 0; n < declared && (n < kLevelMaxNeighbours || !in.AtEnd()); ++n) {
            int32_t neighbour = in.Int("a neighbour");
            // Neighbours come in pairs of numbers; the second is read only to step over it.
            in.Int("a neighbour's second number");
            if (n == kLevelMaxNeighbours)
                in.Report(wp.line, "waypoint " + std::to_string(i) + " has more than 10 neighbours: the rest are ignored");
            if (n >= kLevelMaxNeighbours)
                continue;
            wp.neighbours[wp.neighbourCount++] = uint32_t(neighbour);
        }
        // Harmless because neighbours refer to a waypoint's position in the array, not to this
        // number.
        if (wp.index != i)
            in.Report(wp.line, "waypoint " + std::to_string(i) + " gives the index " + std::to_string(wp.index), true);
        level.waypointCount = i + 1;
    }

    // Neighbour indices must name waypoints of this level.
    for (uint32_t i = 0; i < level.waypointCount; ++i) {
        LevelWaypointRecord& wp = level.waypoints[i];
        // Done after all waypoints are read, since a neighbour may name a later one. The list is
        // compacted in place: with 5 waypoints, {1, 9, 3} becomes {1, 3}. A negative neighbour has
        // wrapped to a large value, so it fails the same test.
        uint32_t kept = 0;
        for (uint32_t n = 0; n < wp.neighbourCount; ++n) {
            if (wp.neighbours[n] < level.waypointCount) {
                wp.neighbours[kept++] = wp.neighbours[n];
            } else {
                in.Report(wp.line, "waypoint " + std::to_string(i) + " names neighbour " +
                                       std::to_string(int32_t(wp.neighbours[n])) + ", which does not exist");
            }
        }
        wp.neighbourCount = kept;
    }

    *out = std::move(level);
    return true;
}

// Adds to the list without clearing it, and one waypoint can be reported by both passes. With only
// the edges 0 to 1 and 2 to 0, the first pass reports 2 and the second reports 1.
void LevelFileCheckGraph(const LevelFileData& level, std::vector<LevelFileProblem>* problems)
{
    uint32_t count = level.waypointCount;
    if (count == 0 || !problems)
        return;

    // Reachability from waypoint 0 along the edges, then against them.
    for (int pass = 0; pass < 2; ++pass) {
        bool reached[kLevelMaxWaypoints] = {};
        uint32_t stack[kLevelMaxWaypoints];
        uint32_t top = 0;
        reached[0] = true;
        stack[top++] = 0;
        while (top > 0) {
            uint32_t at = stack[--top];
            for (uint32_t other = 0; other < count; ++other) {
                if (reached[other])
                    continue;
                // The second pass swaps the ends of the edge: it looks in the other waypoint's
                // list for the current one, so no reversed graph has to be built.
                const LevelWaypointRecord& from = pass == 0 ? level.waypoints[at] : level.waypoints[other];
                uint32_t to = pass == 0 ? other : at;
                if (std::find(from.neighbours, from.neighbours + from.neighbourCount, to) !=
                    from.neighbours + from.neighbourCount) {
                    // Marked when pushed, not when popped, so each waypoint enters the stack at
                    // most once and kLevelMaxWaypoints places are enough.
                    reached[other] = true;
                    stack[top++] = other;
                }
            }
        }
        for (uint32_t i = 0; i < count; ++i)
            if (!reached[i])
                problems->push_back(LevelFileProblem{
                    level.waypoints[i].line,
                    "waypoint " + std::to_string(i) +
                        (pass == 0 ? " cannot be reached from waypoint 0" : " has no way back to waypoint 0")});
    }
}
