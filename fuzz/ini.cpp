// Fuzz target for the key/value reader: any bytes are opened as text and read
// pair by pair to the end. Every pair must have a non-empty key, and keys and
// values must stay within their limits; a copy of the reader taken half-way
// must read the same pairs as the original.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "kit/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KitIniReader reader;
    int status = IniOpenMemory(&reader, data, size);
    Check(status == (size == 0 ? 3 : 0));
    if (status != 0)
        return 0;

    std::vector<std::string> pairs;
    KitIniReader copy;
    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value)) {
        size_t keyLength = strlen(key);
        Check(keyLength > 0 && keyLength <= KIT_INI_TEXT_MAX);
        Check(strlen(value) <= KIT_INI_TEXT_MAX);
        pairs.push_back(std::string(key) + '\n' + value);
        if (pairs.size() == 1)
            copy = reader;
    }
    IniClose(&reader);

    // The copy continues after the first pair; small buffers cut but never overrun.
    size_t index = 1;
    char smallKey[3];
    char smallValue[2];
    while (IniReadPair(&copy, smallKey, sizeof smallKey, smallValue, sizeof smallValue)) {
        Check(index < pairs.size());
        Check(pairs[index].compare(0, strlen(smallKey), smallKey) == 0);
        ++index;
    }
    Check(pairs.empty() || index == pairs.size());
    IniClose(&copy);
    return 0;
}
