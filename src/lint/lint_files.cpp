// Lint of the loose files the game reads whole through their own loaders: the
// heroine's meshes and their textures, the sound kit's WAVs and the MPEG
// streams. Each file is given to the very loader the game uses, so a file lint
// passes is a file the game takes.
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/scene/mpegplayer.h"
#include "kit/dataname.h"
#include "kit/file.h"
#include "kit/path.h"
#include "kit/refusal.h"
#include "kit/text.h"
#include "lint/lint_checker.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"
#include "sound/sample.h"

namespace {

// The meshes the application loads from the top of the data directory.
const char* const kMeshFiles[] = {"Maren_anim.Qem", "Maren_3.Qem"};

// Decoding a stream is stopped after this many calls: every stream ends long
// before (a call reads at least one chunk or completes a picture).
const uint32_t kMaxDecodeCalls = 1000000;

// The bytes of a stream's start that are looked at for its kind and frame rate.
const uint32_t kStreamHead = 65536;

// The frame rate the game shows every stream at.
const double kGameFrameRate = 30.0;

// The container a stream's first bytes show, or null for an elementary stream.
const char* Container(const uint8_t* b, size_t size)
{
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 1 && b[3] == 0xBA)
        return "an MPEG program stream (what ffmpeg writes for .mpg, VCD and DVD)";
    if (size > 188 && b[0] == 0x47 && b[188] == 0x47)
        return "an MPEG transport stream (what ffmpeg writes for .ts)";
    if (size > 196 && b[4] == 0x47 && b[196] == 0x47)
        return "an MPEG transport stream with time codes (.m2ts)";
    return nullptr;
}

// The frames per second the first sequence header gives: 0 when there is none,
// -1 when its code names no rate.
double SequenceRate(const uint8_t* b, size_t size)
{
    static const double kRates[] = {-1, 24000.0 / 1001, 24, 25, 30000.0 / 1001, 30, 50, 60000.0 / 1001, 60};
    for (size_t i = 0; i + 8 <= size; ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == 0xB3) {
            const unsigned code = b[i + 7] & 0x0F;
            return code < sizeof kRates / sizeof kRates[0] ? kRates[code] : -1;
        }
    return 0;
}

// While it lives, the refusals the game's own loaders tell (kit/refusal.h) are
// kept here, as reasons, instead of going to the sink set before.
class RefusalCapture {
public:
    RefusalCapture() : previous(KitGetRefusalSink(&previousUser)) { KitSetRefusalSink(Keep, this); }
    ~RefusalCapture() { KitSetRefusalSink(previous, previousUser); }
    RefusalCapture(const RefusalCapture&) = delete;
    RefusalCapture& operator=(const RefusalCapture&) = delete;

    std::vector<std::string> reasons;

private:
    // A line reads "korvane2: FILE: reason".
    static void Keep(const char* line, void* user)
    {
        std::string text = line;
        const size_t file = text.find(": ");
        const size_t reason = file == std::string::npos ? file : text.find(": ", file + 2);
        static_cast<RefusalCapture*>(user)->reasons.push_back(reason == std::string::npos ? text : text.substr(reason + 2));
    }

    void* previousUser = nullptr;
    KitRefusalSink previous;
};

std::string Decimal(double value)
{
    char buffer[32];
    snprintf(buffer, sizeof buffer, "%.4g", value);
    return buffer;
}

} // namespace

bool LintChecker::ReadLoose(const std::string& relative, std::string* bytes, const KitSizeLimit& limit)
{
    KitFile file;
    if (!LooseUsable(relative) || FileOpen(&file, (dataDir + relative).c_str(), KIT_FILE_READ) != 0) {
        Error(relative, 0, "cannot be opened");
        return false;
    }
    // A file past its use's limit is not read, by the game or here.
    const uint64_t size = FileSize(&file);
    if (size > limit.maxBytes) {
        FileClose(&file);
        Error(relative, 0,
              std::to_string(size) + " bytes, more than " + limit.use + " may hold (" + std::to_string(limit.maxBytes) +
                  "): the game does not read it");
        return false;
    }
    bytes->assign(size_t(size), '\0');
    const bool whole = FileRead(&file, &(*bytes)[0], uint32_t(size)) == size;
    FileClose(&file);
    if (!whole)
        Error(relative, 0, "cannot be read whole");
    return whole;
}

void LintChecker::CheckMesh(const std::string& relative)
{
    if (!LooseExists(relative)) {
        Error(relative, 0, "the heroine's mesh is missing");
        return;
    }
    std::string bytes;
    if (!ReadLoose(relative, &bytes, kMeshFileLimit))
        return;
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh) {
        Error(relative, 0, "out of memory");
        return;
    }
    if (!mesh->LoadMemory(bytes.data(), uint32_t(bytes.size()))) {
        Error(relative, 0, std::string("the game refuses this mesh: ") +
                               (mesh->problem ? mesh->problem : "not a usable mesh file"));
    } else {
        // Textures are looked up beside the mesh, that is at the top of the data
        // directory; one that is missing or unreadable draws its faces flat white.
        // Each sub-mesh loads its texture and the second skin, and all of a mesh's
        // textures together hold a bounded number of pixels.
        std::map<std::string, uint64_t> decoded;   // name -> pixels, each told once
        uint64_t used = 0;
        auto texture = [&](const std::string& name, const std::string& what) {
            auto known = decoded.find(name);
            if (known == decoded.end()) {
                uint64_t pixels = 0;
                if (const char* problem = KitDataNameProblem("", name.c_str()))
                    Error(relative, 0, what + " " + name + ": " + problem + "; the game refuses it");
                else if (!LooseExists(name))
                    Error(relative, 0, what + " " + name + " is missing");
                else
                    pixels = CheckLoosePicture(relative, name, what);
                known = decoded.emplace(name, pixels).first;
            }
            if (used + known->second > kMeshTexturePixels)
                Error(relative, 0,
                      what + " " + name + ": a mesh's textures would hold more than " +
                          std::to_string(kMeshTexturePixels) + " pixels with it");
            else
                used += known->second;
        };
        for (uint32_t i = 0; i < mesh->subMeshCount; ++i) {
            if (mesh->subMeshes[i].textureName[0])
                texture(mesh->subMeshes[i].textureName, "sub-mesh " + std::to_string(i) + " texture");
            if (LooseExists(kQeMeshSkinTexture))
                texture(kQeMeshSkinTexture, "second skin");
        }
        if (mesh->subMeshCount && !LooseExists(kQeMeshSkinTexture))
            Warning(relative, 0,
                    std::string("second skin ") + kQeMeshSkinTexture +
                        " is missing: the game says so when it loads the mesh (she wears it after a ChangeSkin "
                        "other than 0)");
    }
    QeDelete(mesh);
}

void LintChecker::NeedSample(const std::string& relative)
{
    if (LooseExists(relative) && samples.insert(StrLower(relative)).second)
        sampleOrder.push_back(relative);
}

void LintChecker::CheckSample(const std::string& relative)
{
    // The sound kit's own load, which says why it refuses a file.
    KitSample sample;
    std::string reason;
    const int status = LooseUsable(relative) ? SampleLoadFile(&sample, (dataDir + relative).c_str(), &reason) : -1;
    SampleFree(&sample);
    if (status != 0)
        Error(relative, 0, reason.empty() ? "cannot be read" : reason);
}

void LintChecker::CheckStream(const std::string& relative)
{
    // What the stream is, from its first bytes.
    std::vector<uint8_t> head(kStreamHead);
    KitFile file;
    if (FileOpen(&file, (dataDir + relative).c_str(), KIT_FILE_READ) != 0) {
        Error(relative, 0, "cannot be opened");
        return;
    }
    head.resize(FileRead(&file, head.data(), kStreamHead));
    FileClose(&file);
    if (const char* container = Container(head.data(), head.size())) {
        Error(relative, 0,
              std::string("is ") + container +
                  ", not a video elementary stream: the game shows it as garbled blocks; make one with "
                  "ffmpeg -i IN -c:v copy -f mpeg1video OUT.krv (it keeps every picture)");
        return;
    }

    // The game's player, whose refusals give the reason when it stops early.
    RefusalCapture refusals;
    MpegPlayer player;
    if (!player.Open(KitWiden((dataDir + relative).c_str()).c_str())) {
        Error(relative, 0, "cannot be opened");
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
    const bool shown = pictures != 0 && player.HasPicture();
    player.Close();
    const bool early = read >= 0 && uint64_t(read) + kMpegChunkSize < size;
    const std::string where = "byte " + std::to_string(read) + " of " + std::to_string(size);
    if (!refusals.reasons.empty()) {
        Error(relative, 0,
              refusals.reasons.front() + (shown ? ": the game stops playing it at " + where + ", and the rest is never shown"
                                                : ": the game shows nothing of it"));
        return;
    }
    if (early) {
        Error(relative, 0, "decoding stops at " + where + " (a sequence end code, or a bad sequence): the rest is never shown");
        return;
    }
    if (!shown) {
        Error(relative, 0, "is not an MPEG-1/2 video stream: it decodes to no picture");
        return;
    }
    const double rate = SequenceRate(head.data(), head.size());
    if (rate < 0) {
        Warning(relative, 0, "gives no valid frame rate: the game shows every picture at 30 a second");
    } else if (rate > 0 && (rate < kGameFrameRate - 1e-9 || rate > kGameFrameRate + 1e-9)) {
        Warning(relative, 0,
                "is made for " + Decimal(rate) + " frames a second; the game shows every picture at 30 a second, so "
                "it plays " + Decimal(kGameFrameRate / rate) + " times as fast: its " + std::to_string(pictures) +
                " pictures last " + Decimal(pictures / kGameFrameRate) + " s instead of " + Decimal(pictures / rate) +
                " s (re-encode it at 30 frames a second)");
    }
}

void LintChecker::CheckLooseFiles()
{
    for (const char* mesh : kMeshFiles)
        if (Wanted(mesh))
            CheckMesh(mesh);

    // Every sound the game can play: music and effects, voices (WAV data under
    // another name), the front end's, and those the data names elsewhere.
    for (const std::string& name : LooseNames("MUSIC/", ".wav"))
        NeedSample(name);
    for (const std::string& name : LooseNames("DIALOG/", ".dat"))
        NeedSample(name);
    for (const std::string& name : sampleOrder)
        if (Wanted(name))
            CheckSample(name);

    // Every video scene and every in-scene animation, decoded to its end.
    for (const char* directory : {"DATA/", "GFX/QVGA/ANIMATION/"})
        for (const std::string& name : LooseNames(directory, ".krv"))
            if (Wanted(name))
                CheckStream(name);
}
