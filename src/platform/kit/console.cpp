/*
 * Holds an editable command line, its history and the last printed output, and paints them over a
 * copy of the frame. Key edits the line or hands a finished command to its caller, Type adds
 * characters, and ShowOutput stores the rows that Draw stacks above the line. KitConsoleCompose
 * works on the one shared console and reuses its m_composed buffer from frame to frame until Close
 * frees it.
 */
#include "kit/console.h"

#include <cstring>

#include "kit/font.h"
#include "kit/keys.h"

namespace {

constexpr uint32_t kPromptColor = 0x0000FFFF;   // yellow
constexpr uint32_t kOutputColor = 0x00FFFFFF;
constexpr uint32_t kShade = 0x00000000;
constexpr uint32_t kShadeOpacity = 200;
constexpr int32_t kMargin = 2;

const char* const kBlanks = " \t\r\n\v\f";

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    // A last non-blank exists once a first was found, so the length is at least 1: two blanks,
    // "ab" and a blank give first 2, last 3, length 2.
    return text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

// Draws text lines on a dark band whose bottom edge is at `bottom`; returns
// the band's top.
int32_t Band(KitSurface* target, int32_t bottom, const std::vector<std::string>& lines, uint32_t color)
{
    const KitSurface* font = KitDebugFont();
    const int32_t lineHeight = font->height + 1;
    // The 2 extra rows pad the text by one above and one below: with a font height of 6, two lines
    // take 2 * 7 + 2 = 16 rows.
    const int32_t top = bottom - int32_t(lines.size()) * lineHeight - 2;
    const KitRect band = {0, top, target->width, bottom};
    SurfaceFillRect(target, &band, kShade, KIT_BLT_OPACITY, kShadeOpacity);
    for (size_t i = 0; i < lines.size(); ++i)
        SurfaceDrawText(target, font, kMargin, top + 1 + int32_t(i) * lineHeight, lines[i].c_str(),
                        KIT_BLT_COLORKEY | KIT_BLT_PAINT, color);
    return top;
}

} // namespace

KitConsole::~KitConsole()
{
    SurfaceFree(&m_composed);
}

void KitConsole::Open()
{
    m_open = true;
    m_line.clear();
    // One past the newest entry, so the first Up recalls the latest command.
    m_historyAt = m_history.size();
}

void KitConsole::Close()
{
    m_open = false;
    m_line.clear();
    SurfaceFree(&m_composed);
}

void KitConsole::Reset()
{
    Close();
    m_history.clear();
    m_historyAt = 0;
    m_output.clear();
}

std::string KitConsole::Type(const std::string& text)
{
    std::string added;
    for (char c : text) {
        // Bytes of a multi-byte UTF-8 character fail this test whether char is signed (negative)
        // or unsigned (0x80 and up), so none of its bytes gets in.
        if (c >= 0x20 && c < 0x7F && c != '#' && m_line.size() < kMaxLine) {
            m_line += c;
            added += c;
        }
    }
    return added;
}

bool KitConsole::Edits(uint32_t key)
{
    return key == KIT_KEY_ESCAPE || key == KIT_KEY_BACKSPACE || key == KIT_KEY_UP || key == KIT_KEY_DOWN ||
           key == KIT_KEY_RETURN;
}

void KitConsole::Entered(const std::string& command)
{
    m_line.clear();
    Remember(command);
}

void KitConsole::Remember(const std::string& command)
{
    // Only a direct repeat is skipped: a, a is kept once, but a, b, a stays three entries.
    if (m_history.empty() || m_history.back() != command)
        m_history.push_back(command);
    m_historyAt = m_history.size();
}

bool KitConsole::Key(uint32_t key, std::string* command)
{
    switch (key) {
    case KIT_KEY_ESCAPE:
        Close();
        return false;
    case KIT_KEY_BACKSPACE:
        if (!m_line.empty())
            m_line.pop_back();
        return false;
    case KIT_KEY_UP:
        // Recalling copies the entry, so later edits leave the history as it was; at the oldest
        // entry Up changes nothing.
        if (m_historyAt > 0)
            m_line = m_history[--m_historyAt];
        return false;
    case KIT_KEY_DOWN:
        if (m_historyAt < m_history.size())
            ++m_historyAt;
        // Stepping past the newest entry gives an empty line, and Down pressed there again clears
        // whatever was typed.
        m_line = m_historyAt < m_history.size() ? m_history[m_historyAt] : std::string();
        return false;
    case KIT_KEY_RETURN: {
        const std::string given = Trimmed(m_line);
        m_line.clear();
        if (given.empty())
            return false;
        Remember(given);
        *command = given;
        return true;
    }
    default:
        return false;
    }
}

void KitConsole::ShowOutput(const std::string& output)
{
    // Lines as printed, each cut into pieces as wide as the screen's text.
    const size_t width = 78;
    m_output.clear();
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        for (char& c : line)
            if (c == '\t' || c == '\r')
                c = ' ';
        // The body runs once even for an empty line, which keeps blank rows in the output; 160
        // characters become rows of 78, 78 and 4.
        do {
            m_output.push_back(line.substr(0, width));
            line.erase(0, width);
        } while (!line.empty());
        start = end + 1;
    }
    // Drops the oldest rows, counted after wrapping: 15 rows lose their first 3.
    if (m_output.size() > kMaxOutputLines)
        m_output.erase(m_output.begin(), m_output.end() - long(kMaxOutputLines));
}

void KitConsole::Draw(KitSurface* target) const
{
    if (!target || !target->pixels)
        return;
    const std::string prompt = "> " + m_line + "_";
    // The prompt goes first because the top of its band is the bottom edge of the output's band.
    const int32_t top = Band(target, target->height, {prompt}, kPromptColor);
    if (!m_output.empty())
        Band(target, top, m_output, kOutputColor);
}

KitConsole& KitTheConsole()
{
    static KitConsole console;
    return console;
}

const KitSurface* KitConsoleCompose(const KitSurface& frame)
{
    KitConsole& console = KitTheConsole();
    if (!console.IsOpen() || !frame.pixels)
        return &frame;
    KitSurface& composed = console.m_composed;
    // The copy is reallocated only when the frame's size changes; if that fails, the frame is
    // shown without the console.
    if ((composed.width != frame.width || composed.height != frame.height) &&
        SurfaceCreate(&composed, frame.width, frame.height) != 0)
        return &frame;
    // Copied row by row because the two pitches may differ; pitch counts pixels, while memcpy
    // needs bytes.
    for (int32_t y = 0; y < frame.height; ++y)
        memcpy(composed.pixels + size_t(y) * size_t(composed.pitch), frame.pixels + size_t(y) * size_t(frame.pitch),
               size_t(frame.width) * sizeof(uint16_t));
    console.Draw(&composed);
    return &composed;
}
