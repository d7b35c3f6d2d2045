// The command table: a new command is a ToolCommand in its own file, listed here.
#include "tool.h"

// A const object at namespace scope is private to its own file by default, so the definition in
// each command's file needs external linkage too, or the table below fails to link.
extern const ToolCommand kListCommand;
extern const ToolCommand kCatCommand;
extern const ToolCommand kAddCommand;
extern const ToolCommand kExtractCommand;
extern const ToolCommand kPackCommand;
extern const ToolCommand kInfoCommand;
extern const ToolCommand kLintCommand;
extern const ToolCommand kSceneCommand;
extern const ToolCommand kMeshCommand;
extern const ToolCommand kLevelRouteCommand;
extern const ToolCommand kLevelPlaceCommand;
extern const ToolCommand kLevelWalkCommand;
extern const ToolCommand kLevelArriveCommand;
extern const ToolCommand kLevelInfoCommand;
extern const ToolCommand kHelpShowCommand;
extern const ToolCommand kSaveShowCommand;
extern const ToolCommand kNewCommand;
extern const ToolCommand kTestCommand;
extern const ToolCommand kGraphCommand;

// The reference stays valid until the program exits, and callers see the commands in the order
// listed here.
const std::vector<const ToolCommand*>& ToolCommands()
{
    // Built once, on the first call. It stores only addresses, so it does not matter whether the
    // command objects in other files have been initialised yet.
    static const std::vector<const ToolCommand*> commands = {
        &kListCommand, &kCatCommand, &kAddCommand, &kExtractCommand, &kPackCommand, &kInfoCommand,
        &kLintCommand,
        &kSceneCommand,
        &kMeshCommand,
        &kLevelRouteCommand,
        &kLevelPlaceCommand,
        &kLevelWalkCommand,
        &kLevelArriveCommand,
        &kLevelInfoCommand,
        &kHelpShowCommand,
        &kSaveShowCommand,
        &kNewCommand,
        &kTestCommand,
        &kGraphCommand,
    };
    return commands;
}
