/*
 * Checks the packages of a game data directory against each other and against the loose files, and
 * prints each mismatch as one line. Run drives it: it opens the three packages, reads the dialog
 * table, collects the scene numbers, then checks descriptions, levels, help pages and loose files.
 * The order matters, because the later checks look things up in the sets filled earlier: scenes,
 * dialogs and the lower-case entry names. Game scene checks in turn fill the set of objects whose
 * help pages are checked afterwards. Problems go through one counter, which decides the exit code.
 */
#include "lint_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "epk/package.h"
#include "game/level_file.h"
#include "game/player/notebook.h"
#include "game/scene/scenedescription.h"
#include "kit/file.h"
#include "kit/ini.h"
#include "kit/text.h"
#include "tool.h"

namespace {

const char* const kScenePackage = "SCENE/Demo_Scenes.epk";
const char* const kLangPackage = "DATA/Demo_Lang.epk";
const char* const kGraphicsPackage = "DATA/Graphics.epk";

// Scene numbers the front end starts by itself.
const uint32_t kFrontEndScenes[] = {90000, 90500, 90600};

// The format must consume exactly one unsigned value. The result is cut at 63 characters, which is
// ample for the short file-name patterns used here.
std::string Format(const char* format, unsigned value)
{
    char buffer[64];
    snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// True for the name of a scene description exactly as "%5u.ini" writes it: the
// number right-aligned in five characters, space-padded, wider when it has more
// digits (scene 123456 is "123456.ini"), then ".ini" in any case.
bool IsDescriptionName(const std::string& name, uint32_t* number)
{
    // The shortest name is five characters plus ".ini", 9 in all; the longest is the ten digits of
    // a 32-bit number plus ".ini", 14 in all.
    if (name.size() < 9 || name.size() > 14 || ToolLower(name.substr(name.size() - 4)) != ".ini")
        return false;
    size_t end = name.size() - 4;
    size_t i = 0;
    while (i < end && name[i] == ' ')
        ++i;
    // Nothing but spaces before the extension: there is no number to read.
    if (i == end)
        return false;
    // At most ten digits get here, so 64 bits hold even 9999999999, and the range check can wait
    // until after the loop.
    uint64_t value = 0;
    for (; i < end; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        value = value * 10 + uint64_t(name[i] - '0');
    }
    // Formatting the number again and comparing catches wrong padding: "00012.ini" reads as 12,
    // but 12 is written "   12.ini", so the name is turned down.
    if (value > 0xFFFFFFFFu || ToolLower(name) != Format("%5u.ini", unsigned(value)))
        return false;
    *number = uint32_t(value);
    return true;
}

} // namespace

LintChecker::LintChecker(std::string dataDirectory, FILE* out)
    : dataDir(std::move(dataDirectory)), out(out)
{
    // An empty directory stays empty, so that relative paths are not turned into paths from the
    // root.
    if (!dataDir.empty() && dataDir.back() != '/')
        dataDir += '/';
}

// Every problem must be reported through here, since Run's result depends on the count. A line of
// 0 means that no line is known, and the number is left out of the message.
void LintChecker::Problem(const std::string& where, uint32_t line, const std::string& message)
{
    if (line)
        fprintf(out, "%s:%u: %s\n", where.c_str(), line, message.c_str());
    else
        fprintf(out, "%s: %s\n", where.c_str(), message.c_str());
    ++problemCount;
}

bool LintChecker::LooseExists(const std::string& relative) const
{
    return FileExists((dataDir + relative).c_str());
}

// On false the problem has already been reported. Run closes the file in either case, so nothing
// is closed here.
bool LintChecker::OpenPackage(Package& package, const char* relative)
{
    package.where = relative;
    std::string path = dataDir + relative;
    if (FileOpen(&package.file, path.c_str(), KIT_FILE_READ) != 0) {
        Problem(relative, 0, "the package is missing");
        return false;
    }
    // A file can open and still not be usable as a package, which gets a message of its own with
    // the package reader's reason.
    if (!package.file.package.usable) {
        Problem(relative, 0, std::string("not a usable package: ") + PackageProblemText(package.file.package.problem));
        return false;
    }
    // An entry whose information cannot be fetched gets no name in the list, so later lookups
    // treat it as absent.
    for (uint32_t i = 0; i < package.file.package.count; ++i) {
        PackageEntryInfo info;
        if (PackageGetEntry(&package.file, i, &info) == 0)
            package.names.push_back(info.name);
    }
    for (const std::string& name : package.names)
        package.lowerNames.insert(ToolLower(name));
    return true;
}

bool LintChecker::Has(const Package& package, const std::string& name) const
{
    // Looked up as the package reader looks names up: the file-name part only,
    // a long name shortened to its stored form, letters in any case.
    char normal[64];
    PackageNormaliseName(name.c_str(), normal);
    return package.lowerNames.count(ToolLower(normal)) != 0;
}

// A failure is reported here, so callers just return. The reader hands over an allocated block,
// which is copied into text and then released with MemFree.
bool LintChecker::Read(Package& package, const std::string& name, std::string* text)
{
    void* data = nullptr;
    uint32_t size = 0;
    int status = PackageReadEntry(&package.file, &data, &size, name.c_str());
    if (status != 0) {
        Problem(package.where + "/" + name, 0, "cannot be read (status " + std::to_string(status) + ")");
        return false;
    }
    text->assign(static_cast<const char*>(data), size);
    MemFree(data);
    return true;
}

std::vector<LintChecker::Pair> LintChecker::Pairs(const std::string& text)
{
    // The reader is run on each line by itself, so that every pair keeps the
    // number of the line it stands on; a line reads exactly as in the whole text.
    std::vector<Pair> pairs;
    size_t start = 0;
    uint32_t line = 1;
    // With "a\nb" the lines start at 0 and 2, and the last step sets start to 4, past the size of
    // 3, which ends the loop. An empty text makes one pass that yields no pairs.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        KitIniReader reader;
        // Empty lines skip the reader but are still counted below, which keeps the line numbers
        // right.
        if (end > start && IniOpenMemory(&reader, text.data() + start, end - start) == 0) {
            // A line may hold many pairs (NUL separates them as a line feed does):
            // its comment is looked at once, not once per pair.
            bool intendedMissing = ToolLower(text.substr(start, end - start)).find("no such scene") != std::string::npos;
            char key[512], value[512];
            while (IniReadPair(&reader, key, sizeof key, value, sizeof value))
                pairs.push_back(Pair{key, value, line, intendedMissing});
            IniClose(&reader);
        }
        start = end + 1;
        ++line;
    }
    return pairs;
}

// A dialog without lines is reported at every place that names it. The voice files of an existing
// one are checked only the first time, and their problems point at the line in Lang.txt rather
// than at the entry that uses it.
void LintChecker::CheckDialog(const std::string& where, uint32_t line, unsigned dialog)
{
    auto found = dialogs.find(dialog);
    if (found == dialogs.end()) {
        Problem(where, line, "dialog " + std::to_string(dialog) + " has no lines in Lang.txt");
        return;
    }
    if (!checkedDialogs.insert(dialog).second)
        return;
    for (const DialogLine& l : found->second) {
        if (l.voice.empty() || l.voice[0] == '+')
            continue; // a timed pause
        if (!LooseExists("DIALOG/" + l.voice + ".dat"))
            Problem(lang.where + "/Lang.txt", l.line, "voice DIALOG/" + l.voice + ".dat is missing");
    }
}

// The scenes set must be complete before this is called, or a target listed later in the package
// would be reported as missing.
void LintChecker::CheckSceneTarget(const std::string& where, const Pair& pair, uint32_t scene, const char* what)
{
    if (scenes.count(scene) || pair.intendedMissing)
        return;
    Problem(where, pair.line, std::string(what) + " names scene " + std::to_string(scene) +
                                  ", which has no description (mark an intended one with a comment \"; no such scene\")");
}

void LintChecker::CheckGraphic(const std::string& where, uint32_t line, const std::string& name)
{
    if (!Has(graphics, name))
        Problem(where, line, "picture " + name + " is not in " + graphics.where);
}

void LintChecker::CheckLoose(const std::string& where, uint32_t line, const std::string& relative, const char* what)
{
    if (!LooseExists(relative))
        Problem(where, line, std::string(what) + " " + relative + " is missing");
}

void LintChecker::CheckLevel(const std::string& name)
{
    std::string where = sceneData.where + "/" + name;
    std::string text;
    if (!Read(sceneData, name, &text))
        return;
    LevelFileData level;
    std::vector<LevelFileProblem> problems;
    // Parsing fails outright only for a wrong start of the file. Other faults are collected in
    // problems, together with those of the graph check, and printed in one go.
    if (!LevelFileParse(text.data(), uint32_t(text.size()), &level, &problems)) {
        Problem(where, 1, "does not start with KRVL");
        return;
    }
    LevelFileCheckGraph(level, &problems);
    for (const LevelFileProblem& p : problems)
        Problem(where, p.line, p.message);
    CheckLevelUsable(where, text, level);
    for (uint32_t i = 0; i < level.exitCount; ++i) {
        const LevelExitRecord& exit = level.exits[i];
        if (exit.target == "FirstSpawn.krv")
            continue; // the arrival point of a new game: walking onto it leads nowhere
        // strtoul stops at the first character that is not a digit, so "  120.ini" gives 120, and
        // a target without a leading number gives scene 0. Unlike the targets of descriptions,
        // these cannot be excused by a comment on the line.
        uint32_t scene = uint32_t(strtoul(exit.target.c_str(), nullptr, 10));
        if (!scenes.count(scene))
            Problem(where, exit.line, "exit to \"" + exit.target + "\": scene " + std::to_string(scene) +
                                          " has no description");
    }
}

// The caller has made sure that pairs[0] is the SceneType entry, so the loop below starts at 1.
void LintChecker::CheckGameScene(const std::string& where, uint32_t number, bool interfaceEnabled,
                                 const std::vector<Pair>& pairs)
{
    CheckGraphic(where, 0, Format("back_%05u.png", number));

    // Each entry is read by the game scene's own parser, so that what is checked
    // is what the game builds.
    for (size_t i = 1; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        SceneEntry entry;
        // Only a refused entry is reported; other entries the parser does not accept are passed
        // over without a message.
        if (!SceneEntryParse(p.key.c_str(), p.value.c_str(), &entry)) {
            if (entry.refused)
                Problem(where, p.line, p.key + ": a condition or states list is longer than " +
                                           std::to_string(kZoneListSize - 1) +
                                           " characters; the game ignores the whole entry");
            continue;
        }
        const zone_t& zone = entry.zone;
        switch (entry.key) {
        case SCENE_KEY_MUSIC:
        case SCENE_KEY_VIDEOSOUND:
            CheckLoose(where, p.line, "MUSIC/" + p.value, "music");
            break;
        case SCENE_KEY_CHANGESKIN:
            // Every skin but 0 dresses the heroine's meshes in the second skin.
            if (entry.number != 0)
                CheckLoose(where, p.line, "ma_Skin_Normal.png", "skin picture");
            break;
        case SCENE_KEY_EXIT:
            CheckSceneTarget(where, p, zone.id, "Exit");
            break;
        case SCENE_KEY_OBJECT:
            // The sprite is needed as soon as either coordinate is set; only an object with
            // neither goes without a picture.
            if (!(zone.spriteX == kZoneNone && zone.spriteY == kZoneNone))
                CheckGraphic(where, p.line, Format("spt_%03u.png", zone.id));
            // Without the interface the object needs no bar picture, and this scene does not add
            // it to the objects whose help pages Run checks.
            if (interfaceEnabled) {
                CheckGraphic(where, p.line, Format("inv_%03u.png", zone.id));
                objects.insert(zone.id);
            }
            break;
        case SCENE_KEY_SOUND:
            CheckLoose(where, p.line, Format("MUSIC/%03u.wav", zone.id), "sound");
            break;
        case SCENE_KEY_VIDEO:
            CheckLoose(where, p.line, Format("GFX/QVGA/ANIMATION/%03u.krv", zone.id), "animation");
            break;
        case SCENE_KEY_DIALOG:
            CheckDialog(where, p.line, zone.id);
            // The farewell topic and -1 need no note picture. Any other negative topic becomes a
            // huge unsigned number, -2 for instance 4294967294, and so fails the range test too.
            if (zone.topic != Notebook::kFarewellTopic && zone.topic != -1) {
                if (uint32_t(zone.topic) >= Notebook::kTopics)
                    Problem(where, p.line, "topic " + std::to_string(uint32_t(zone.topic)) + " is outside 0-127");
                else
                    CheckGraphic(where, p.line, Format("note_%03u.png", unsigned(zone.topic)));
            }
            break;
        default:
            break;
        }
    }
}

// Needs at least one pair, as the first one supplies the line for a missing video. Keys other than
// Next and Dialog are ignored.
void LintChecker::CheckVideoScene(const std::string& where, uint32_t number, const std::vector<Pair>& pairs)
{
    CheckLoose(where, pairs.front().line, Format("DATA/%05u.krv", number), "video");
    for (size_t i = 1; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        const std::string key = ToolLower(p.key);
        if (key == "next")
            CheckSceneTarget(where, p, uint32_t(StrToInt(p.value.c_str(), 10)), "Next");
        else if (key == "dialog")
            CheckDialog(where, p.line, unsigned(StrToInt(p.value.c_str(), 10)));
    }
}

void LintChecker::CheckDescription(const std::string& name, uint32_t number)
{
    std::string where = sceneData.where + "/" + name;
    std::string text;
    if (!Read(sceneData, name, &text))
        return;
    std::vector<Pair> pairs = Pairs(text);
    if (pairs.empty()) {
        Problem(where, 0, "is empty: it must start with SceneType");
        return;
    }
    // Checked before the type is read, because the rest of the entries mean nothing without
    // knowing which kind of scene they build.
    if (ToolLower(pairs.front().key) != "scenetype") {
        Problem(where, pairs.front().line, "the first entry must be SceneType, not \"" + pairs.front().key + "\"");
        return;
    }
    int type = StrToInt(pairs.front().value.c_str(), 10);
    switch (type) {
    // Both types are checked as game scenes; only type 0 has the interface enabled.
    case 0:
    case 4:
        CheckGameScene(where, number, type == 0, pairs);
        break;
    case 2:
        CheckVideoScene(where, number, pairs);
        break;
    default:
        Problem(where, pairs.front().line, "SceneType " + pairs.front().value + " builds an empty scene");
    }
}

int LintChecker::Run()
{
    bool ok = OpenPackage(sceneData, kScenePackage);
    // OpenPackage stands left of && so that it runs even after an earlier failure, and one run
    // reports every package that is missing or unusable.
    ok = OpenPackage(graphics, kGraphicsPackage) && ok;
    ok = OpenPackage(lang, kLangPackage) && ok;
    if (ok) {
        ReadDialogs();
        if (!Has(graphics, "font.bmp"))
            Problem(graphics.where, 0, "has no font.bmp");

        // Two passes: all scene numbers are gathered first, so that an Exit in an early
        // description can name a scene found later in the index.
        std::vector<std::pair<std::string, uint32_t>> descriptions;
        for (const std::string& name : sceneData.names) {
            uint32_t number;
            if (IsDescriptionName(name, &number)) {
                descriptions.emplace_back(name, number);
                scenes.insert(number);
            }
        }
        for (uint32_t scene : kFrontEndScenes)
            if (!scenes.count(scene))
                Problem(sceneData.where, 0, "scene " + std::to_string(scene) + " has no description");
        for (const auto& d : descriptions)
            CheckDescription(d.first, d.second);

        // Every level in the package is checked, used or not.
        for (const std::string& name : sceneData.names)
            if (ToolLower(name).size() > 4 && ToolLower(name).compare(ToolLower(name).size() - 4, 4, ".krv") == 0)
                CheckLevel(name);

        // Object 1 is always carried: the bar shows it from the start, so its
        // picture and help page are needed even if no description gives it.
        if (!Has(graphics, "inv_001.png"))
            Problem(graphics.where, 0, "has no inv_001.png (object 1 is always carried)");
        objects.insert(1);

        // The divine eye opens "%d.ini" for every object the inventory can hold.
        for (unsigned object : objects)
            CheckHelpPage(std::to_string(object) + ".ini");
        // The name is copied and removed before the check, so a page added to the list during the
        // call is neither lost nor popped by mistake; the loop runs until none is left.
        while (!pendingPages.empty()) {
            std::string page = pendingPages.back();
            pendingPages.pop_back();
            CheckHelpPage(page);
        }
    }
    // Needs none of the packages, so it runs even when one of them could not be opened.
    CheckLooseFiles();
    FileClose(&sceneData.file);
    FileClose(&graphics.file);
    FileClose(&lang.file);
    return problemCount == 0 ? 0 : 1;
}
