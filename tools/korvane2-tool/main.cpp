/*
 * Turns the command line into one call of a command's run function, whose result becomes the exit
 * status. The command is looked up first, because its own option lists decide how the remaining
 * words are split into options and positional arguments. Help that was asked for goes to stdout
 * with status 0; a wrong command line is reported on stderr with status 2, before run is called.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "tool.h"

namespace {

void PrintToolHelp(FILE* out)
{
    fprintf(out, "usage: korvane2-tool COMMAND [ARGS...]\n"
                 "       korvane2-tool COMMAND --help\n\n"
                 "Commands:\n");
    for (const ToolCommand* c : ToolCommands()) {
        fprintf(out, "  %s %s\n      %s\n", c->name, c->synopsis, c->summary);
    }
    fprintf(out, "\nExit status: 0 success, 1 the command failed, 2 wrong command line.\n");
}

void PrintCommandHelp(const ToolCommand& c, FILE* out)
{
    fprintf(out, "usage: korvane2-tool %s %s\n\n%s.\n\n%s", c.name, c.synopsis, c.summary, c.details);
}

// Compares whole words, so "--name" does not match a listed "--names". A null list counts as
// empty.
bool Listed(const char* list, const std::string& option)
{
    std::istringstream words(list ? list : "");
    std::string word;
    while (words >> word)
        if (word == option)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        PrintToolHelp(stderr);
        return 2;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || (name == "help" && argc == 2)) {
        PrintToolHelp(stdout);
        return 0;
    }
    // A command is one word ("list") or two ("level route").
    const ToolCommand* command = nullptr;
    int first = 2;
    for (const ToolCommand* c : ToolCommands())
        if (name == c->name)
            command = c;
    // A one-word match wins; two words are tried only without one, and then arguments start at
    // argv[3].
    if (!command && argc >= 3) {
        std::string twoWords = name + " " + argv[2];
        for (const ToolCommand* c : ToolCommands())
            if (twoWords == c->name) {
                command = c;
                first = 3;
            }
    }
    if (!command) {
        std::string actions;
        // An equal prefix means c->name has at least name.size() characters, so the index reaches
        // its terminating NUL at worst. For "level", the command "level route" adds "route".
        for (const ToolCommand* c : ToolCommands())
            if (strncmp(c->name, name.c_str(), name.size()) == 0 && c->name[name.size()] == ' ')
                actions += std::string(actions.empty() ? "" : ", ") + (c->name + name.size() + 1);
        if (!actions.empty())
            fprintf(stderr, "korvane2-tool: %s needs one of: %s (see korvane2-tool --help)\n", name.c_str(),
                    actions.c_str());
        else
            fprintf(stderr, "korvane2-tool: unknown command \"%s\" (see korvane2-tool --help)\n", name.c_str());
        return 2;
    }

    ToolArgs args;
    args.command = command;
    bool optionsEnd = false;
    for (int i = first; i < argc; ++i) {
        std::string arg = argv[i];
        // A negative number ("-12", "-0.5") is an argument, not an option.
        bool negativeNumber = arg.size() >= 2 && arg[0] == '-' && (isdigit((unsigned char)arg[1]) || arg[1] == '.');
        // A lone "-" is positional too, as is every word after "--".
        if (optionsEnd || arg.size() < 2 || arg[0] != '-' || negativeNumber) {
            args.positional.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--help" || arg == "-h") {
            PrintCommandHelp(*command, stdout);
            return 0;
        } else if (Listed(command->flagOptions, arg)) {
            args.options[arg] = "";
        } else if (Listed(command->valueOptions, arg)) {
            if (i + 1 >= argc)
                return ToolUsageError(*command, arg + " needs a value");
            // The next word is taken whatever it looks like, so "--name --help" stores "--help" as
            // the value. A repeated option keeps its last value.
            args.options[arg] = argv[++i];
        } else {
            return ToolUsageError(*command, "unknown option " + arg);
        }
    }
    // Counted after the loop, so --help works even when required arguments are absent.
    int n = int(args.positional.size());
    if (n < command->minArgs || n > command->maxArgs)
        return ToolUsageError(*command, n < command->minArgs ? "missing arguments" : "too many arguments");
    return command->run(args);
}
