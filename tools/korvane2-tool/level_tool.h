#pragma once
// Shared pieces of the "level ..." commands: loading a level file from the host
// and reading the numbers of their command lines.
#include <cstdint>
#include <string>

#include "game/walk/clevel.h"
#include "tool.h"

// Loads the level file at path (a host path) into level under its file name,
// as the game loads it from the scene package. False, with a message on stderr
// ("korvane2-tool: <command>: <path>: <why>"), when the file cannot be read or
// the game would not use it as a walk area; such commands exit with 2.
bool ToolLoadLevel(const ToolArgs& args, const std::string& path, CLevel* level);

// The whole text as a finite number ((float)strtod) or as an integer in
// [low, high] (an optional '-', then decimal digits). False, with a message on
// stderr naming what the value is for, for anything else.
bool ToolParseFloat(const ToolArgs& args, const std::string& text, const char* what, float* value);
bool ToolParseInteger(const ToolArgs& args, const std::string& text, const char* what, int64_t low, int64_t high,
                      int64_t* value);

// "%.9g": enough digits to read the same float back.
std::string ToolFloatText(float value);
