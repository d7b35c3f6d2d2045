/*
 * Translates key and controller button codes to and from the names scripts use. Single letters and
 * digits are their own codes and are handled by arithmetic, while longer key names go through one
 * table searched in both directions. Button names sit in an array indexed by button code. All
 * tables are constant, so the lookups share no changing state and need no set-up.
 */
#include "kit/keys.h"

#include "kit/text.h"

namespace {

struct NamedKey {
    const char* name;
    uint32_t key;
};

// First entry of a code is its canonical name.
constexpr NamedKey kNamedKeys[] = {
    {"LEFT", KIT_KEY_LEFT},       {"RIGHT", KIT_KEY_RIGHT},   {"UP", KIT_KEY_UP},
    {"DOWN", KIT_KEY_DOWN},       {"RETURN", KIT_KEY_RETURN}, {"ENTER", KIT_KEY_RETURN},
    {"ESCAPE", KIT_KEY_ESCAPE},   {"ESC", KIT_KEY_ESCAPE},    {"SPACE", KIT_KEY_SPACE},
    {"TAB", KIT_KEY_TAB},         {"BACKSPACE", KIT_KEY_BACKSPACE},
    {"F1", KIT_KEY_F1},           {"F2", KIT_KEY_F1 + 1},     {"F3", KIT_KEY_F1 + 2},
    {"F4", KIT_KEY_F1 + 3},       {"F5", KIT_KEY_F1 + 4},     {"F6", KIT_KEY_F1 + 5},
    {"F7", KIT_KEY_F1 + 6},       {"F8", KIT_KEY_F1 + 7},     {"F9", KIT_KEY_F1 + 8},
    {"F10", KIT_KEY_F1 + 9},      {"F11", KIT_KEY_F1 + 10},   {"F12", KIT_KEY_F12},
};

constexpr const char* kLetterNames[26] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
};
constexpr const char* kDigitNames[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};

bool IsSingleKey(uint32_t key)
{
    return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
}

} // namespace

KitKeyMap KitDefaultKeyMap()
{
    KitKeyMap map;
    map.up = KIT_KEY_UP;
    map.down = KIT_KEY_DOWN;
    map.left = KIT_KEY_LEFT;
    map.right = KIT_KEY_RIGHT;
    map.a = 'Z';
    map.b = 'X';
    map.c = 'S';
    map.start = KIT_KEY_RETURN;
    return map;
}

// A one-character name is settled before the table, so a one-character table entry would never be
// found.
uint32_t KitKeyFromName(const char* name)
{
    if (!name || !name[0])
        return KIT_KEY_NONE;
    if (!name[1]) {
        // The cast keeps bytes above 127 from turning into huge values where char is signed.
        uint32_t key = uint8_t(name[0]);
        // Folding must come first: 'p' is 0x70, the code of F1, but folds to 'P', 0x50.
        if (key >= 'a' && key <= 'z')
            key -= 'a' - 'A';
        return IsSingleKey(key) ? key : KIT_KEY_NONE;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (StrEqual(name, named.name, true))
            return named.key;
    }
    return KIT_KEY_NONE;
}

const char* KitKeyName(uint32_t key)
{
    if (key >= 'A' && key <= 'Z')
        return kLetterNames[key - 'A'];
    if (key >= '0' && key <= '9')
        return kDigitNames[key - '0'];
    // The scan stops at the first match, so 0x0D gives "RETURN", not "ENTER".
    for (const NamedKey& named : kNamedKeys) {
        if (named.key == key)
            return named.name;
    }
    return nullptr;
}

namespace {

// Entries must follow the order of the KIT_BUTTON_ codes; slot 0 is KIT_BUTTON_NONE, which has no
// name.
constexpr const char* kButtonNames[KIT_BUTTON_COUNT] = {
    nullptr, "A", "B", "X", "Y", "START", "BACK", "PAD_UP", "PAD_DOWN", "PAD_LEFT", "PAD_RIGHT",
};

} // namespace

uint32_t KitButtonFromName(const char* name)
{
    if (!name)
        return KIT_BUTTON_NONE;
    // Starts at KIT_BUTTON_A so that the null in slot 0 is never compared.
    for (uint32_t button = KIT_BUTTON_A; button < KIT_BUTTON_COUNT; ++button) {
        if (StrEqual(name, kButtonNames[button], true))
            return button;
    }
    return KIT_BUTTON_NONE;
}

const char* KitButtonName(uint32_t button)
{
    return button > KIT_BUTTON_NONE && button < KIT_BUTTON_COUNT ? kButtonNames[button] : nullptr;
}
