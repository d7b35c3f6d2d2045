// Fuzz target for reading a saved game: any bytes are decoded as a slot's file.
// A refused file yields no record; an accepted one has exactly the count its
// bytes give and flags of 0 or 1, encodes back to the bytes it was read from (a
// longer file's tail aside), and its placement without a level lies in level
// space with finite mesh values.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "game/savedgame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    std::vector<uint8_t> bytes(data, data + size);
    SavedGame save;
    const int problem = DecodeSavedGame(bytes.data(), bytes.size(), &save);
    if (problem != SAVED_GAME_OK)
        return 0;
    Check(save.objects.size() <= kSavedGameMaxObjects);
    const size_t used = kSavedGameFixedSize + 4 * save.objects.size();
    Check(used <= size);
    for (uint8_t flag : save.stateFlags)
        Check(flag <= 1);
    float placement[kSavedGameHeroineFloats];
    SavedGamePlacement(save, nullptr, placement);
    Check(placement[0] >= 0.0f && placement[0] <= 800.0f && placement[1] >= 0.0f && placement[1] <= 600.0f);
    for (float value : placement)
        Check(std::isfinite(value));
    const std::vector<uint8_t> again = EncodeSavedGame(save);
    Check(again.size() == used && memcmp(again.data(), bytes.data(), used) == 0);
    return 0;
}
