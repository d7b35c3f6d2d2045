// What lint refuses, the game refuses in the same words: on a copy of the demo
// with a picture, a sound and a video spoiled, lint reports each as an error
// that starts with the reason the game gives for it on stderr when it meets the
// file, "korvane2: FILE: reason".
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "support/files.h"

namespace {

class LintAgreementTest : public GameRunTest {};

// The line of text that starts with prefix, or "".
std::string LineStarting(const std::string& text, const std::string& prefix)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

} // namespace

TEST_F(LintAgreementTest, EachRefusedFileIsToldByLintAndTheGameInTheSameWords)
{
    // Met at start-up: the intro's video, the first menu's background (the menu
    // loads its pictures at start-up) and the menu's tune once the intro ends.
    ReplaceEntry("DATA/Graphics.epk", "back_MainMenuBackground3.png",
                 std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(300, '\x20'));
    std::ofstream(dataDir + "MainMenu.wav", std::ios::binary) << "RIFF\x04\0\0\0WAVE";
    std::ofstream(dataDir + "DATA/90000.krv", std::ios::binary) << std::string(6000, '\x5a');
    const char* const files[] = {"DATA/Graphics.epk/back_MainMenuBackground3.png", "MainMenu.wav", "DATA/90000.krv"};

    std::string findings;   // lint fails: these are errors
    EXPECT_FALSE(RunShell(ShellQuote(std::string(K2_BINARY_DIR) + "/korvane2-tool") + " lint " + ShellQuote(dataDir),
                          &findings))
        << findings;
    const GameRunResult run = Run("wait 200\n");
    ASSERT_EQ(run.status, 0) << run.errorText;

    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string told = LineStarting(run.errorText, std::string("korvane2: ") + file + ": ");
        ASSERT_FALSE(told.empty()) << run.errorText;
        const std::string reason = told.substr(std::string("korvane2: ").size() + strlen(file) + 2);
        const std::string finding = LineStarting(findings, std::string(file) + ": error: ");
        ASSERT_FALSE(finding.empty()) << findings;
        EXPECT_EQ(finding.rfind(std::string(file) + ": error: " + reason, 0), 0u)
            << "lint: " << finding << "\ngame: " << told;
    }
}
