// graph DATA_DIR: the game's scene graph as Graphviz DOT.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "epk/package.h"
#include "game/frontend.h"
#include "game/level_file.h"
#include "game/scene/helpdocument.h"
#include "game/scene/scenedescription.h"
#include "game/scene/valuescan.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "lint/lint.h"
#include "tool.h"

namespace {

// The scenes the front end starts, and what starts them.
const struct {
    uint32_t scene;
    // Becomes the label of the dashed edge from the main menu.
    const char* role;
} kFrontEnd[] = {{kNewGameScene, "New game"}, {kHelpScene, "Help"}};

// Both ends are DOT node ids and are printed without quotes, so they must stay plain letters,
// digits and underscores. The label is raw text that Quote escapes at printing. The style is kept
// as a bare pointer and must outlive the graph, as the string literals passed here do.
struct Edge {
    std::string from, to, label;
    const char* style;     // "" solid, "dashed", "dotted"
};

// Filled completely before anything is printed, because which targets lack a description is known
// only once every entry has been read. The ordered maps and sets make the same data print in the
// same order.
struct Graph {
    std::map<uint32_t, std::string> scenes;          // number -> node label
    std::map<std::string, std::string> pages;        // node id -> label
    std::vector<Edge> edges;
    std::set<uint32_t> targets;                      // every scene an edge leads to
    std::set<uint32_t> objects = {1};                // objects the bag can hold (1 always)
};

std::string SceneNode(uint32_t scene)
{
    // The letter keeps scene ids apart from page ids, which start with "p", and from the fixed
    // nodes "menu" and "eye".
    return "s" + std::to_string(scene);
}

// A page's node id: "p" and its name's letters and digits.
std::string PageNode(const std::string& name)
{
    std::string id = "p";
    // Folding the case gives a link and the entry it names one id however each is spelled:
    // "12.INI" and "12.ini" both become "p12_ini".
    for (char c : StrLower(name))
        id += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
    return id;
}

// Text for a DOT string: quotes and backslashes escaped, Latin-1 as UTF-8.
std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, a Latin-1 letter would be negative where char is signed, and the test
        // for 0x80 and above would miss it.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A line break becomes a backslash and an n, which DOT shows as a new line in the label.
        // Other control characters match no branch and are dropped.
        if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + char(c);
        else if (c >= 0x80) {
            // Two bytes cover all of Latin-1: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c >= 0x20)
            out += char(c);
    }
    return out + "\"";
}

// The first comment of a text, up to its first ':', ',', '.', ';' or '(' and
// at most 40 characters: what the description's author calls the scene.
std::string CommentName(const std::string& text)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        const size_t at = line.find_first_not_of(" \t");
        // The comment may stand on any line and be indented; lines before it that hold keys or
        // nothing are passed over.
        if (at != std::string::npos && (line[at] == ';' || line[at] == '#')) {
            std::string name = line.substr(at + 1);
            // The carriage return is a stop too, so files with CRLF line ends leave none in the
            // name. "; The hall: by day" gives "The hall".
            name = name.substr(0, name.find_first_of(":,.;(\r"));
            while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
                name.pop_back();
            name.erase(0, name.find_first_not_of(" \t"));
            // 37 characters and the three dots make exactly 40.
            if (name.size() > 40)
                name = name.substr(0, 37) + "...";
            // Returns even when the name came out empty: after "; (draft)" no later comment is
            // tried, and the label gets no name line.
            return name;
        }
        start = end + 1;
    }
    return "";
}

// The result carries its own leading line break, so callers append it straight to a label. An
// empty list and "1" add nothing; "12,-40" adds a line "if 12,-40".
std::string Condition(const char* list)
{
    const std::string l = list;
    return l.empty() || l == "1" ? "" : "\nif " + l;
}

void Connect(Graph* graph, const std::string& from, uint32_t scene, const std::string& label, const char* style = "")
{
    graph->edges.push_back({from, SceneNode(scene), label, style});
    graph->targets.insert(scene);
}

// A game scene's edges: its Exit zones and its level's exits.
void AddGameScene(Graph* graph, uint32_t number, KitIniReader* reader, const std::string* level)
{
    LevelFileData data;
    // False both when the package has no level for the scene and when the level does not parse;
    // the Exit zones are then drawn as working exits.
    const bool hasLevel = level && LevelFileParse(level->data(), uint32_t(level->size()), &data, nullptr);
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    // Goes on from where RunGraph left the reader, after the first pair, which held the scene
    // type.
    while (IniReadPair(reader, key, sizeof key, value, sizeof value)) {
        SceneEntry entry;
        if (!SceneEntryParse(key, value, &entry) || !entry.hasZone)
            continue;
        // Must come before the Exit test, which skips all other zones: RunGraph later links the
        // divine eye to the pages of the objects gathered here.
        if (entry.zone.type == ZONE_OBJECT)
            graph->objects.insert(entry.zone.id);
        if (entry.zone.type != ZONE_EXIT)
            continue;
        const zone_t& z = entry.zone;
        const bool automatic = ZoneIsAutomatic(z);
        // A scene with a walk area leaves through its level's exits; taps on its
        // Exit zones do nothing (automatic ones still fire).
        if (hasLevel && !automatic)
            Connect(graph, SceneNode(number), z.id, "Exit zone\n(the level's exits lead out)" + Condition(z.condition),
                    "dotted");
        else
            Connect(graph, SceneNode(number), z.id,
                    std::string(automatic ? "automatic exit" : "Exit zone") + Condition(z.condition),
                    automatic ? "dashed" : "");
    }
    if (!hasLevel)
        return;
    for (uint32_t i = 0; i < data.exitCount && i < kLevelMaxExits; ++i) {
        const LevelExitRecord& e = data.exits[i];
        // The scene is the number the target starts with, as atoi reads it.
        const uint32_t target = uint32_t(atoi(e.target.c_str()));
        // atoi reads "10200.krv" as 10200 and gives 0 for a name that starts with no digits; such
        // an exit leads to no scene and gets no edge.
        if (target == 0)
            continue;
        // A level exit has a single number as its condition, not a list: 0 never holds, 1 always
        // holds and is not shown, and another value is printed after "if".
        const std::string label = "level exit " + e.target;
        if (e.condition == 0)   // never active: only where she arrives from that scene
            Connect(graph, SceneNode(number), target, label + "\n(arrival only)", "dotted");
        else
            Connect(graph, SceneNode(number), target,
                    label + (e.condition == 1 ? "" : "\nif " + std::to_string(e.condition)));
    }
}

void AddVideoScene(Graph* graph, uint32_t number, KitIniReader* reader)
{
    uint32_t next = 0;
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    // Reads to the end, so of several Next lines the last one counts.
    while (IniReadPair(reader, key, sizeof key, value, sizeof value))
        if (StrEqual(key, "Next", true))
            next = uint32_t(StrToInt(value, 10));
    // A missing Next and a Next of 0 are treated alike: the edge leads from the scene to itself.
    if (next == 0)
        Connect(graph, SceneNode(number), number, "no Next: plays again");
    else
        Connect(graph, SceneNode(number), next, "Next");
}

void AddHelpPage(Graph* graph, const std::string& name, const std::string& text)
{
    const std::string node = PageNode(name);
    KitIniReader reader;
    // The page's node is already in the graph, so a page that cannot be opened is still drawn,
    // only without edges.
    if (IniOpenMemory(&reader, text.data(), text.size()) != 0)
        return;
    char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
    std::string lastName;
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value)) {
        HelpLine line;
        if (!HelpLineParse(key, value, lastName.c_str(), &line))
            continue;
        // Skipped before lastName is set, so background and sprite lines do not change the name
        // handed to the parser for the next line.
        if (line.key == HELP_KEY_BACKGROUND || line.key == HELP_KEY_SPRITE)
            continue;
        lastName = line.record.name;
        if (line.key == HELP_KEY_SCENE) {
            // A link is looked up by its file name, as the package reader does.
            std::string page = line.record.name;
            const size_t slash = page.find_last_of("/\\");
            if (slash != std::string::npos)
                page = page.substr(slash + 1);
            // Only scenes go into targets, so a linked page that is not in the package gets no
            // node line of its own; Graphviz creates it from the edge, with its id as the label.
            graph->edges.push_back({node, PageNode(page), "SCENE" + Condition(line.record.condition), ""});
        } else if (line.key == HELP_KEY_RETURNSCENE) {
            uint32_t scene = 0;
            if (SceneFromReturnName(line.record.name, &scene))
                Connect(graph, node, scene, "RETURNSCENE" + Condition(line.record.condition));
        }
    }
    IniClose(&reader);
}

// RunGraph puts this text on the label's second line and picks the ellipse shape by searching for
// "video scene" there, so a change of that wording must be made in both places.
const char* KindName(int32_t type)
{
    switch (type) {
    case 0:
        return "game scene";
    case 4:
        return "game scene, no interface";
    case 2:
        return "video scene";
    }
    return "builds no scene";
}

int RunGraph(const ToolArgs& args)
{
    std::string dataDir = args.positional[0];
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
    KitFile file;
    if (!ToolOpenPackage(args, dataDir + "SCENE/Demo_Scenes.epk", KIT_FILE_READ, &file))
        return 1;
    // The entries by name, each read as the game finds it by that name.
    std::map<std::string, std::string> entries;   // folded name -> bytes
    std::map<std::string, std::string> names;     // folded name -> name
    for (uint32_t i = 0; i < file.package.count; ++i) {
        PackageEntryInfo info;
        // Reading is by name, so a repeated name would only fetch the same entry again. Names are
        // recorded after a successful read, and an entry that cannot be read stays out of the
        // graph.
        if (PackageGetEntry(&file, i, &info) != 0 || names.count(StrLower(info.name)))
            continue;
        void* data = nullptr;
        uint32_t size = 0;
        if (PackageReadEntry(&file, &data, &size, info.name) == 0) {
            entries[StrLower(info.name)] = std::string(static_cast<const char*>(data), size);
            names[StrLower(info.name)] = info.name;
        }
        MemFree(data);
    }
    // Can be closed this early because entries holds copies of all the bytes.
    FileClose(&file);

    Graph graph;
    for (const auto& entry : entries) {
        const std::string& name = names[entry.first];
        uint32_t number = 0;
        if (LintDescriptionNumber(name, &number)) {
            KitIniReader reader;
            char key[KIT_INI_TEXT_MAX + 1], value[KIT_INI_TEXT_MAX + 1];
            // Stays -1, "builds no scene", unless the very first pair is SceneType; a SceneType
            // further down is not looked for, and the scene gets a node but no edges of its own.
            int32_t type = -1;
            if (IniOpenMemory(&reader, entry.second.data(), entry.second.size()) == 0 &&
                IniReadPair(&reader, key, sizeof key, value, sizeof value) && StrEqual(key, "SceneType", true))
                type = StrToInt(value, 10);
            std::string label = std::to_string(number) + "\n" + KindName(type);
            const std::string comment = CommentName(entry.second);
            if (!comment.empty())
                label += "\n" + comment;
            graph.scenes[number] = label;
            char levelName[32];
            // Padded to five digits, so scene 300 looks for "00300.krv". The lookup uses the
            // folded name, as the keys of entries do.
            snprintf(levelName, sizeof levelName, "%05u.krv", unsigned(number));
            auto level = entries.find(StrLower(levelName));
            if (type == 0 || type == 4)
                AddGameScene(&graph, number, &reader, level == entries.end() ? nullptr : &level->second);
            else if (type == 2)
                AddVideoScene(&graph, number, &reader);
            IniClose(&reader);
        } else if (name.size() > 4 && StrLower(name.substr(name.size() - 4)) == ".ini") {
            std::string label = name + "\nhelp page";
            const std::string comment = CommentName(entry.second);
            if (!comment.empty())
                label += "\n" + comment;
            graph.pages[PageNode(name)] = label;
            AddHelpPage(&graph, name, entry.second);
        }
    }
    // The divine eye opens object N's page N.ini.
    for (uint32_t object : graph.objects) {
        const std::string page = std::to_string(object) + ".ini";
        // Objects without a page get no edge. This loop has to follow the one over the entries,
        // which fills both the objects and the pages.
        if (graph.pages.count(PageNode(page)))
            graph.edges.push_back({"eye", PageNode(page), "object " + std::to_string(object), "dashed"});
    }
    // The front end: the intro ends in the main menu, which starts New game and Help.
    if (graph.scenes.count(kIntroScene))
        graph.edges.push_back({SceneNode(kIntroScene), "menu", "at start-up: the intro's end", "dashed"});
    // Connect records these scenes as targets, so a game without a New game or Help description
    // shows them as missing.
    for (const auto& f : kFrontEnd)
        Connect(&graph, "menu", f.scene, f.role, "dashed");

    printf("digraph \"scenes\" {\n"
           "  rankdir=TB;\n"
           "  node [fontname=\"Helvetica\", fontsize=10];\n"
           "  edge [fontname=\"Helvetica\", fontsize=8];\n"
           "  menu [label=\"main menu\", shape=doublecircle];\n"
           "  eye [label=\"divine eye\", shape=doublecircle];\n");
    for (const auto& s : graph.scenes) {
        const bool video = s.second.find("\nvideo scene") != std::string::npos;
        printf("  %s [label=%s, shape=%s];\n", SceneNode(s.first).c_str(), Quote(s.second).c_str(),
               video ? "ellipse" : "box");
    }
    for (const auto& p : graph.pages)
        printf("  %s [label=%s, shape=note];\n", p.first.c_str(), Quote(p.second).c_str());
    // A scene without a description sends the player to the main menu.
    for (uint32_t missing : graph.targets)
        if (!graph.scenes.count(missing)) {
            printf("  %s [label=%s, shape=plaintext];\n", SceneNode(missing).c_str(),
                   Quote(std::to_string(missing) + "\nno such scene").c_str());
            // Printed directly, not added to the edges: the missing scenes are found only during
            // output.
            printf("  %s -> menu [label=\"back to the menu\", style=dashed];\n", SceneNode(missing).c_str());
        }
    for (const Edge& e : graph.edges)
        printf("  %s -> %s [label=%s%s%s];\n", e.from.c_str(), e.to.c_str(), Quote(e.label).c_str(),
               e.style[0] ? ", style=" : "", e.style);
    printf("}\n");
    // The output is buffered, so a full disk may show only at this flush; without the check the
    // command could report success for a cut-off graph.
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    return 0;
}

} // namespace

extern const ToolCommand kGraphCommand = {
    "graph", "DATA_DIR", "print the game's scene graph as Graphviz DOT",
    "Reads every description, help page and level of DATA_DIR/SCENE/Demo_Scenes.epk\n"
    "with the game's own parsers and prints the graph of scenes for Graphviz:\n"
    "  nodes   the main menu and the divine eye; each scene with its number, its kind (game scene,\n"
    "          game scene without the interface, video scene) and the name its\n"
    "          description's first comment gives; each help page; each scene an\n"
    "          edge names that has no description (it leads back to the menu)\n"
    "  edges   Exit zones (automatic ones dashed; in a scene with a walk area, taps\n"
    "          on them do nothing: dotted), level exits (an exit whose condition\n"
    "          is 0 is only an arrival point: dotted), a video's Next, a help\n"
    "          page's SCENE links and RETURNSCENE, the main menu's New game and\n"
    "          Help, the intro's end, and the divine eye's page of each object a\n"
    "          scene gives; labelled with the conditions they need\n"
    "          (\"if 12,-40\"; none when they always hold)\n"
    "Render it with Graphviz:  korvane2-tool graph DIR | dot -Tsvg > graph.svg\n",
    "", "", 1, 1, RunGraph};
