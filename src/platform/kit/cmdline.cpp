/*
 * Turns the program's arguments into a KitOptions and picks the directory the game data is read
 * from. KitParseCommandLine walks the arguments once, checking each value as it comes, and leaves
 * the rules between options until after the loop, so options may stand in any order.
 * KitFindDataDirectory resolves each candidate to an absolute path first, because
 * KitIsDataDirectory refuses relative ones; its default places are built from the executable
 * directory its caller passes in. A failed parse or search comes back as false with a message in
 * *error; nothing here prints or exits.
 */
#include "kit/cmdline.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/path.h"
#include "kit/text.h"

namespace {

const char kUsage[] =
    "usage: korvane2 [--data DIR] [--scale N] [--fullscreen] [--overlay] [--frame-stats FILE]\n"
    "                [--watch] [--scene N [--flags LIST] [--carry OBJ,OBJ...] [--at LEVEL]]\n"
    "                [--record FILE [--frame-ms MS] [--audio-out FILE.wav]]\n"
    "                [--headless [--script FILE] [--frames N] [--frame-ms MS]\n"
    "                 [--screenshot FILE] [--audio-out FILE.wav]] [--help] [--version]\n"
    "\n"
    "  --data DIR         the game's data directory (holds SCENE/ and DATA/)\n"
    "  --scale N          a window of scale factor 1..16 (default: the window as it\n"
    "                     last closed, else the largest scale that fits; it is kept\n"
    "                     in $XDG_CONFIG_HOME/korvane2/window.ini)\n"
    "  --fullscreen       start full screen (F11 or Alt+Enter toggles)\n"
    "  --record FILE      write the play in the window as a headless script\n"
    "                     (the window then runs on the --frame-ms frame time)\n"
    "  --overlay          draw the author's view over the game: zones, walk graph,\n"
    "                     exits and the heroine's route (F2 in the window toggles it)\n"
    "  --frame-stats FILE write each frame's CPU time in microseconds and what it\n"
    "                     loaded (scene, pictures, sounds, videos) to FILE as CSV\n"
    "  --watch            reload the scene in place when a file of the data changes\n"
    "                     (the console's reload; F3 in the window opens the console)\n"
    "  --scene N          start in scene N, the intro and the menu skipped\n"
    "  --flags LIST       with --scene: the flags set (N) and cleared (-N) first,\n"
    "                     numbers 1..999 separated by commas (12,-40,70)\n"
    "  --carry OBJ,OBJ    with --scene: the objects she carries\n"
    "  --at LEVEL         with --scene: she arrives as from the level LEVEL\n"
    "                     (10300.krv, or 10300); else at the level's first spawn\n"
    "  --headless         run without a window, on a virtual clock\n"
    "  --script FILE      headless input script\n"
    "  --frames N         end the headless run after N frames\n"
    "  --frame-ms MS      milliseconds per headless or recorded frame 1..1000 (default 16)\n"
    "  --screenshot FILE  write the last headless frame as a PNG at the end\n"
    "  --audio-out FILE   headless or recording: write the sound output to a WAV file\n"
    "                     (a recording's file is the one its headless replay writes)\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "In the window the mouse (or a touch) is the stylus. The arrow keys, or a game\n"
    "controller's left stick or pad, move a pointer; Space, Return or the controller's\n"
    "A tap where it stands (A held drags). Escape (B, Start) skips a video or opens\n"
    "the menu; Tab (Y) held marks what a tap would use. F11 or Alt+Enter: full\n"
    "screen; F2: the author's view; F3: the console (its help lists its commands);\n"
    "F12: a screenshot in the game's screenshots/; V or C, held: the game's clock at\n"
    "2.5 or 0.4 times.\n"
    "\n"
    "Headless scripts (--script, and what --record writes), one command a line, '#'\n"
    "starts a comment, positions are pixels of the 320 x 240 screen:\n"
    "  wait N                 run N frames\n"
    "  down X Y, move X Y, up X Y, tap X Y   the pen\n"
    "  key NAME down|up       a key: A..Z, 0..9, LEFT, RIGHT, UP, DOWN, SPACE, RETURN,\n"
    "                         ESCAPE, TAB, BACKSPACE, F1..F12 (F2 and F12 as in the window)\n"
    "  button NAME down|up    a controller's button: A, B, X, Y, START, BACK, PAD_UP,\n"
    "                         PAD_DOWN, PAD_LEFT, PAD_RIGHT\n"
    "  stick X Y              the controller's left stick, each -32768..32767, 0 0 centred\n"
    "  shot FILE.png          write the last frame to FILE.png\n"
    "  suspend, resume        as when the window loses and regains its focus\n"
    "  quit                   end the run\n"
    "  expect scene N, expect flag N V, expect carried OBJ, expect not-carried OBJ,\n"
    "  expect dialog, expect at X Y R, expect picture FILE.png, expect sound\n"
    "                         a test of the game (a failure: SCRIPT:LINE: expected ...)\n"
    "  console COMMAND        a console command; what it prints goes to stdout\n"
    "  text \"TEXT\"            text typed into the open console (a recording writes it)\n"
    "\n"
    "Exit status: 0 a normal end, 1 no usable data or a failed run, 2 a bad command\n"
    "line or script, 3 an expectation of the script failed or was not reached.\n";

// K2_VERSION has to be a macro that expands to a string literal, since it is joined to the text
// before it at compile time.
const char kVersion[] = "korvane2 " K2_VERSION;

// stat follows symbolic links, so a link to a directory counts as one. A path that cannot be
// examined gives false just like a missing one.
bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The absolute, symlink-free form of a directory, with a trailing '/'; empty when
// it does not exist or is not a directory.
std::string CanonicalDirectory(const std::string& path)
{
    char resolved[PATH_MAX];
    if (path.empty() || !realpath(path.c_str(), resolved) || !IsDirectory(resolved))
        return std::string();
    // realpath leaves no trailing slash except on the root, so /games/k becomes /games/k/ while /
    // stays as it is.
    std::string result(resolved);
    if (result.back() != '/')
        result += '/';
    return result;
}

// The pieces of a comma-separated list; false when one is empty.
bool SplitList(const std::string& list, std::vector<std::string>* pieces)
{
    pieces->clear();
    // For 12,-40,70 the commas are found at 2 and 6, so start goes 0, 3, 7 and the pieces are 12,
    // -40 and 70.
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        pieces->push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        // Catches an empty list, two commas in a row and a comma at either end. For "12," start
        // becomes 3, the length of the string, where substr still yields an empty piece instead of
        // throwing.
        if (pieces->back().empty())
            return false;
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// --scene, --flags, --carry, --at.
bool ParseStartOption(const std::string& name, const std::string& value, KitOptions* options, std::string* error)
{
    int64_t number = 0;
    std::vector<std::string> pieces;
    if (name == "--scene") {
        // 0 is refused because a startScene of 0 means that no --scene was given, which
        // KitParseCommandLine relies on after its loop.
        if (!StrToWholeNumber(value.c_str(), 1, UINT32_MAX, &number)) {
            *error = "--scene takes a scene number from 1 to 4294967295, not '" + value + "'";
            return false;
        }
        options->startScene = uint32_t(number);
        return true;
    }
    if (name == "--flags") {
        // When SplitList fails, good keeps the loop from running at all, so each piece looked at
        // below has a first character. A piece that fails its range check ends the loop too.
        bool good = SplitList(value, &pieces);
        for (size_t i = 0; good && i < pieces.size(); ++i) {
            const std::string& piece = pieces[i];
            const bool clear = piece[0] == '-';
            good = StrToWholeNumber(piece.c_str() + (clear ? 1 : 0), 1, 999, &number);
        }
        if (!good) {
            *error = "--flags takes flag numbers 1..999, each to set or -N to clear, separated by commas, not '" +
                     value + "'";
            return false;
        }
        // The list is kept as typed, signs included; the numbers parsed above serve only to check
        // it. A second --flags replaces the first.
        options->startFlags = value;
        return true;
    }
    if (name == "--carry") {
        bool good = SplitList(value, &pieces);
        // Emptied first so that a repeated --carry replaces the earlier list instead of adding to
        // it.
        options->startCarry.clear();
        for (size_t i = 0; good && i < pieces.size(); ++i) {
            good = StrToWholeNumber(pieces[i].c_str(), 1, UINT32_MAX, &number);
            // Pushed whether or not the piece parsed: a bad piece ends the loop and fails the
            // option, so the list counts only when true is returned.
            options->startCarry.push_back(uint32_t(number));
        }
        if (!good) {
            *error = "--carry takes object numbers separated by commas, not '" + value + "'";
            return false;
        }
        return true;
    }
    // --at: a level file name as exits name their levels, or its number.
    if (StrToWholeNumber(value.c_str(), 0, UINT32_MAX, &number)) {
        // The format pads to five digits but never cuts: 42 gives 00042.krv, and the largest
        // value, with ten digits, gives 14 characters, which fit the buffer.
        char level[32];
        snprintf(level, sizeof level, "%05u.krv", unsigned(number));
        options->startAt = level;
        return true;
    }
    // What is not a plain number has to be one bare file name, so separators of either kind and
    // white space are refused. The ending is not checked: a name without .krv is kept as given.
    if (value.size() > 511 || value.find_first_of("/\\ \t\r\n") != std::string::npos) {
        *error = "--at takes a level's file name (10300.krv) or its number, not '" + value + "'";
        return false;
    }
    options->startAt = value;
    return true;
}

} // namespace

const char* KitUsageText()
{
    return kUsage;
}

const char* KitVersionText()
{
    return kVersion;
}

// On failure *options may be partly filled; *error is written only then. --help and --version are
// merely noted, so a bad option after them still fails the whole line.
bool KitParseCommandLine(int argc, const char* const* argv, KitOptions* options, std::string* error)
{
    *options = KitOptions();
    // The first option given that needs --headless, and the first that needs
    // --headless or --record; empty: none.
    std::string headlessOption;
    std::string recordOption;
    std::string startOption;   // the first option given that needs --scene
    for (int i = 1; i < argc; ++i) {
        // A null entry becomes an empty string, which is then refused as an unexpected argument.
        std::string arg = argv[i] ? argv[i] : "";
        std::string name = arg;
        std::string value;
        bool inlineValue = false;
        size_t equals = arg.find('=');
        // Only the first '=' splits, so --data=a=b gives the value a=b.
        if (arg.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            inlineValue = true;
        }

        // A new option has to go into one of these two lists and get a branch below. One that is
        // listed but has no branch of its own reaches the last else and is treated as needing
        // --headless.
        bool takesValue = name == "--data" || name == "--scale" || name == "--script" ||
                          name == "--frames" || name == "--frame-ms" || name == "--screenshot" ||
                          name == "--audio-out" || name == "--record" || name == "--frame-stats" ||
                          name == "--scene" || name == "--flags" || name == "--carry" || name == "--at";
        bool isFlag = name == "--fullscreen" || name == "--headless" || name == "--help" ||
                      name == "--version" || name == "--overlay" || name == "--watch";
        if (!takesValue && !isFlag) {
            *error = arg.compare(0, 1, "-") == 0 ? "unknown option '" + arg + "'"
                                                 : "unexpected argument '" + arg + "'";
            return false;
        }
        if (isFlag && inlineValue) {
            *error = "option '" + name + "' takes no value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--data --headless"
        // the directory is named --headless. Stepping i past it keeps it from being parsed again
        // as an option.
        if (takesValue && !inlineValue) {
            if (i + 1 >= argc || !argv[i + 1]) {
                *error = "option '" + name + "' needs a value";
                return false;
            }
            value = argv[++i];
        }
        // Reached by "--data=" as well as by an empty next argument.
        if (takesValue && value.empty()) {
            *error = "option '" + name + "' needs a value";
            return false;
        }

        int64_t number = 0;
        if (name == "--data") {
            options->dataDirectory = value;
        } else if (name == "--record") {
            options->record = value;
        } else if (name == "--frame-stats") {
            options->frameStats = value;
        } else if (name == "--scale") {
            // Refusing 0 keeps it free to mean that no scale was given.
            if (!StrToWholeNumber(value.c_str(), 1, 16, &number)) {
                *error = "--scale takes a whole number from 1 to 16, not '" + value + "'";
                return false;
            }
            options->scale = int32_t(number);
        } else if (name == "--fullscreen") {
            options->fullscreen = true;
        } else if (name == "--overlay") {
            options->overlay = true;
        } else if (name == "--watch") {
            options->watch = true;
        } else if (name == "--scene" || name == "--flags" || name == "--carry" || name == "--at") {
            // Only noted here, since --scene may still follow; the check after the loop decides.
            if (name != "--scene" && startOption.empty())
                startOption = name;
            if (!ParseStartOption(name, value, options, error))
                return false;
        } else if (name == "--headless") {
            options->headless = true;
        } else if (name == "--help") {
            options->help = true;
        } else if (name == "--version") {
            options->version = true;
        } else {
            // --frame-ms and --audio-out also go with --record.
            std::string& needs = name == "--frame-ms" || name == "--audio-out" ? recordOption : headlessOption;
            // needs is a reference, so this writes to recordOption or headlessOption itself. Only
            // the first name is kept: for "--frames 5 --script s" without --headless the message
            // names --frames.
            if (needs.empty())
                needs = name;
            if (name == "--script") {
                options->script = value;
            } else if (name == "--screenshot") {
                options->screenshot = value;
            } else if (name == "--audio-out") {
                options->audioOut = value;
            } else if (name == "--frames") {
                // 0 is accepted and differs from the default of -1, which sets no end to the run.
                if (!StrToWholeNumber(value.c_str(), 0, INT64_C(1000000000000), &number)) {
                    *error = "--frames takes a whole number of frames, not '" + value + "'";
                    return false;
                }
                options->frames = number;
            } else if (name == "--frame-ms") {
                if (!StrToWholeNumber(value.c_str(), 1, 1000, &number)) {
                    *error = "--frame-ms takes a whole number of milliseconds from 1 to 1000, not '" +
                             value + "'";
                    return false;
                }
                options->frameMs = int32_t(number);
            }
        }
    }
    if (!headlessOption.empty() && !options->headless) {
        *error = "option '" + headlessOption + "' needs --headless";
        return false;
    }
    // --headless satisfies these two options as well as --record does, so "--audio-out a.wav
    // --headless" passes and "--audio-out a.wav" alone does not.
    if (!recordOption.empty() && !options->headless && options->record.empty()) {
        *error = "option '" + recordOption + "' needs --headless or --record";
        return false;
    }
    if (!startOption.empty() && options->startScene == 0) {
        *error = "option '" + startOption + "' needs --scene";
        return false;
    }
    if (options->headless && !options->record.empty()) {
        *error = "--record records a play in the window; it cannot go with --headless";
        return false;
    }
    return true;
}

// Both directories have to be there. A relative path gives false even when it leads to good data,
// so callers resolve it first.
bool KitIsDataDirectory(const std::string& directory)
{
    if (directory.empty())
        return false;
    std::string base = directory;
    if (base.back() != '/')
        base += '/';
    if (base[0] != '/')
        return false;   // KitHostPath would start a relative name at the application directory
    return IsDirectory(KitHostPath((base + "SCENE").c_str())) &&
           IsDirectory(KitHostPath((base + "DATA").c_str()));
}

bool KitFindDataDirectory(const std::string& option, const std::string& executableDirectory,
                          std::string* directory, std::string* error)
{
    // A directory given by the user is the only one tried: if it cannot be used the search fails
    // instead of falling back to the default places. Both messages quote the option as typed, not
    // as resolved.
    if (!option.empty()) {
        std::string candidate = CanonicalDirectory(option);
        if (candidate.empty()) {
            *error = "data directory '" + option + "' does not exist";
            return false;
        }
        if (!KitIsDataDirectory(candidate)) {
            *error = "data directory '" + option + "' holds no SCENE/ and DATA/";
            return false;
        }
        *directory = candidate;
        return true;
    }

    std::string base = executableDirectory;
    if (!base.empty() && base.back() != '/')
        base += '/';
    // For /opt/k/ these are /opt/k/, /opt/k/demo and /opt/k/../share/korvane2; CanonicalDirectory
    // resolves the "..". With an empty base the first is skipped and the other two are taken from
    // the working directory.
    const std::string candidates[] = {base, base + "demo", base + "../share/korvane2"};
    std::string looked;
    for (const std::string& path : candidates) {
        std::string candidate = CanonicalDirectory(path);
        if (!candidate.empty() && KitIsDataDirectory(candidate)) {
            *directory = candidate;
            return true;
        }
        // The message lists the paths as built, before resolving, so that places that do not exist
        // can be named too.
        looked += looked.empty() ? "" : ", ";
        looked += path;
    }
    *error = "no game data found (looked for SCENE/ and DATA/ in " + looked + "); use --data DIR";
    return false;
}

std::string KitExecutableDirectory(const char* argv0)
{
    char buffer[PATH_MAX];
    // readlink does not end the text with a zero, so the string is built from the length it
    // returns. On failure that is -1 and argv0 is tried.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    std::string path;
    if (length > 0) {
        path.assign(buffer, size_t(length));
    } else if (argv0 && strchr(argv0, '/') && realpath(argv0, buffer)) {
        // Only an argv0 with a slash gets here. A bare name was looked up through PATH, while
        // realpath would look for it in the working directory.
        path = buffer;
    }
    // path is still empty when both sources failed; rfind then finds nothing and the working
    // directory is used.
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        std::string cwd = CanonicalDirectory(".");
        return cwd.empty() ? std::string("./") : cwd;
    }
    // Cutting just after the last slash keeps it: in /usr/bin/korvane2 it is at index 8, which
    // gives /usr/bin/.
    return path.substr(0, slash + 1);
}
