#pragma once
// Collects the kit's refusal lines (kit/refusal.h) for as long as it lives,
// instead of printing them, with the record of what was told cleared on both
// ends so that every file is told afresh.
#include <string>
#include <vector>

#include "kit/refusal.h"

class RefusalLines {
public:
    RefusalLines()
    {
        KitForgetRefusals();
        KitSetRefusalSink([](const char* line, void* user) { static_cast<RefusalLines*>(user)->lines.push_back(line); },
                          this);
    }
    ~RefusalLines()
    {
        KitSetRefusalSink(nullptr, nullptr);
        KitForgetRefusals();
    }
    RefusalLines(const RefusalLines&) = delete;
    RefusalLines& operator=(const RefusalLines&) = delete;

    // Forgets the lines so far and what was told.
    void Clear()
    {
        lines.clear();
        KitForgetRefusals();
    }
    // The lines told: none, or just `line` when it is not empty.
    bool Are(const std::string& line) const
    {
        return line.empty() ? lines.empty() : lines == std::vector<std::string>{line};
    }

    std::vector<std::string> lines;
};
