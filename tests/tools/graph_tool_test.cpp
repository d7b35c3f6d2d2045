// korvane2-tool graph: the demo's scene graph holds every scene and every way
// between them that its descriptions, levels and help pages give, and nothing
// else; a small game shows how each kind of way is drawn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "game/level_file.h"
#include "game/scene/helpdocument.h"
#include "game/scene/scenedescription.h"
#include "game/scene/valuescan.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tools/tool_run.h"

namespace fs = std::filesystem;

namespace {

// An edge: from, to, and the label's first line (what kind of way it is).
using Edge = std::tuple<std::string, std::string, std::string>;

struct Dot {
    std::map<std::string, std::string> nodes;   // id -> label
    std::multiset<Edge> edges;
    std::map<Edge, std::string> fullLabels;       // the whole label and style of an edge
};

Dot ParseDot(const std::string& text)
{
    Dot dot;
    const std::regex node(R"re(^  (\w+) \[label="((?:[^"\\]|\\.)*)".*\];$)re");
    const std::regex edge(R"re(^  (\w+) -> (\w+) \[label="((?:[^"\\]|\\.)*)"(.*)\];$)re");
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, edge)) {
            const std::string label = m[3];
            const Edge e{m[1], m[2], label.substr(0, label.find("\\n"))};
            dot.edges.insert(e);
            dot.fullLabels[e] = label + m[4].str();
        } else if (std::regex_match(line, m, node)) {
            dot.nodes[m[1]] = m[2];
        }
    }
    return dot;
}

// The pairs of a description or page, read with the game's own reader.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    KitIniReader reader;
    if (IniOpenMemory(&reader, text.data(), text.size()) != 0)
        return pairs;
    char key[512], value[512];
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value))
        pairs.emplace_back(key, value);
    IniClose(&reader);
    return pairs;
}

std::string Scene(uint32_t number)
{
    return "s" + std::to_string(number);
}

// Every scene and every way out of it, read from the demo's sources (not from
// the packed data the tool reads) with the game's parsers, and the condition
// each way needs as a state list ("" when it always holds).
void DemoFromSources(std::set<std::string>* scenes, std::multiset<Edge>* edges, std::map<Edge, std::string>* conditions)
{
    const fs::path dir = fs::path(K2_SOURCE_DIR) / "demo/src/scenes";
    for (const fs::directory_entry& f : fs::directory_iterator(dir)) {
        const std::string name = f.path().filename().string();
        const std::string text = ReadWholeFile(f.path().string());
        if (f.path().extension() != ".ini")
            continue;
        const auto pairs = Pairs(text);
        const bool description = name.size() == 9;   // five digits and ".ini" in the demo
        if (!description) {
            const std::string page = "p" + name.substr(0, name.size() - 4) + "_ini";
            for (const auto& p : pairs) {
                HelpLine line;
                if (!HelpLineParse(p.first.c_str(), p.second.c_str(), "", &line))
                    continue;
                uint32_t scene = 0;
                if (line.key == HELP_KEY_RETURNSCENE && SceneFromReturnName(line.record.name, &scene)) {
                    edges->insert({page, Scene(scene), "RETURNSCENE"});
                    (*conditions)[{page, Scene(scene), "RETURNSCENE"}] = line.record.condition;
                }
                if (line.key == HELP_KEY_SCENE)
                    edges->insert({page, "p" + std::string(line.record.name).substr(0, strlen(line.record.name) - 4) +
                                             "_ini", "SCENE"});
            }
            continue;
        }
        const uint32_t number = uint32_t(std::stoul(name));
        scenes->insert(Scene(number));
        ASSERT_FALSE(pairs.empty()) << name;
        const int type = StrToInt(pairs[0].second.c_str(), 10);
        if (type == 2) {
            for (const auto& p : pairs)
                if (StrEqual(p.first.c_str(), "Next", true))
                    edges->insert({Scene(number), Scene(uint32_t(StrToInt(p.second.c_str(), 10))), "Next"});
            continue;
        }
        const fs::path levelPath = dir / (name.substr(0, 5) + ".krv");
        const bool hasLevel = fs::exists(levelPath);
        for (size_t i = 1; i < pairs.size(); ++i) {
            SceneEntry entry;
            if (SceneEntryParse(pairs[i].first.c_str(), pairs[i].second.c_str(), &entry) && entry.hasZone &&
                entry.zone.type == ZONE_EXIT) {
                const Edge e{Scene(number), Scene(entry.zone.id),
                             ZoneIsAutomatic(entry.zone) ? "automatic exit" : "Exit zone"};
                edges->insert(e);
                (*conditions)[e] = entry.zone.condition;
            }
        }
        if (hasLevel) {
            const std::string level = ReadWholeFile(levelPath.string());
            LevelFileData data;
            ASSERT_TRUE(LevelFileParse(level.data(), uint32_t(level.size()), &data, nullptr)) << levelPath;
            for (uint32_t e = 0; e < data.exitCount; ++e)
                if (data.exits[e].target != "FirstSpawn.krv") {
                    const Edge edge{Scene(number), Scene(uint32_t(std::stoul(data.exits[e].target))),
                                    "level exit " + data.exits[e].target};
                    edges->insert(edge);
                    (*conditions)[edge] = std::to_string(data.exits[e].condition);
                }
        }
    }
}

TEST(GraphTool, TheDemosGraphHoldsEverySceneAndEveryWayBetweenThem)
{
    std::string out;
    ASSERT_EQ(RunTool("graph " + ShellQuote(K2_DEMO_DIR) + " 2>/dev/null", &out), 0) << out;
    const Dot dot = ParseDot(out);

    std::set<std::string> scenes;
    std::multiset<Edge> expected;
    std::map<Edge, std::string> conditions;
    DemoFromSources(&scenes, &expected, &conditions);
    ASSERT_FALSE(scenes.empty());
    // A node for every scene with a description, and no other (beside the
    // menu, the eye, the pages and the scene that does not exist).
    std::set<std::string> drawnScenes;
    for (const auto& n : dot.nodes)
        if (n.first[0] == 's' && n.second.find("no such scene") == std::string::npos)
            drawnScenes.insert(n.first);
    EXPECT_EQ(drawnScenes, scenes);

    // The graph's ways between scenes and pages, without those of the front end
    // (the menu, the divine eye, a missing scene's way back), are exactly the
    // demo's.
    std::multiset<Edge> drawn;
    for (const Edge& e : dot.edges)
        if (std::get<0>(e) != "menu" && std::get<0>(e) != "eye" && std::get<1>(e) != "menu")
            drawn.insert(e);
    EXPECT_EQ(drawn, expected);

    // Each way is labelled with the condition it needs: none when it always
    // holds (1), "arrival only" for a level exit whose condition never holds (0).
    for (const auto& c : conditions) {
        auto label = dot.fullLabels.find(c.first);
        ASSERT_NE(label, dot.fullLabels.end()) << std::get<0>(c.first) << " -> " << std::get<1>(c.first);
        const bool level = std::get<2>(c.first).compare(0, 10, "level exit") == 0;
        if (c.second.empty() || c.second == "1")
            EXPECT_EQ(label->second.find("\\nif "), std::string::npos) << label->second;
        else if (level && c.second == "0")
            EXPECT_NE(label->second.find("(arrival only)"), std::string::npos) << label->second;
        else
            EXPECT_NE(label->second.find("\\nif " + c.second), std::string::npos) << label->second;
    }

    // Names and kinds from the descriptions.
    EXPECT_EQ(dot.nodes.at("s10450"), "10450\\nvideo scene\\nClimbing the stairs");
    EXPECT_EQ(dot.nodes.at("s90500"), "90500\\ngame scene, no interface\\nAboard the ferry");
    // The front end's ways, and the scene that does not exist.
    for (const Edge& e : {Edge{"menu", "s90500", "New game"}, Edge{"menu", "s90600", "Help"},
                          Edge{"s90000", "menu", "at start-up: the intro's end"},
                          Edge{"s99999", "menu", "back to the menu"}, Edge{"eye", "p1_ini", "object 1"},
                          Edge{"eye", "p5_ini", "object 5"}})
        EXPECT_EQ(dot.edges.count(e), 1u) << std::get<0>(e) << " -> " << std::get<1>(e);
    EXPECT_EQ(dot.nodes.at("s99999"), "99999\\nno such scene");
}

// A small game: each line a way the game has, and how the graph draws it.
TEST(GraphTool, DrawsEachKindOfWay)
{
    TempDir dir;
    const std::string level =
        "KRVL\nBackground \"a\"\n"
        "Top_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 0\nTop_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 0\n"
        "Bottom_Right Ang 0 0 0 Pos 0 0 0 2DPos 800 600\nBottom_Left Ang 0 0 0 Pos 0 0 0 2DPos 0 600\n"
        "NbDest 3\nExit 10 10 5 \"FirstSpawn.krv\" 1 0 1\nExit 20 20 5 \"10002.krv\" 1 0 -12\n"
        "Exit 30 30 5 \"10003.krv\" 1 0 0\nNbWaypoints 1\nWP 10 10 0 0\n";
    dir.Write("src/10001.ini", "SceneType = 0\n; The first room: with a level\nExit = 10004 0 0 9 9 1 0\n"
                               "Exit = 10005 -1 -1 -1 -1 7,-8 0\nObject = 3 0 0 9 9 1 0 0 0\n");
    dir.Write("src/10001.krv", level);
    dir.Write("src/10002.ini", "SceneType = 2\n# A video without Next\n");
    dir.Write("src/10003.ini", "SceneType = 4\nExit = 10002 0 0 9 9 -5 0\n");
    dir.Write("src/10005.ini", "Music = x.wav\nSceneType = 0\n");
    dir.Write("src/1.ini", "; The journal\nRETURNSCENE = 10003.ini 0 0 9 9 4 0\nSCENE = 3.ini 0 0 9 9 1 0\n");
    dir.Write("src/3.ini", "; Object 3's page\nRETURN = 0 0 319 239 1 0\n");
    fs::create_directories(dir / "game/SCENE");
    std::string out;
    ASSERT_EQ(RunTool("pack " + ShellQuote(dir / "src") + " " + ShellQuote(dir / "game/SCENE/Demo_Scenes.epk"), &out), 0)
        << out;
    ASSERT_EQ(RunTool("graph " + ShellQuote(dir / "game") + " 2>/dev/null", &out), 0) << out;
    const Dot dot = ParseDot(out);

    const std::map<Edge, std::string> ways = {
        // A tapped Exit zone in a scene with a level: its taps do nothing.
        {{"s10001", "s10004", "Exit zone"}, "Exit zone\\n(the level's exits lead out), style=dotted"},
        {{"s10001", "s10005", "automatic exit"}, "automatic exit\\nif 7,-8, style=dashed"},
        {{"s10001", "s10002", "level exit 10002.krv"}, "level exit 10002.krv\\nif -12"},
        {{"s10001", "s10003", "level exit 10003.krv"}, "level exit 10003.krv\\n(arrival only), style=dotted"},
        {{"s10002", "s10002", "no Next: plays again"}, "no Next: plays again"},
        {{"s10003", "s10002", "Exit zone"}, "Exit zone\\nif -5"},
        {{"p1_ini", "s10003", "RETURNSCENE"}, "RETURNSCENE\\nif 4"},
        {{"p1_ini", "p3_ini", "SCENE"}, "SCENE"},
        {{"eye", "p1_ini", "object 1"}, "object 1, style=dashed"},
        {{"eye", "p3_ini", "object 3"}, "object 3, style=dashed"},
        {{"s10004", "menu", "back to the menu"}, "back to the menu, style=dashed"},
        // The front end starts New game and Help, which this game lacks.
        {{"menu", "s90500", "New game"}, "New game, style=dashed"},
        {{"menu", "s90600", "Help"}, "Help, style=dashed"},
        {{"s90500", "menu", "back to the menu"}, "back to the menu, style=dashed"},
        {{"s90600", "menu", "back to the menu"}, "back to the menu, style=dashed"},
    };
    for (const auto& w : ways) {
        auto it = dot.fullLabels.find(w.first);
        ASSERT_NE(it, dot.fullLabels.end()) << std::get<0>(w.first) << " -> " << std::get<1>(w.first) << "\n" << out;
        EXPECT_EQ(it->second, w.second);
    }
    EXPECT_EQ(dot.nodes.at("s10001"), "10001\\ngame scene\\nThe first room");
    EXPECT_EQ(dot.nodes.at("s10002"), "10002\\nvideo scene\\nA video without Next");
    EXPECT_EQ(dot.nodes.at("s10005"), "10005\\nbuilds no scene");
    EXPECT_EQ(dot.nodes.at("s10004"), "10004\\nno such scene");
    EXPECT_EQ(dot.nodes.at("p3_ini"), "3.ini\\nhelp page\\nObject 3's page");
    // The FirstSpawn.krv exit leads to no scene; a missing description has no way out.
    for (const Edge& e : dot.edges)
        EXPECT_NE(std::get<1>(e), "s0");
    EXPECT_EQ(dot.edges.size(), ways.size());

    EXPECT_EQ(RunTool("graph " + ShellQuote(dir / "nowhere"), &out), 1) << out;
    EXPECT_NE(out.find("Demo_Scenes.epk"), std::string::npos) << out;
}

} // namespace
