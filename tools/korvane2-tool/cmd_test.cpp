// test DATA_DIR SCRIPT...: runs headless scripts on fresh copies of a game.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "kit/cmdline.h"
#include "kit/text.h"
#include "tool.h"

namespace fs = std::filesystem;

namespace {

// Seconds a script may run before it is stopped, unless --timeout says otherwise.
constexpr int64_t kDefaultTimeout = 600;

bool IsExecutableFile(const fs::path& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The game: the korvane2 beside this tool, else the first one on the PATH.
std::string FindGame()
{
    const std::string beside = KitExecutableDirectory(nullptr) + "korvane2";
    if (IsExecutableFile(beside))
        return beside;
    const char* path = getenv("PATH");
    std::string dirs = path ? path : "";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && IsExecutableFile(fs::path(dir) / "korvane2"))
            return (fs::path(dir) / "korvane2").string();
        start = end + 1;
    }
    return "";
}

// Copies the tree below `from` into `to` as it stands: directories and regular
// files, and symbolic links as links (pointing where they point, so that the
// game meets them as it would in the original). Nothing else is copied: the
// game opens regular files only. False with a message on the first failure.
bool CopyTree(const fs::path& from, const fs::path& to, std::string* error)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec) {
        *error = to.string() + ": " + ec.message();
        return false;
    }
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path target = to / it->path().filename();
        const fs::file_status status = it->symlink_status(ec);
        if (ec)
            break;
        if (fs::is_symlink(status))
            fs::copy_symlink(it->path(), target, ec);
        else if (fs::is_directory(status)) {
            if (!CopyTree(it->path(), target, error))
                return false;
        } else if (fs::is_regular_file(status))
            fs::copy_file(it->path(), target, ec);
        if (ec) {
            *error = it->path().string() + ": " + ec.message();
            return false;
        }
    }
    if (ec) {
        *error = from.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The options a script may name on its first line: the game's start-anywhere
// options and its frame options, each with a value.
const char* const kScriptOptions[] = {"--scene", "--flags", "--carry", "--at", "--frames", "--frame-ms"};

// The longest first line read for a script's options.
constexpr size_t kMaxOptionsLine = 4096;

// The start options a script names on its first line, "#! --scene 10200
// --flags 70": only kScriptOptions, each with its value (the next word or
// after '='), checked as the game checks its command line. *words gets them
// as "--name=value", one argument each, for the game's own command line (no
// shell ever sees them). A script that is not a regular file (a pipe) is read
// by the game alone and names none. False with the reason in *error.
bool ScriptOptions(const std::string& script, std::vector<std::string>* words, std::string* error)
{
    words->clear();
    struct stat st;
    if (stat(script.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    FILE* in = fopen(script.c_str(), "rb");
    if (!in)
        return true;   // the game says why it cannot read it
    std::string line(kMaxOptionsLine + 1, '\0');
    line.resize(fread(&line[0], 1, line.size(), in));
    fclose(in);
    if (line.compare(0, 2, "#!") != 0)
        return true;
    const size_t end = line.find('\n');
    if (end == std::string::npos && line.size() > kMaxOptionsLine) {
        *error = "its #! line is longer than " + std::to_string(kMaxOptionsLine) + " bytes";
        return false;
    }
    line.resize(end == std::string::npos ? line.size() : end);
    const std::vector<std::string> given = StrWords(line.substr(2));
    for (size_t i = 0; i < given.size(); ++i) {
        const size_t equals = given[i].find('=');
        const std::string name = given[i].substr(0, equals);
        bool known = false;
        for (const char* option : kScriptOptions)
            known = known || name == option;
        if (!known) {
            *error = "its #! line names '" + given[i] + "'; a script may name " +
                     "--scene, --flags, --carry, --at, --frames and --frame-ms";
            return false;
        }
        std::string value;
        if (equals != std::string::npos)
            value = given[i].substr(equals + 1);
        else if (i + 1 < given.size())
            value = given[++i];
        if (value.empty()) {
            *error = "its #! line gives " + name + " no value";
            return false;
        }
        words->push_back(name + "=" + value);
    }
    // The game's own check of its command line, so that a bad value is told
    // here in the game's words.
    std::vector<const char*> argv = {"korvane2", "--headless", "--script", script.c_str()};
    for (const std::string& word : *words)
        argv.push_back(word.c_str());
    KitOptions options;
    if (!KitParseCommandLine(int(argv.size()), argv.data(), &options, error)) {
        *error = "its #! line: " + *error;
        return false;
    }
    return true;
}

struct Run {
    int status = -1;       // exit status, or -1
    int signal = 0;        // the signal that ended it
    bool timedOut = false;
    bool started = false;
};

// Runs the game headless on `data` with the script and the script's own
// options, its output into the two files; stopped after `timeout` seconds (0:
// never).
Run RunGame(const std::string& game, const std::string& data, const std::string& script,
            const std::vector<std::string>& options, const std::string& outPath, const std::string& errPath,
            int64_t timeout)
{
    Run run;
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0) {
        if (out >= 0)
            close(out);
        if (err >= 0)
            close(err);
        return run;
    }
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<std::string> words = {game, "--data", data, "--headless", "--script", script};
        words.insert(words.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(&w[0]);
        argv.push_back(nullptr);
        execv(game.c_str(), argv.data());
        fprintf(stderr, "cannot run %s: %s\n", game.c_str(), strerror(errno));
        _exit(127);
    }
    close(out);
    close(err);
    if (pid < 0)
        return run;
    run.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    int raw = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &raw, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return run;
        if (timeout > 0 && std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &raw, 0);
            run.timedOut = true;
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(raw))
        run.status = WEXITSTATUS(raw);
    else if (WIFSIGNALED(raw))
        run.signal = WTERMSIG(raw);
    return run;
}

std::string Verdict(const Run& run, int64_t timeout)
{
    if (!run.started)
        return "could not be run";
    if (run.timedOut)
        return "still running after " + std::to_string(timeout) + " s: stopped";
    if (run.signal)
        return std::string("the game crashed (") + strsignal(run.signal) + ")";
    switch (run.status) {
    case 1:
        return "the game could not run it (status 1)";
    case 2:
        return "the script or the command line is wrong (status 2)";
    case 3:
        return "an expectation failed (status 3)";
    case 127:
        return "the game could not be started";
    }
    return "the game ended with status " + std::to_string(run.status);
}

// The lines of a file, each printed indented.
void PrintIndented(const std::string& path)
{
    FILE* in = fopen(path.c_str(), "r");
    if (!in)
        return;
    char line[4096];
    while (fgets(line, sizeof line, in))
        printf("  %s%s", line, strchr(line, '\n') ? "" : "\n");
    fclose(in);
}

int RunTest(const ToolArgs& args)
{
    int64_t timeout = kDefaultTimeout;
    auto option = args.options.find("--timeout");
    if (option != args.options.end() && !StrToWholeNumber(option->second.c_str(), 0, 1000000, &timeout))
        return ToolUsageError(*args.command, "--timeout takes a number of seconds (0: no limit)");
    const bool keep = args.Has("--keep");
    const fs::path data = args.positional[0];
    std::error_code ec;
    if (!fs::is_directory(data, ec))
        return ToolFail(args, data.string() + " is not a directory");
    const std::string game = FindGame();
    if (game.empty())
        return ToolFail(args, "no korvane2 beside korvane2-tool or on the PATH");

    const char* tmp = getenv("TMPDIR");
    int passed = 0, failed = 0;
    for (size_t i = 1; i < args.positional.size(); ++i) {
        const std::string& script = args.positional[i];
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvane2-test.XXXXXX";
        if (!mkdtemp(&pattern[0]))
            return ToolFail(args, "cannot make a temporary directory: " + std::string(strerror(errno)));
        const fs::path work = pattern;
        std::string error;
        bool pass = false;
        std::string verdict;
        std::vector<std::string> options;
        if (!ScriptOptions(script, &options, &error)) {
            verdict = error;
        } else if (!CopyTree(data, work / "data", &error)) {
            verdict = "the game could not be copied: " + error;
        } else {
            // The game runs in this directory, so the script's name stays as given.
            const Run run = RunGame(game, (work / "data").string(), script, options, (work / "stdout.txt").string(),
                                    (work / "stderr.txt").string(), timeout);
            pass = run.started && !run.timedOut && run.signal == 0 && run.status == 0;
            verdict = Verdict(run, timeout);
        }
        if (pass) {
            ++passed;
            printf("PASS %s\n", script.c_str());
        } else {
            ++failed;
            printf("FAIL %s: %s\n", script.c_str(), verdict.c_str());
            PrintIndented((work / "stderr.txt").string());
        }
        if (keep)
            printf("  the run's copy of the game and its output: %s\n", work.c_str());
        else
            fs::remove_all(work, ec);
    }
    printf("%d passed, %d failed\n", passed, failed);
    if (fflush(stdout) != 0)
        return ToolFail(args, "cannot write the output");
    return failed == 0 ? 0 : 1;
}

} // namespace

extern const ToolCommand kTestCommand = {
    "test", "DATA_DIR SCRIPT... [--timeout S] [--keep]", "run headless test scripts on fresh copies of a game",
    "Runs each SCRIPT with korvane2 --headless --script on a fresh copy of\n"
    "DATA_DIR, so that no run sees the options or saved games of another, and\n"
    "prints PASS or FAIL for each, then \"N passed, M failed\". A script passes\n"
    "when the game ends it with status 0: every expect line held. A failing\n"
    "script's messages follow its line (SCRIPT:LINE: expected ..., got ...).\n"
    "The game is the korvane2 beside korvane2-tool, else the one on the PATH;\n"
    "it runs in the current directory, so a script's shot lines write there.\n"
    "A script's first line may name where it starts and its frames, as the\n"
    "game's options do: \"#! --scene 10200 --flags 70 --carry 3 --at 10100\"\n"
    "(--scene, --flags, --carry, --at, --frames and --frame-ms only).\n"
    "  --timeout S   stop a script still running after S seconds (600; 0: never)\n"
    "  --keep        keep each run's copy of the game and its output, and say where\n"
    "Status 0 when every script passed, 1 otherwise.\n",
    "--timeout", "--keep", 2, 1000000, RunTest};
