// Lint of pictures and of the font: each decoded by the kit's decoder the game
// uses for it, then measured against where the game draws it.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kit/display.h"
#include "kit/font.h"
#include "kit/image.h"
#include "kit/surface.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace {

const int32_t kScreenWidth = 320;
const int32_t kScreenHeight = 240;

bool StartsWith(const std::string& bytes, const char* magic, size_t size, size_t at = 0)
{
    return bytes.size() >= at + size && memcmp(bytes.data() + at, magic, size) == 0;
}

// What the bytes are by their first bytes, for a picture the kit cannot decode.
const char* PictureKind(const std::string& bytes)
{
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n", 8))
        return "PNG";
    if (StartsWith(bytes, "BM", 2))
        return "BMP";
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3))
        return "JPEG";
    if (StartsWith(bytes, "GIF8", 4))
        return "GIF";
    if (StartsWith(bytes, "RIFF", 4) && StartsWith(bytes, "WEBP", 4, 8))
        return "WebP";
    if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4))
        return "TIFF";
    if (StartsWith(bytes, "qoif", 4))
        return "QOI";
    if (StartsWith(bytes, "8BPS", 4))
        return "Photoshop";
    return nullptr;
}

// Why a picture does not load: the decoder's reason, the game's words, then
// what the bytes really are when they are another kind of picture.
std::string PictureProblem(int status, const std::string& bytes, const std::string& why)
{
    const char* kind = status == 3 ? PictureKind(bytes) : nullptr;
    if (kind && strcmp(kind, "PNG") != 0 && strcmp(kind, "BMP") != 0)
        return why + " (it is a " + kind + " picture): the game shows nothing of it; save it as PNG";
    return why + ": the game shows nothing of it";
}

std::string Size(int32_t width, int32_t height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

bool HasTransparency(const KitAlphaSurface& surface)
{
    const size_t count = size_t(SurfaceWidth(&surface.color)) * size_t(SurfaceHeight(&surface.color));
    for (size_t i = 0; surface.alpha && i < count; ++i)
        if (surface.alpha[i] != 255)
            return true;
    return false;
}

} // namespace

void LintChecker::NeedPicture(const std::string& name, const LintPictureUse& use)
{
    auto& entry = pictures[StrLower(name)];
    entry.first = name;
    for (const LintPictureUse& u : entry.second)
        if (u.fit == use.fit && u.width == use.width && u.height == use.height && u.drawnOpaque == use.drawnOpaque)
            return;
    entry.second.push_back(use);
}

void LintChecker::CheckPictures()
{
    for (const auto& p : pictures)
        if (Wanted(GraphicPath(p.second.first)))
            CheckPicture(p.second.first, p.second.second);
    CheckSpriteBudgets();
}

void LintChecker::CheckPicture(const std::string& name, const std::vector<LintPictureUse>& uses)
{
    const std::string where = GraphicPath(name);
    uint64_t& pixels = picturePixels[StrLower(name)];
    std::string bytes;
    if (!Read(graphics, name, &bytes, kPictureFileLimit))
        return;
    bool alpha = false, opaque = false;
    const KitPictureLimit* limit = &kScenePictureLimit;
    for (const LintPictureUse& u : uses) {
        alpha = alpha || u.alpha;
        opaque = opaque || u.drawnOpaque;
        if (u.limit)
            limit = u.limit;
    }
    KitAlphaSurface surface;
    std::string why;
    const uint32_t size = uint32_t(bytes.size());
    int status = alpha || opaque ? DisplayLoadAlphaSurface(nullptr, &surface, bytes.data(), size, *limit, &why)
                                 : DisplayLoadSurface(nullptr, &surface.color, bytes.data(), size, *limit, &why);
    if (status != 0) {
        AlphaSurfaceFree(&surface);
        Error(where, 0, PictureProblem(status, bytes, why));
        return;
    }
    const int32_t w = SurfaceWidth(&surface.color), h = SurfaceHeight(&surface.color);
    const bool transparent = opaque && HasTransparency(surface);
    AlphaSurfaceFree(&surface);
    pixels = uint64_t(w) * uint64_t(h);
    for (const LintPictureUse& u : uses) {
        const std::string is = "is " + Size(w, h) + "; ";
        switch (u.fit) {
        case LINT_FIT_ANY:
            break;
        case LINT_FIT_SCREEN:
            if (w != kScreenWidth || h != kScreenHeight)
                Error(where, 0,
                      is + u.what + " is drawn at (0, 0) over the whole 320 x 240 screen, so " +
                          (w > kScreenWidth || h > kScreenHeight ? "only its top-left 320 x 240 shows"
                                                                 : "the rest of the screen keeps the picture before it"));
            break;
        case LINT_FIT_PART:
            if (w > u.width || h > u.height)
                Error(where, 0, is + "the game draws only its top-left " + Size(u.width, u.height) + " as " + u.what);
            else if (u.smallerWarns && (w < u.width || h < u.height))
                Warning(where, 0, is + u.what + " is drawn " + Size(u.width, u.height) + ", so part of its place stays empty");
            break;
        case LINT_FIT_AT:
            if (u.width + w > kScreenWidth || u.height + h > kScreenHeight)
                Error(where, 0,
                      is + "drawn at (" + std::to_string(u.width) + ", " + std::to_string(u.height) + ") as " + u.what +
                          ", it runs off the 320 x 240 screen, which cuts it");
            break;
        case LINT_FIT_STRIP:
            if (w < h)
                Error(where, 0,
                      is + "narrower than it is tall, " + u.what +
                          " has no frame (frames are square, side by side), and the divine eye then draws none of "
                          "its cursors");
            else if (w % h != 0)
                Error(where, 0,
                      is + u.what + " is cut into " + Size(h, h) + " frames, so its last " + std::to_string(w % h) +
                          " columns never show");
            break;
        case LINT_FIT_EXACT:
            if (w != u.width || h != u.height)
                Error(where, 0, is + u.what + " must be exactly " + Size(u.width, u.height));
            break;
        }
        if (u.drawnOpaque && transparent)
            Warning(where, 0,
                    "has transparent pixels, but " + u.what +
                        " is drawn without its alpha (unlike a bag picture): they show in their colour; paint them "
                        "as the background where it stands");
    }
}

// The game keeps the sprites of one scene, or of one page, up to a number of
// pixels together; the sprite past it stays empty. Sprites not decoded here (in
// a check of one file) count by the size their header gives.
void LintChecker::CheckSpriteBudgets()
{
    for (const auto& set : spriteSets) {
        uint64_t used = 0;
        for (const std::string& name : set.second) {
            auto decoded = picturePixels.find(StrLower(name));
            uint64_t pixels = 0;
            if (decoded != picturePixels.end()) {
                pixels = decoded->second;
            } else {
                std::string bytes;
                int32_t w = 0, h = 0;
                if (Read(graphics, name, &bytes, kPictureFileLimit) &&
                    ImageSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h))
                    pixels = uint64_t(w) * uint64_t(h);
            }
            if (used + pixels <= kSceneSpritePixels) {
                used += pixels;
                continue;
            }
            Error(GraphicPath(name), 0,
                  "the sprites of one scene or page would hold more than " + std::to_string(kSceneSpritePixels) +
                      " pixels with it (" + set.first + "): the game leaves it empty");
        }
    }
}

uint64_t LintChecker::CheckLoosePicture(const std::string& where, const std::string& relative, const std::string& what)
{
    std::string bytes;
    if (!ReadLoose(relative, &bytes, kPictureFileLimit))
        return 0;
    KitSurface surface;
    std::string why;
    const int status = DisplayLoadSurface(nullptr, &surface, bytes.data(), uint32_t(bytes.size()), kMeshTextureLimit, &why);
    const uint64_t pixels = uint64_t(SurfaceWidth(&surface)) * uint64_t(SurfaceHeight(&surface));
    SurfaceFree(&surface);
    if (status != 0)
        Error(where, 0, what + " " + relative + ": " + PictureProblem(status, bytes, why));
    return status == 0 ? pixels : 0;
}

// The font as the game makes it: decoded, magenta as the key, 256 glyphs found
// in its top row. Then every character of the language table's subtitles must
// have a glyph.
void LintChecker::CheckFont()
{
    const std::string where = GraphicPath("font.bmp");
    if (!Wanted(where))
        return;
    if (!Has(graphics, "font.bmp")) {
        Error(where, 0, "is missing: every subtitle is invisible");
        return;
    }
    std::string bytes;
    if (!Read(graphics, "font.bmp", &bytes, kPictureFileLimit))
        return;
    KitSurface font;
    std::string why;
    const int status =
        DisplayLoadSurface(nullptr, &font, bytes.data(), uint32_t(bytes.size()), kFontPictureLimit, &why);
    if (status != 0) {
        SurfaceFree(&font);
        Error(where, 0, PictureProblem(status, bytes, why) + ", and every subtitle is invisible");
        return;
    }
    SurfaceSetColorKey(&font, 0xFF00FF);
    SurfaceMakeFont(&font, 256);
    SurfaceSetFontSpacing(&font, 1, 1);
    // Runs are numbered in order, so the codes up to the last that has a glyph
    // all have one ('\n', which text drawing takes as a line break, among them).
    bool glyph[256] = {};
    uint32_t glyphs = 0, printable = 0;
    for (int code = 1; code < 256; ++code) {
        const char text[2] = {char(code), 0};
        glyph[code] = code != '\n' && SurfaceTextWidth(&font, text) > 0;
        if (glyph[code])
            glyphs = uint32_t(code) + 1;
        printable += glyph[code] && code >= 32 && code != 127 ? 1 : 0;
    }
    SurfaceFree(&font);
    if (printable == 0) {
        Error(where, 0,
              "has no usable glyphs: the game finds glyph n as the n-th run of columns between magenta (FF00FF) "
              "separators in the top row, and this top row gives none for a printable character (an export that "
              "changes the separators' colour, such as a dithered RGB565 one, does this): every subtitle is invisible");
        return;
    }
    // The first line that uses each character without a glyph.
    std::map<unsigned, uint32_t> missing;
    for (const LangText& t : texts)
        for (unsigned char c : t.text)
            if (c >= 32 && !glyph[c] && !missing.count(c))
                missing[c] = t.line;
    if (!missing.empty()) {
        std::string list;
        for (const auto& m : missing) {
            const std::string shown = m.first < 127 ? std::string("'") + char(m.first) + "' " : std::string();
            list += (list.empty() ? "" : ", ") + shown + "(code " + std::to_string(m.first) + ", Lang.txt line " +
                    std::to_string(m.second) + ")";
        }
        Error(where, 0,
              "has " + std::to_string(glyphs) + " glyphs and none for " + list +
                  ": the subtitles are shown without these characters");
    } else if (glyphs < 256) {
        Warning(where, 0,
                "has " + std::to_string(glyphs) + " glyphs of 256: codes " + std::to_string(glyphs) +
                    " and up draw nothing, and if a separator was lost in the middle every glyph after it stands "
                    "for the code before its own");
    }
}
