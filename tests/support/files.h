#pragma once
// File and shell helpers that the suites share.
#include <fstream>
#include <iterator>
#include <string>

// The whole content of a file, as bytes ("" when it cannot be read).
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The argument as one shell word: in single quotes, its own quotes escaped.
inline std::string ShellQuote(const std::string& arg)
{
    std::string quoted = "'";
    for (char c : arg)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
