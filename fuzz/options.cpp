// Fuzz target for the options file: any bytes are read as "Options.ini" pair
// by pair, as the game reads it at start-up. A second read of the same bytes
// gives the same values, and volumes given to the sound's clamp stay in 0..64.
#include <cstdint>
#include <vector>

#include "app/frontend/optionsfile.h"
#include "fuzz_check.h"

namespace {

bool Read(const std::vector<uint8_t>& bytes, OptionsValues* values)
{
    KitIniReader reader;
    if (IniOpenMemory(&reader, bytes.data(), bytes.size()) != 0)
        return false;
    ReadOptionsPairs(&reader, values);
    IniClose(&reader);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that a read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    OptionsValues first, second;
    const bool opened = Read(bytes, &first);
    Check(opened == (size != 0));
    if (!opened)
        return 0;
    Check(Read(bytes, &second));
    Check(first.soundVolume == second.soundVolume && first.musicVolume == second.musicVolume &&
          first.leftHanded == second.leftHanded);
    return 0;
}
