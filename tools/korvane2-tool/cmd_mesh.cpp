// mesh info FILE, mesh render FILE OUT.png: the heroine's mesh files for authors.
#include <climits>
#include <cstdio>
#include <string>

#include "kit/display.h"
#include "kit/file.h"
#include "kit/screenshot.h"
#include "kit/text.h"
#include "qecore/qeallocator.h"
#include "qerendererkit/qemeshkit.h"
#include "tool.h"

namespace {

// The placement the game gives both meshes at start-up.
constexpr int32_t kStartRotation[3] = {2144, 1876, 0};
// The values are -3, 1 and 30 times 65535, not 65536, so do not round them. The command's help
// text repeats these numbers and the rotation, and must change with them.
constexpr int32_t kStartPosition[3] = {-196605, 65535, 1966050};

// The directory part of a path, with its separator ("" for a bare name).
std::string DirectoryOf(const std::string& path)
{
    // Either kind of slash ends the directory, whichever comes last: "GFX/maren.Qem" gives "GFX/".
    // Callers append a texture name directly, which is why the separator is kept.
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Prints the reason and gives the status of an unusable mesh file.
int Unusable(const ToolArgs& args, const std::string& path, const QeMeshKit& mesh)
{
    // Reads mesh.problem, so it has to be called before the mesh is deleted. ToolFail's own status
    // 1 is dropped in favour of 2.
    ToolFail(args, path + ": not a usable mesh file: " + (mesh.problem ? mesh.problem : "unknown problem"));
    return 2;
}

// An option's whole number in [low, high] (a leading '-' allowed when low < 0).
bool NumberOption(const ToolArgs& args, const char* option, int64_t low, int64_t high, int64_t* value)
{
    auto it = args.options.find(option);
    // An absent option leaves *value alone, so the caller's initial value is the default.
    if (it == args.options.end())
        return true;
    const std::string& text = it->second;
    // The sign is taken off first because the parser is asked only for numbers from 0 to 2^40.
    // That bound also keeps the negation from overflowing. "-5" is read as 5, turned into -5 and
    // then held against low and high, so --skin takes it and --frame refuses it.
    const bool negative = !text.empty() && text[0] == '-';
    int64_t magnitude;
    if (StrToWholeNumber(text.c_str() + (negative ? 1 : 0), 0, INT64_C(1) << 40, &magnitude)) {
        const int64_t v = negative ? -magnitude : magnitude;
        if (v >= low && v <= high) {
            *value = v;
            return true;
        }
    }
    ToolFail(args, std::string(option) + " needs a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high) + ", not \"" + text + "\"");
    return false;
}

int RunInfo(const ToolArgs& args, const std::string& path)
{
    // The mesh comes from QE_NEW and must go back through QeDelete on each way out, including the
    // failed load.
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh->Load(ToolWiden(path).c_str())) {
        const int status = Unusable(args, path, *mesh);
        QeDelete(mesh);
        return status;
    }
    const std::string directory = DirectoryOf(path);
    // Needs a loaded mesh with at least one sub-mesh. The "frames" line gives the last sub-mesh's
    // count; the loop below prints each sub-mesh's own, which may differ.
    const QeSubMesh& last = mesh->subMeshes[mesh->subMeshCount - 1];
    printf("sub-meshes: %u\n", mesh->subMeshCount);
    printf("frames: %u\n", last.frameCount);
    for (uint32_t k = 0; k < mesh->subMeshCount; ++k) {
        const QeSubMesh& s = mesh->subMeshes[k];
        printf("sub-mesh %u: %u triangles, %u vertices, %u frames\n", k, s.faceCount, s.vertexCount, s.frameCount);
        printf("  texture: %s (%s)\n", s.textureName,
               FileExists((directory + s.textureName).c_str()) ? "found" : "missing");
        // The model's extent in the rasteriser's model units, over all frames.
        int32_t low[3] = {INT32_MAX, INT32_MAX, INT32_MAX}, high[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
        // Widened before multiplying, since the product of two 32-bit counts can pass 32 bits.
        const uint64_t values = uint64_t(s.frameCount) * s.vertexCount;
        for (uint64_t i = 0; i < values; ++i)
            for (int a = 0; a < 3; ++a) {
                // The division truncates towards zero, so 27 gives 1 and -27 gives -1.
                const int32_t c = s.vertices[i * 3 + a] / 14;
                low[a] = c < low[a] ? c : low[a];
                high[a] = c > high[a] ? c : high[a];
            }
        // Without vertices low and high still hold their starting extremes, so no extent is
        // printed.
        if (values)
            printf("  model units: x %d .. %d, y %d .. %d, z %d .. %d\n", low[0], high[0], low[1], high[1], low[2],
                   high[2]);
    }
    printf("second skin: %s (%s)\n", kQeMeshSkinTexture,
           FileExists((directory + kQeMeshSkinTexture).c_str()) ? "found" : "missing");
    QeDelete(mesh);
    return 0;
}

// Checks the options, loads the mesh, then draws into an off-screen 320 x 240 surface and saves
// it. From the surface on, status carries the first failure, later steps are skipped, and all
// paths meet at the same clean-up.
int RunRender(const ToolArgs& args, const std::string& path, const std::string& out)
{
    int64_t frame = 0, skin = 0;
    // The bounds match the types the values are cast to below, uint32_t for the frame and int32_t
    // for the skin, so the casts keep the value.
    if (!NumberOption(args, "--frame", 0, UINT32_MAX, &frame) || !NumberOption(args, "--skin", INT32_MIN, INT32_MAX, &skin))
        return 2;
    QeMeshKit* mesh = QE_NEW(QeMeshKit)();
    if (!mesh->Load(ToolWiden(path).c_str())) {
        const int status = Unusable(args, path, *mesh);
        QeDelete(mesh);
        return status;
    }
    KitDisplay display;
    int status = SurfaceCreate(&display.backBuffer, 320, 240);
    // BuildFrames gives only true or false; its failure is turned into 2 so that the message below
    // reads "out of memory".
    if (status == 0 && !mesh->BuildFrames(&display, ToolWiden(DirectoryOf(path)).c_str()))
        status = 2;
    if (status == 0) {
        // Skin, rotation and position are set on the mesh before Draw, which is passed only the
        // surface and the frame number.
        mesh->SetSkin(int32_t(skin));
        mesh->SetRotation(kStartRotation[0], kStartRotation[1], kStartRotation[2]);
        mesh->SetPosition(kStartPosition[0], kStartPosition[1], kStartPosition[2]);
        mesh->Draw(&display.backBuffer, uint32_t(frame));
        status = SurfaceSavePng(&display.backBuffer, out.c_str());
    }
    SurfaceFree(&display.backBuffer);
    QeDelete(mesh);
    // Here 2 only selects the message. The command itself ends with ToolFail's 1, unlike a bad
    // option or an unusable mesh, which end with 2.
    if (status != 0)
        return ToolFail(args, status == 2 ? "out of memory" : out + ": cannot write the picture");
    return 0;
}

// The table entry admits two or three positional arguments for both actions, so the exact count is
// checked here: "render FILE" without an output falls through to the usage message.
int RunMesh(const ToolArgs& args)
{
    const std::string& action = args.positional[0];
    if (action == "info" && args.positional.size() == 2)
        return RunInfo(args, args.positional[1]);
    if (action == "render" && args.positional.size() == 3)
        return RunRender(args, args.positional[1], args.positional[2]);
    fprintf(stderr, "korvane2-tool: mesh: use \"mesh info FILE\" or \"mesh render FILE OUT.png\"\n");
    return 2;
}

} // namespace

extern const ToolCommand kMeshCommand = {
    "mesh", "info FILE | render FILE OUT.png [--frame N] [--skin K]",
    "show or draw one of the heroine's .Qem mesh files",
    "info prints the sub-meshes with their triangle, vertex and frame counts,\n"
    "their textures (looked up beside the file) and the model's extent in the\n"
    "rasteriser's model units.\n"
    "render draws the mesh as the game does at start-up (rotation 2144 1876 0,\n"
    "position -196605 65535 1966050) on a black 320 x 240 picture and writes it\n"
    "as a PNG. --frame N draws frame N (past the last, the last); --skin K draws\n"
    "with the second skin (ma_Skin_Normal.png) when K is not 0. Textures are read\n"
    "from the mesh file's directory; a missing one is drawn flat white.\n"
    "An unusable mesh file gives status 2 and the reason on stderr.\n",
    "--frame --skin", "", 2, 3, RunMesh};
