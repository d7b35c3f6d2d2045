// new DIR [--title TITLE]: the sources of a complete small game, ready to build.
#include "cmd_new.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kit/filereplace.h"
#include "tool.h"

namespace {

// The title as the game's font and Lang.txt take it: UTF-8 decoded to Latin-1.
// False with a reason for text that is not UTF-8 or holds a character outside
// Latin-1's printable ones.
bool TitleToLatin1(const std::string& title, std::string* out, std::string* reason)
{
    // On a false return out may hold the characters decoded so far, so use it only after true.
    out->clear();
    for (size_t i = 0; i < title.size();) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        uint32_t code = 0;
        size_t length = 1;
        // The lead byte's high bits give the sequence length and its low bits the first part of
        // the code. For C3 A9 the length is 2 and the code starts as 3; the byte A9 then adds its
        // six low bits, 0x29, so (3 << 6) | 0x29 = 0xE9, which is stored as one Latin-1 byte.
        if (c < 0x80) {
            code = c;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1Fu;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0Fu;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07u;
            length = 4;
        } else {
            *reason = "it is not UTF-8 text";
            return false;
        }
        // Must come before the inner loop, which reads title[i + k] without a bounds check; a
        // sequence cut off at the end of the text stops here.
        if (i + length > title.size()) {
            *reason = "it is not UTF-8 text";
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(title[i + k]);
            // Continuation bytes have the form 10xxxxxx.
            if ((next & 0xC0) != 0x80) {
                *reason = "it is not UTF-8 text";
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Covers both control ranges, 0x00 to 0x1F and 0x7F to 0x9F; the second would otherwise
        // pass the 0xFF limit below.
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
            *reason = "it holds a control character";
            return false;
        }
        if (code > 0xFF) {
            char hex[16];
            snprintf(hex, sizeof hex, "U+%04X", unsigned(code));
            *reason = std::string("the character ") + hex +
                      " is not one the game's font draws (it draws Latin-1: Western European letters)";
            return false;
        }
        out->push_back(char(code));
        i += length;
    }
    // Catches the empty string as well as one made only of spaces, since neither has another
    // character to find.
    if (out->find_first_not_of(' ') == std::string::npos) {
        *reason = "it is empty";
        return false;
    }
    return true;
}

// The directory the tool runs from, for build.sh to fall back on.
std::string ToolExecutable()
{
    // The result is the path of the executable file itself, or the bare command name when the link
    // cannot be read.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("korvane2-tool") : self.string();
}

// True when path is missing or an empty directory; otherwise a reason.
bool UsableTarget(const std::string& path, std::string* reason)
{
    std::error_code ec;
    // symlink_status does not follow a link, so a link to a directory is refused below as not
    // being a directory.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found)
        return true;
    if (status.type() != std::filesystem::file_type::directory) {
        *reason = "exists and is not a directory";
        return false;
    }
    // is_empty returns false when it fails, so a directory that cannot be read is refused as well.
    if (!std::filesystem::is_empty(path, ec) || ec) {
        *reason = "is not empty: a new game is written only into a new or empty directory";
        return false;
    }
    return true;
}

// Checks the title and the target first, then builds the whole game in memory, and only then
// touches the disk. A refused title or directory therefore leaves nothing behind, while a failure
// during writing leaves the files written up to that point.
int RunNew(const ToolArgs& args)
{
    std::string dir = args.positional[0];
    // The size test keeps "/" itself from being cut to nothing. Without the trailing slash,
    // UsableTarget sees a link as a link rather than as the directory it points to.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    NewGame game;
    auto title = args.options.find("--title");
    if (title != args.options.end()) {
        game.title = title->second;
    } else {
        // The directory's own name, also for "." or "mygame/".
        std::filesystem::path named = std::filesystem::absolute(dir).lexically_normal();
        // Normalising "." inside /home/mygame gives "/home/mygame/", whose filename is empty; its
        // parent path ends in "mygame". For "/" the name stays empty, and TitleToLatin1 refuses
        // it.
        if (named.filename().empty())
            named = named.parent_path();
        game.title = named.filename().string();
    }
    std::string reason;
    if (!TitleToLatin1(game.title, &game.titleText, &reason))
        return ToolFail(args, "the title \"" + game.title + "\" cannot be used: " + reason);
    // The title is measured with the same embedded font that AddHeroine puts into the game.
    const EmbeddedFile* font = NewGameEmbedded("font.bmp");
    if (!font || !game.font.Load(std::vector<uint8_t>(font->data, font->data + font->size)))
        return ToolFail(args, "the font built into the tool does not load");
    // PictureFont::Draw skips codes beyond the font's glyphs without a word, so a missing letter
    // has to be found here.
    if (!game.font.Covers(game.titleText))
        return ToolFail(args, "the title \"" + game.title + "\" holds a character the game's font has no glyph for");
    if (game.font.Width(game.titleText) > 300)
        return ToolFail(args, "the title \"" + game.title + "\" is too long: " +
                                  std::to_string(game.font.Width(game.titleText)) +
                                  " pixels wide in the game's font, and the menu has 300");
    if (!UsableTarget(dir, &reason))
        return ToolFail(args, dir + " " + reason);
    game.toolPath = ToolExecutable();

    // The title, font and toolPath have to be set before these calls, which take them from game.
    // Each file is stored under its path, so a later part that adds the same path replaces the
    // earlier bytes.
    AddHeroine(&game);
    AddFrontEnd(&game);
    AddPlayerTools(&game);
    AddRooms(&game);
    AddCards(&game);
    AddSounds(&game);
    AddTexts(&game);

    std::error_code ec;
    // An existing directory is no error to create_directories, so ec is tested and not the
    // returned bool.
    std::filesystem::create_directories(dir, ec);
    if (ec)
        return ToolFail(args, dir + ": cannot create the directory: " + ec.message());
    // Every file is new: written below DIR without following a link, and never
    // over anything that appeared meanwhile.
    for (const auto& file : game.files) {
        // Empty bytes stand for a picture that failed to encode, as Canvas::Png returns them, so
        // no part can add a file that is meant to be empty.
        if (file.second.empty())
            return ToolFail(args, file.first + ": could not be made");
        const int status = FileReplaceWholeIn(dir.c_str(), file.first.c_str(), file.second.data(),
                                              uint32_t(file.second.size()),
                                              KIT_REPLACE_MAKE_DIRECTORIES | KIT_REPLACE_NEW_ONLY);
        if (status != 0)
            return ToolFail(args, dir + "/" + file.first + (status == 9 ? ": exists already" : ": cannot be written"));
    }
    // The mode is changed through the open descriptor, so it applies to the very file that was
    // opened; O_NOFOLLOW makes the open fail if build.sh is a link. It must come after the loop,
    // which writes build.sh.
    const int fd = open((dir + "/build.sh").c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || fchmod(fd, 0755) != 0) {
        if (fd >= 0)
            close(fd);
        return ToolFail(args, dir + "/build.sh: cannot be made executable: " + strerror(errno));
    }
    close(fd);

    printf("%s: the sources of \"%s\", %u files\n", dir.c_str(), game.title.c_str(), unsigned(game.files.size()));
    printf("Build it, test it and play it:\n"
           "  %s/build.sh\n"
           "  korvane2-tool test %s/game %s/tests/walkthrough.txt\n"
           "  korvane2 --data %s/game\n",
           dir.c_str(), dir.c_str(), dir.c_str(), dir.c_str());
    // Output may sit in the buffer until now, so a failed write can first show here; the game's
    // files are already complete.
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    return 0;
}

} // namespace

const EmbeddedFile* NewGameEmbedded(const std::string& name)
{
    // The comparison is by content, and the first match wins. The pointer refers into the shared
    // list, so the caller does not free it.
    for (const EmbeddedFile& file : NewGameEmbeddedFiles())
        if (name == file.name)
            return &file;
    return nullptr;
}

void AddHeroine(NewGame* game)
{
    // The font goes among the pictures to be packed, where the game's graphics package takes it;
    // the other embedded files stay loose.
    for (const EmbeddedFile& file : NewGameEmbeddedFiles()) {
        const std::string name = file.name;
        game->Add((name == "font.bmp" ? "graphics/" : "root/") + name,
                  std::vector<uint8_t>(file.data, file.data + file.size));
    }
}

extern const ToolCommand kNewCommand = {
    "new", "DIR [--title TITLE]", "write the sources of a complete small game, ready to build and test",
    "Writes into DIR (new, or an empty directory) the sources of a small game\n"
    "that plays from its intro to its end: an intro video, a title card, the\n"
    "help scene, two rooms with a walk area and a door between them, a key to\n"
    "pick up and drop on a gate, a conversation through the notebook, help\n"
    "pages, an end card, and the whole front end (menus, options, saves, the\n"
    "bag, the notebook, the divine eye's cursors) with TITLE drawn in the game's\n"
    "font; music, effects and voices; Options.ini. The pictures, sounds and the\n"
    "intro video are made by the tool (the video with its own MPEG-1 encoder);\n"
    "the heroine and the font are the demo's, built into the tool.\n\n"
    "  scenes/ lang/ graphics/   the contents of the three packages\n"
    "  root/                     the loose files of the data directory\n"
    "  build.sh [OUT]            packs them into OUT (DIR/game) and lints it\n"
    "  tests/walkthrough.txt     plays the game to its end with expect lines\n"
    "  README.md                 what is where\n\n"
    "TITLE (DIR's name when not given) is UTF-8 text of Latin-1 characters that\n"
    "fits the menu's width in the game's font.\n",
    "--title", "", 1, 1, RunNew};
