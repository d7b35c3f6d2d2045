// Lint of the directory tree and of the loose-file names a game's data gives:
// links that lead out of the data directory, files that are not regular files,
// names that climb out of it (by the game's rule, kit/dataname.h). Also the
// nearest known key to a misspelt one.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "kit/dataname.h"
#include "kit/file.h"
#include "kit/path.h"
#include "kit/text.h"
#include "lint/lint_checker.h"

namespace fs = std::filesystem;

namespace {

// What a file that is neither a regular file nor a directory is.
const char* SpecialKind(fs::file_type type)
{
    switch (type) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block: return "a block device";
    case fs::file_type::character: return "a character device";
    default: return "not a regular file";
    }
}

// True when path lies at or below root (both canonical).
bool Within(const fs::path& path, const fs::path& root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p)
        if (p == path.end() || *p != *r)
            return false;
    return true;
}

} // namespace

std::string LintChecker::Nearest(const std::string& name, const std::vector<std::string>& known)
{
    // Edit distance over ASCII letters folded to lower case.
    const std::string a = StrLower(name);
    std::string best;
    size_t bestDistance = 0;
    for (const std::string& candidate : known) {
        const std::string b = StrLower(candidate);
        std::vector<size_t> row(b.size() + 1);
        for (size_t j = 0; j <= b.size(); ++j)
            row[j] = j;
        for (size_t i = 1; i <= a.size(); ++i) {
            size_t diagonal = row[0];
            row[0] = i;
            for (size_t j = 1; j <= b.size(); ++j) {
                const size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        if (best.empty() || row[b.size()] < bestDistance) {
            best = candidate;
            bestDistance = row[b.size()];
        }
    }
    return best;
}

void LintChecker::WalkTree()
{
    std::error_code error;
    const fs::path root = fs::canonical(dataDir, error);
    if (error)
        return;   // the packages report what is missing
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        const std::string relative = path.lexically_relative(root).generic_string();
        const fs::file_status own = fs::symlink_status(path, error);
        if (error)
            break;
        fs::file_type type = own.type();
        if (type == fs::file_type::symlink) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(path, linkError).string();
            const fs::path resolved = fs::canonical(path, linkError);
            if (linkError) {
                Warning(relative, 0, "is a link to " + target + ", which does not exist");
                refusedLoose.insert(StrLower(relative));
                continue;
            }
            if (!Within(resolved, root)) {
                Error(relative, 0,
                      "is a link to " + resolved.string() +
                          ", outside the data directory: on a player's machine it leads to whatever lies there, "
                          "or nowhere; put the file itself in the directory");
                refusedLoose.insert(StrLower(relative));
                continue;
            }
            // The game never follows a link among its own files (it writes them)
            // nor as the window's icon.
            const std::string lower = StrLower(relative);
            if (lower == "options.ini" || lower == "icon.png" || lower == "save" || lower.compare(0, 5, "save/") == 0) {
                Warning(relative, 0,
                        "is a link: the game follows no link among its own files (Options.ini, SAVE/ and icon.png), "
                        "so it does not use it; ship a plain file or an empty directory");
                refusedLoose.insert(lower);
                continue;
            }
            type = fs::status(path, linkError).type();
        }
        if (type != fs::file_type::regular && type != fs::file_type::directory) {
            Error(relative, 0, std::string("is ") + SpecialKind(type) + ", not a regular file: the game does not open it");
            refusedLoose.insert(StrLower(relative));
        }
    }
}

bool LintChecker::LooseUsable(const std::string& relative) const
{
    // The name itself or a directory on its way may have been refused.
    std::string lower = StrLower(relative);
    std::replace(lower.begin(), lower.end(), '\\', '/');
    for (size_t end = lower.find('/'); ; end = lower.find('/', end + 1)) {
        if (refusedLoose.count(lower.substr(0, end)))
            return false;
        if (end == std::string::npos)
            return true;
    }
}

bool LintChecker::LooseExists(const std::string& relative) const
{
    return LooseUsable(relative) && FileExists((dataDir + relative).c_str());
}

bool LintChecker::CheckLooseName(const std::string& where, uint32_t line, const char* directory,
                                 const std::string& name, const char* what)
{
    // The game's own rule (kit/dataname.h), with its words.
    const char* problem = KitDataNameProblem(directory, name.c_str());
    if (!problem)
        return true;
    Error(where, line,
          std::string(what) + " " + KitDataFileName(directory, name.c_str()) + ": " + problem +
              "; the game refuses it");
    return false;
}

void LintChecker::CheckLoose(const std::string& where, uint32_t line, const std::string& relative, const char* what)
{
    if (!LooseExists(relative))
        Error(where, line, std::string(what) + " " + relative + " is missing");
}

std::vector<std::string> LintChecker::LooseNames(const std::string& directory, const char* extension) const
{
    std::vector<std::string> names;
    KitFileFind find;
    char name[1024];
    const std::string ext = StrLower(extension);
    if (FileFindFirst(&find, (dataDir + directory).c_str(), name, sizeof name)) {
        do {
            const std::string lower = StrLower(name);
            if (lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0 &&
                LooseUsable(directory + name))
                names.push_back(directory + name);
        } while (FileFindNextA(&find, name, sizeof name));
        FileFindClose(&find);
    }
    std::sort(names.begin(), names.end());   // directory order is the host's: report in a stable one
    return names;
}
