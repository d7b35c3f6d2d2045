// The lint checks of files the game reads whole through their own loaders: the
// language table, level usability, the heroine's meshes and their textures, the
// sound kit's WAVs and the MPEG streams. Each file is given to the very loader
// the game uses, so a file lint passes is a file the game takes.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/globals.h"
#include "game/level_file.h"
#include "game/scene/mpegplayer.h"
#include "game/walk/clevel.h"
#include "kit/display.h"
#include "kit/file.h"
#include "lint_check.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"
#include "sound/sample.h"
#include "tool.h"

namespace {

// The meshes the application loads from the top of the data directory.
const char* const kMeshFiles[] = {"Maren_anim.Qem", "Maren_3.Qem"};

// Decoding a stream is stopped after this many calls: every stream ends long
// before (a call reads at least one chunk or completes a picture).
const uint32_t kMaxDecodeCalls = 1000000;

// The number of the first line of text that starts with keyword (any case), or 0.
uint32_t LineStarting(const std::string& text, const char* keyword)
{
    const std::string lower = ToolLower(text);
    const std::string key = ToolLower(keyword);
    uint32_t line = 1;
    size_t start = 0;
    while (start < lower.size()) {
        size_t at = lower.find_first_not_of(" \t", start);
        if (at != std::string::npos && lower.compare(at, key.size(), key) == 0)
            return line;
        size_t end = lower.find('\n', start);
        if (end == std::string::npos)
            break;
        start = end + 1;
        ++line;
    }
    return 0;
}

// True when a texture name stays inside the directory it is looked up in, as
// the mesh kit requires: not absolute, no drive, no ".." component.
bool NameStaysInside(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

const char* PictureStatusText(int status)
{
    switch (status) {
    case 1:
        return "cannot be opened";
    case 2:
        return "is larger than 4096 x 4096 or too big for memory";
    default:
        return "is not a PNG or BMP picture the game decodes";
    }
}

const char* SampleStatusText(int status)
{
    switch (status) {
    case -1:
        return "cannot be read";
    case -2:
        return "is longer than the sound kit takes";
    default:
        return "is not a WAV the sound kit plays (PCM 8 or 16 bit, MS or IMA ADPCM)";
    }
}

} // namespace

bool LintChecker::ReadLoose(const std::string& relative, std::string* bytes)
{
    KitFile file;
    if (FileOpen(&file, (dataDir + relative).c_str(), KIT_FILE_READ) != 0) {
        Problem(relative, 0, "cannot be opened");
        return false;
    }
    const uint64_t size = FileSize(&file);
    bytes->assign(size_t(size), '\0');
    const bool whole = size < 0xFFFFFFFFu && FileRead(&file, &(*bytes)[0], uint32_t(size)) == size;
    FileClose(&file);
    if (!whole)
        Problem(relative, 0, "cannot be read whole");
    return whole;
}

std::vector<std::string> LintChecker::LooseNames(const std::string& directory, const char* extension) const
{
    std::vector<std::string> names;
    KitFileFind find;
    char name[1024];
    const std::string ext = ToolLower(extension);
    if (FileFindFirst(&find, (dataDir + directory).c_str(), name, sizeof name)) {
        do {
            const std::string lower = ToolLower(name);
            if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0)
                names.push_back(directory + name);
        } while (FileFindNextA(&find, name, sizeof name));
        FileFindClose(&find);
    }
    std::sort(names.begin(), names.end());   // directory order is the host's: report in a stable one
    return names;
}

void LintChecker::ReadDialogs()
{
    std::string text;
    if (!Has(lang, "Lang.txt")) {
        Problem(lang.where, 0, "has no Lang.txt");
        return;
    }
    if (!Read(lang, "Lang.txt", &text))
        return;
    // Each line goes through the game's own parser by itself, so that every
    // dialog line keeps the number of the line it stands on. The parser ends a
    // line at CR or at LF: a CR LF pair is one line here, and the empty line the
    // game sees between them adds nothing there either.
    const std::string where = lang.where + "/Lang.txt";
    size_t start = 0;
    uint32_t line = 1;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string row = text.substr(start, end - start);
        std::map<uint32_t, DialogLines> parsed;
        ParseLanguageTable(row.data(), row.size(), &parsed);
        if (parsed.empty()) {
            if (row.find_first_not_of(" \t") != std::string::npos)
                Problem(where, line, "the game skips this line: it must read \"dialog value voice text\" "
                                     "with a voice word of at most " +
                                         std::to_string(kLangVoiceMax) + " characters");
        } else {
            for (const auto& d : parsed)
                for (const LangLine& l : d.second.lines)
                    dialogs[d.first].push_back(DialogLine{l.voice, line});
        }
        start = end + 1;
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
        ++line;
    }
}

void LintChecker::CheckLevelUsable(const std::string& where, const std::string& text, const LevelFileData& level)
{
    const std::string reason = LevelUnusableReason(level);
    if (reason.empty())
        return;
    // The reason names an exit or waypoint with its line, or the corners: the
    // line of the corner record it is about.
    uint32_t line = 0;
    size_t at = reason.find("(line ");
    if (at != std::string::npos) {
        line = uint32_t(strtoul(reason.c_str() + at + 6, nullptr, 10));
    } else {
        struct Corner { const char* phrase; const char* keyword; };
        const Corner corners[] = {
            {"top left", "Top_Left"},       {"top right", "Top_Right"},
            {"bottom right", "Bottom_Right"}, {"bottom left", "Bottom_Left"},
            {"top corners", "Top_Right"},   {"right corners", "Bottom_Right"},
            {"left corners", "Bottom_Left"},
        };
        for (const Corner& c : corners)
            if (reason.find(c.phrase) != std::string::npos) {
                line = LineStarting(text, c.keyword);
                break;
            }
    }
    Problem(where, line, "the game refuses this level: " + reason);
}

void LintChecker::CheckPicture(const std::string& where, const std::string& relative, const char* what)
{
    KitSurface surface;
    const int status = DisplayLoadSurfaceFileA(nullptr, &surface, (dataDir + relative).c_str());
    SurfaceFree(&surface);
    if (status != 0)
        Problem(where, 0, std::string(what) + " " + relative + " " + PictureStatusText(status));
}

void LintChecker::CheckMesh(const std::string& relative)
{
    if (!LooseExists(relative)) {
        Problem(relative, 0, "the heroine's mesh is missing");
        return;
    }
    std::string bytes;
    if (!ReadLoose(relative, &bytes))
        return;
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh) {
        Problem(relative, 0, "out of memory");
        return;
    }
    if (!mesh->LoadMemory(bytes.data(), uint32_t(bytes.size()))) {
        Problem(relative, 0, std::string("the game refuses this mesh: ") +
                                 (mesh->problem ? mesh->problem : "not a usable mesh file"));
    } else {
        // Textures are looked up beside the mesh, that is at the top of the data
        // directory; one that is missing or unreadable draws its faces flat white.
        std::set<std::string> seen;
        for (uint32_t i = 0; i < mesh->subMeshCount; ++i) {
            const std::string name = mesh->subMeshes[i].textureName;
            if (!seen.insert(name).second)
                continue;
            const std::string what = "sub-mesh " + std::to_string(i) + " texture";
            if (!NameStaysInside(name))
                Problem(relative, 0, what + " \"" + name + "\" is not a name inside the data directory");
            else if (!LooseExists(name))
                Problem(relative, 0, what + " " + name + " is missing");
            else
                CheckPicture(relative, name, what.c_str());
        }
        if (mesh->subMeshCount && LooseExists(kQeMeshSkinTexture))
            CheckPicture(relative, kQeMeshSkinTexture, "second skin");
    }
    QeDelete(mesh);
}

void LintChecker::CheckSample(const std::string& relative)
{
    std::string bytes;
    if (!ReadLoose(relative, &bytes))
        return;
    KitSample sample;
    const int status = SampleLoadMemory(&sample, bytes.data(), bytes.size());
    SampleFree(&sample);
    if (status != 0)
        Problem(relative, 0, SampleStatusText(status));
}

void LintChecker::CheckStream(const std::string& relative)
{
    MpegPlayer player;
    if (!player.Open(ToolWiden(dataDir + relative).c_str())) {
        Problem(relative, 0, "cannot be opened");
        return;
    }
    const uint64_t size = FileSize(&player.stream);
    uint32_t pictures = 0;
    for (uint32_t calls = 0; player.playing && calls < kMaxDecodeCalls; ++calls)
        if (player.DecodeFrame())
            ++pictures;
    // The player reads the file in chunks: a stream that stopped with more than
    // the chunk in hand still unread ended early.
    const int64_t read = FileTell(&player.stream);
    if (read >= 0 && uint64_t(read) + kMpegChunkSize < size)
        Problem(relative, 0, "decoding stops at byte " + std::to_string(read) + " of " + std::to_string(size) +
                                 " (a sequence end code, a bad sequence or a picture larger than 4096 pixels): "
                                 "the rest is never shown");
    else if (pictures == 0 || !player.HasPicture())
        Problem(relative, 0, "is not an MPEG-1/2 video stream: it decodes to no picture");
    player.Close();
}

void LintChecker::CheckLooseFiles()
{
    for (const char* mesh : kMeshFiles)
        CheckMesh(mesh);

    // Every sound the game can play: music and effects, voices (WAV data under
    // another name), and the main menu's tune.
    for (const std::string& name : LooseNames("MUSIC/", ".wav"))
        CheckSample(name);
    for (const std::string& name : LooseNames("DIALOG/", ".dat"))
        CheckSample(name);
    if (LooseExists("MainMenu.wav"))
        CheckSample("MainMenu.wav");

    // Every video scene and every in-scene animation, decoded to its end.
    for (const std::string& name : LooseNames("DATA/", ".krv"))
        CheckStream(name);
    for (const std::string& name : LooseNames("GFX/QVGA/ANIMATION/", ".krv"))
        CheckStream(name);
}
