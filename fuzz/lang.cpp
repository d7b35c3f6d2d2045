// Fuzz target for the language table: any bytes are read as "Lang.txt" (an entry
// without a terminating zero, so the input is copied to a buffer of exactly its
// size), then every dialog is read out with NextDialogLine. Voices stay within 63
// characters, texts within 8191, and every dialog hands out exactly its lines.
// Parsed again within a room of a quarter of what the whole table takes, the
// parse stops at the first line past the room, with what it counted within it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "fuzz_check.h"
#include "game/globals.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QuietRefusals();
    std::vector<char> entry(data, data + size);
    Globals* globals = Globals::Instance();
    Check(globals != nullptr);
    globals->dialogs.clear();
    globals->currentDialog = 0xFFFFFFFFu;
    LangMemory whole;
    ParseLanguageTable(entry.data(), entry.size(), &globals->dialogs, nullptr, &whole);
    Check(whole.refusedNeed == 0);
    {
        std::map<uint32_t, DialogLines> part;
        LangMemory memory;
        memory.room = whole.held / 4;
        ParseLanguageTable(entry.data(), entry.size(), &part, nullptr, &memory);
        Check(memory.held <= memory.room);
        Check(whole.held == 0 || (memory.refusedNeed > memory.room && memory.refusedNeed > memory.held));
    }

    char text[kLangTextMax + 1];
    for (const auto& dialog : globals->dialogs) {
        Check(!dialog.second.lines.empty());
        for (const LangLine& line : dialog.second.lines) {
            Check(!line.voice.empty() && line.voice.size() <= kLangVoiceMax);
            Check(!line.text.empty() && line.text.size() <= kLangTextMax);
            Check(memchr(line.text.data(), '\0', line.text.size()) == nullptr);
        }
        if (dialog.first == 0xFFFFFFFFu)
            continue;   // the number that means "no dialog" cannot be read out
        size_t count = 0;
        uint32_t value = 0;
        while (globals->NextDialogLine(dialog.first, text, sizeof text, &value)) {
            Check(value == dialog.second.lines[count].lineValue);
            Check(strlen(text) <= kLangTextMax);
            ++count;
        }
        Check(count == dialog.second.lines.size());
        Check(globals->currentDialog == 0xFFFFFFFFu);
    }
    return 0;
}
