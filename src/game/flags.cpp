// Globals: the game-state flags and the state lists that scene descriptions
// test and apply.
#include <climits>
#include <cstring>

#include "game/globals.h"

int32_t StateNumber(const char* piece)
{
    if (!piece)
        return 0;
    const char* p = piece;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // Saturate at the magnitude of INT32_MIN, which only a negative number reaches.
    const int64_t limit = int64_t(INT32_MAX) + 1;
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        return int32_t(-value);
    return value > INT32_MAX ? INT32_MAX : int32_t(value);
}

void Globals::ResetStates()
{
    currentDialog = kNoDialog;
    memset(stateFlags, 0, sizeof stateFlags);
    stateFlags[1] = 1;
}

bool Globals::TestState(int32_t n) const
{
    if (n == 0)
        return false;
    // |n| without overflow: INT32_MIN is far beyond the flags anyway.
    int64_t m = n < 0 ? -int64_t(n) : int64_t(n);
    if (m == 1)
        return n == 1;
    if (m >= kGlobalsStateCount)
        return false;
    return stateFlags[m] == (n > 0 ? 1 : 0);
}

void Globals::SetState(int32_t n)
{
    int64_t m = n < 0 ? -int64_t(n) : int64_t(n);
    if (m < kGlobalsStateCount)
        stateFlags[m] = n >= 0 ? 1 : 0;
}

namespace {

// Calls visit(number) for every comma-separated piece of the list's first
// kStateListMax characters, in order, until visit returns false. An empty list
// has no piece; an empty piece is 0.
template <class Visit>
bool ForEachState(const char* list, Visit visit)
{
    if (!list || !*list)
        return true;
    char copy[kStateListMax + 1];
    size_t length = strnlen(list, kStateListMax);
    memcpy(copy, list, length);
    copy[length] = '\0';
    char* piece = copy;
    for (;;) {
        char* comma = strchr(piece, ',');
        if (comma)
            *comma = '\0';
        if (!visit(StateNumber(piece)))
            return false;
        if (!comma)
            return true;
        piece = comma + 1;
    }
}

} // namespace

bool Globals::TestStates(const char* list) const
{
    return ForEachState(list, [this](int32_t n) { return TestState(n); });
}

void Globals::ApplyStates(const char* list)
{
    ForEachState(list, [this](int32_t n) {
        SetState(n);
        return true;
    });
}
