/*
 * Keeps a running count of held bytes and a limit to compare it with. Only KitDataMemoryFits gives
 * a verdict; KitDataMemoryTake adds without checking, so callers must ask first.
 */
#include "kit/databudget.h"

#include <atomic>

namespace {

std::atomic<uint64_t> g_held{0};
uint64_t g_budget = KIT_DATA_MEMORY_BUDGET_BYTES;

} // namespace

uint64_t KitDataMemoryHeld()
{
    return g_held.load();
}

uint64_t KitSetDataMemoryBudget(uint64_t bytes)
{
    const uint64_t old = g_budget;
    g_budget = bytes;
    return old;
}

uint64_t KitDataMemoryRoom()
{
    const uint64_t held = g_held.load();
    return held < g_budget ? g_budget - held : 0;
}

bool KitDataMemoryFits(uint64_t need, std::string* why)
{
    const uint64_t held = g_held.load();
    // Testing held first keeps the unsigned subtraction from wrapping, and comparing need with the
    // remainder avoids an overflowing sum.
    if (held <= g_budget && need <= g_budget - held)
        return true;
    if (why)
        *why = "loading it would take " + std::to_string(need) + " bytes beside the " + std::to_string(held) +
               " that the pictures, meshes and texts already loaded take, more than the " +
               std::to_string(g_budget) + " bytes they may hold together";
    return false;
}

void KitDataMemoryTake(uint64_t bytes)
{
    g_held += bytes;
}

void KitDataMemoryGive(uint64_t bytes)
{
    uint64_t held = g_held.load();
    // A failed exchange reloads held, so the clamp to 0 is recomputed from the current count.
    while (!g_held.compare_exchange_weak(held, held > bytes ? held - bytes : 0)) {
    }
}
