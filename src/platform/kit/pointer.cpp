/*
 * Moves an on-screen arrow from arrow keys, pad and stick, and turns tap buttons into pen events.
 * Take only records held directions, stick position and holders, and makes the events that follow
 * from a press or release at once; Step later turns the recorded state into motion, and Draw reads
 * the result without changing it. Reset has to run first, since it sets the screen size that both
 * Take and Step clamp against. Holders are bit masks, so several inputs can share one tap or key,
 * and the made events are appended in the order they must be delivered.
 */
#include "kit/pointer.h"

#include "kit/app.h"
#include "kit/keys.h"

namespace {

// The arrow, tip at its top-left: 'X' outline, 'o' fill, '.' not drawn.
constexpr int32_t kArrowWidth = 7;
constexpr int32_t kArrowHeight = 11;
constexpr const char* kArrow[kArrowHeight] = {
    "X......",
    "XX.....",
    "XoX....",
    "XooX...",
    "XoooX..",
    "XooooX.",
    "XoooooX",
    "XooXXXX",
    "XoXoX..",
    "XX.XoX.",
    "....XX.",
};
constexpr uint32_t kOutline = 0x000000;
constexpr uint32_t kFill = 0xFFFFFF;
constexpr uint32_t kPressedFill = 0x00FFFF;   // yellow

// The stick position taken as full tilt in a pressed direction.
constexpr int64_t kFullAxis = 32767;

// floor(sqrt(value)) for value >= 0.
int64_t SquareRoot(int64_t value)
{
    if (value <= 0)
        return 0;
    int64_t root = 0;
    int64_t bit = int64_t(1) << 62;
    // Finds the largest power of four not above the value; each later pass settles one binary
    // digit of the root. For 10, bit starts at 4, then 1, and root goes 0, 4, 3.
    while (bit > value)
        bit >>= 2;
    while (bit != 0) {
        if (value >= root + bit) {
            value -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

int64_t Clamp(int64_t value, int64_t low, int64_t high)
{
    return value < low ? low : value > high ? high : value;
}

KitEvent MakeEvent(uint32_t type, int32_t x, int32_t y, uint32_t key)
{
    KitEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.key = key;
    return event;
}

} // namespace

void KitPointer::Reset(int32_t width, int32_t height)
{
    *this = KitPointer();
    // A size of at least 1 keeps the clamp ranges in Take and Step from being empty.
    m_width = width > 0 ? width : 1;
    m_height = height > 0 ? height : 1;
    // The extra half pixel puts the position in the middle of its pixel: a width of 320 gives
    // 160.5 pixels, which X() truncates to 160.
    m_x = int64_t(m_width / 2) * kMicro + kMicro / 2;
    m_y = int64_t(m_height / 2) * kMicro + kMicro / 2;
}

bool KitPointer::Take(const KitEvent& event, std::vector<KitEvent>* made)
{
    bool down = event.type == KIT_MSG_KEY_DOWN || event.type == KIT_MSG_BUTTON_DOWN;
    switch (event.type) {
    case KIT_MSG_PEN_DOWN:
    case KIT_MSG_PEN_DOUBLECLICK:
    case KIT_MSG_PEN_MOVE:
    case KIT_MSG_PEN_UP:
        if (event.type != KIT_MSG_PEN_MOVE && event.type != KIT_MSG_PEN_UP) {
            // The release must be made before m_x and m_y take the pen's position below, because
            // MakePen reports the current one. The tap holders stay set, but their later release
            // finds m_pressing false and makes nothing.
            if (m_pressing) {
                MakePen(KIT_MSG_PEN_UP, made);
                m_pressing = false;
            }
            m_visible = false;
            m_penDown = true;
        }
        if (event.type == KIT_MSG_PEN_UP)
            m_penDown = false;
        // The pointer comes back where the pen was.
        m_x = Clamp(event.x, 0, m_width - 1) * kMicro + kMicro / 2;
        m_y = Clamp(event.y, 0, m_height - 1) * kMicro + kMicro / 2;
        return true;
    case KIT_MSG_KEY_DOWN:
    case KIT_MSG_KEY_UP:
        // Keyboard and pad have separate masks, so letting go of one does not cancel the same
        // direction held on the other. Escape and Tab pass no list to Hold: the keyboard event
        // itself serves as the key event, and the result decides whether it goes on. A repeated
        // down changes no holder and is held back.
        if (uint32_t direction = Direction(event.key, KIT_KEY_LEFT, KIT_KEY_RIGHT, KIT_KEY_UP, KIT_KEY_DOWN))
            m_keyDirections = down ? m_keyDirections | direction : m_keyDirections & ~direction;
        else if (event.key == KIT_KEY_SPACE)
            Press(TAP_SPACE, down, made);
        else if (event.key == KIT_KEY_RETURN)
            Press(TAP_RETURN, down, made);
        else if (event.key == KIT_KEY_ESCAPE)
            return Hold(&m_escapeHolders, HOLD_KEYBOARD, down, KIT_KEY_ESCAPE, nullptr);
        else if (event.key == KIT_KEY_TAB)
            return Hold(&m_tabHolders, HOLD_KEYBOARD, down, KIT_KEY_TAB, nullptr);
        return true;
    case KIT_MSG_BUTTON_DOWN:
    case KIT_MSG_BUTTON_UP:
        // Button events never go on themselves, so here Hold gets the list and makes the key event
        // in their place.
        if (uint32_t direction = Direction(event.key, KIT_BUTTON_PAD_LEFT, KIT_BUTTON_PAD_RIGHT, KIT_BUTTON_PAD_UP,
                                           KIT_BUTTON_PAD_DOWN))
            m_padDirections = down ? m_padDirections | direction : m_padDirections & ~direction;
        else if (event.key == KIT_BUTTON_A)
            Press(TAP_A, down, made);
        else if (event.key == KIT_BUTTON_B)
            Hold(&m_escapeHolders, HOLD_B, down, KIT_KEY_ESCAPE, made);
        else if (event.key == KIT_BUTTON_START)
            Hold(&m_escapeHolders, HOLD_START, down, KIT_KEY_ESCAPE, made);
        else if (event.key == KIT_BUTTON_Y)
            Hold(&m_tabHolders, HOLD_Y, down, KIT_KEY_TAB, made);
        return false;
    case KIT_MSG_STICK:
        m_stickX = int32_t(Clamp(event.x, -32768, 32767));
        m_stickY = int32_t(Clamp(event.y, -32768, 32767));
        return false;
    default:
        return true;
    }
}

uint32_t KitPointer::Direction(uint32_t code, uint32_t left, uint32_t right, uint32_t up, uint32_t down)
{
    return code == left ? DIR_LEFT : code == right ? DIR_RIGHT : code == up ? DIR_UP : code == down ? DIR_DOWN : 0;
}

void KitPointer::Step(uint32_t elapsedMs, std::vector<KitEvent>* made)
{
    // Opposite directions cancel to zero, yet still override the stick.
    uint32_t directions = m_keyDirections | m_padDirections;
    int64_t vx = m_stickX, vy = m_stickY;
    if (directions) {
        // Pressed directions win over the stick.
        vx = ((directions & DIR_RIGHT) ? kFullAxis : 0) - ((directions & DIR_LEFT) ? kFullAxis : 0);
        vy = ((directions & DIR_DOWN) ? kFullAxis : 0) - ((directions & DIR_UP) ? kFullAxis : 0);
    }
    int64_t length = SquareRoot(vx * vx + vy * vy);
    // Returning here also keeps length above zero for the division below.
    if (length <= KIT_STICK_DEAD_ZONE)
        return;
    Show();
    // A frame longer than a second (a long load) moves it a second's worth.
    int64_t ms = elapsedMs > 1000 ? 1000 : int64_t(elapsedMs);
    int64_t tilt = (length < KIT_STICK_FULL ? length : KIT_STICK_FULL) - KIT_STICK_DEAD_ZONE;
    // Millionths of a pixel: speed * 1e6 / 1000 per ms, times the tilt's share,
    // along the direction (vx, vy) / length.
    const int64_t perMs = KIT_POINTER_SPEED * kMicro / 1000;
    // Multiplying before dividing keeps the fraction. Full tilt right for 16 ms adds 160000 * 16 =
    // 2560000, or 2.56 pixels; the largest product, about 1.2e17, fits in 64 bits.
    const int64_t span = int64_t(KIT_STICK_FULL - KIT_STICK_DEAD_ZONE) * length;
    int32_t oldX = X(), oldY = Y();
    // The upper limit is one millionth short of the width, so X() is at most m_width - 1.
    m_x = Clamp(m_x + perMs * ms * tilt * vx / span, 0, int64_t(m_width) * kMicro - 1);
    m_y = Clamp(m_y + perMs * ms * tilt * vy / span, 0, int64_t(m_height) * kMicro - 1);
    // Only a change of whole pixel makes a pen move; smaller steps just add up in m_x and m_y.
    if (m_pressing && (X() != oldX || Y() != oldY))
        MakePen(KIT_MSG_PEN_MOVE, made);
}

// Tap holders are kept, so a button still held must be released before a new press can begin.
void KitPointer::ForgetPress()
{
    m_pressing = false;
    m_penDown = false;
}

void KitPointer::Draw(KitSurface* picture) const
{
    if (!m_visible || !picture || !picture->pixels)
        return;
    const uint16_t outline = KitColorTo565(kOutline);
    const uint16_t fill = KitColorTo565(m_pressing ? kPressedFill : kFill);
    const int32_t left = X(), top = Y();
    for (int32_t row = 0; row < kArrowHeight; ++row) {
        int32_t y = top + row;
        // The tip may stand on the last row or column, so the rest of the arrow is clipped pixel
        // by pixel.
        if (y < 0 || y >= picture->height)
            continue;
        uint16_t* line = picture->pixels + size_t(y) * size_t(picture->pitch);
        for (int32_t column = 0; column < kArrowWidth; ++column) {
            int32_t x = left + column;
            char shape = kArrow[row][column];
            if (x >= 0 && x < picture->width && shape != '.')
                line[x] = shape == 'X' ? outline : fill;
        }
    }
}

void KitPointer::Press(uint32_t holder, bool down, std::vector<KitEvent>* made)
{
    if (down) {
        if (m_tapHolders & holder)
            return;
        // Read before the holder is added. With A down, Space down, A up, Space up, the pen goes
        // down at the first and up at the last.
        bool first = m_tapHolders == 0;
        m_tapHolders |= holder;
        if (!first)
            return;
        if (!m_visible) {
            Show();             // the first press shows where it stands
            return;
        }
        if (m_penDown)
            return;             // the mouse or a finger holds the pen
        m_pressing = true;
        MakePen(KIT_MSG_PEN_DOWN, made);
        return;
    }
    if (!(m_tapHolders & holder))
        return;
    m_tapHolders &= ~holder;
    // m_pressing is false when the press only showed the pointer, or was ended by a driver pen or
    // ForgetPress.
    if (m_tapHolders == 0 && m_pressing) {
        m_pressing = false;
        MakePen(KIT_MSG_PEN_UP, made);
    }
}

bool KitPointer::Hold(uint32_t* holders, uint32_t holder, bool down, uint32_t key, std::vector<KitEvent>* made)
{
    uint32_t before = *holders;
    *holders = down ? before | holder : before & ~holder;
    // True only when the mask goes between empty and non-empty: B down (0 to 2) changes it, Start
    // down (2 to 6) and B up (6 to 4) do not, Start up (4 to 0) does.
    bool changed = (before == 0) != (*holders == 0);
    if (changed && made)
        made->push_back(MakeEvent(down ? KIT_MSG_KEY_DOWN : KIT_MSG_KEY_UP, 0, 0, key));
    return changed;
}

void KitPointer::Show()
{
    m_visible = true;
}

void KitPointer::MakePen(uint32_t type, std::vector<KitEvent>* made) const
{
    if (made)
        made->push_back(MakeEvent(type, X(), Y(), 0));
}
