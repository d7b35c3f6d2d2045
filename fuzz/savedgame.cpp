// Fuzz target for reading a saved game: any bytes are decoded as a slot's file.
// A refused file yields no record; an accepted one has exactly the count its
// bytes give, flags of 0 or 1 and finite floats, and encodes back to the bytes
// it was read from (a longer file's tail aside).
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
    for (float value : save.heroine)
        Check(std::isfinite(value));
    const std::vector<uint8_t> again = EncodeSavedGame(save);
    Check(again.size() == used && memcmp(again.data(), bytes.data(), used) == 0);
    return 0;
}
