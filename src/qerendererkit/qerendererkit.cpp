// QeRendererKit: configuration, the forwarded kit events, the image slots and
// the 2D drawing operations. The mesh operations are in qerendererkit_mesh.cpp.
#include "qerendererkit/qerendererkit.h"

#include "kit/display.h"
#include "kit/font.h"
#include "kit/ini.h"
#include "kit/keys.h"
#include "kit/screenshot.h"
#include "kit/text.h"
#include "qecore/qeallocator.h"
#include "qecore/qecore.h"
#include "kit/gamefiles.h"
#include "qerendererkit/qegamelistener.h"

namespace {

// Not owned. A renderer copies this pointer in OnConfigure, so a listener set after that does not
// reach it.
QeGameListener* g_listener = nullptr;

// Colour of the route points DrawPoints marks.
const int32_t kPointRed = 255, kPointGreen = 255, kPointBlue = 0;

uint32_t PackColor(int32_t red, int32_t green, int32_t blue)
{
    // Nothing is masked: a component above 255 carries into the next one, so red 256 packs the
    // same as green 1. Callers must keep each within 0..255.
    return uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u;
}

// The rotation the options file asks for: 1 unless a LeftWriter key (any case)
// has a value other than exactly "0"; the last such key wins. A missing or empty
// file leaves 1.
int32_t RotationFromOptions(const std::string& path)
{
    int32_t rotation = 1;
    KitIniReader reader;
    if (IniOpen(&reader, path.c_str()) != 0)
        return rotation;
    char key[KIT_INI_TEXT_MAX + 1];
    char value[KIT_INI_TEXT_MAX + 1];
    while (IniReadPair(&reader, key, sizeof key, value, sizeof value))
        if (StrEqual(key, "LeftWriter", true))
            rotation = StrEqual(value, "0", false) ? 1 : 3;
    IniClose(&reader);
    return rotation;
}

// int() of a float: truncated toward zero, wrapped to 32 bits; NaN and values
// outside the 64-bit range give 0.
int32_t ToInt(float value)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is also turned
    // away. The bounds lie just inside the signed 64-bit range, which keeps the cast below
    // defined.
    if (!(value > -9.2e18f && value < 9.2e18f))
        return 0;
    // The step through 64 bits makes the wrap well defined: 4294967808.0 (2^32 + 512) gives 512,
    // and -1.5 gives -1.
    return int32_t(uint32_t(uint64_t(int64_t(value))));
}

// Releases the surface's contents before the object that holds them. The destructor and FreeImage
// pass null for empty slots, so both calls have to accept null.
void FreeSurface(KitSurface* surface)
{
    SurfaceFree(surface);
    QeDelete(surface);
}

// Sets to value the flag of every key of the map that key is, and Tab's.
void SetKeyFlags(uint8_t (&flags)[QE_KEY_FLAG_COUNT], uint32_t key, const KitKeyMap& keys, uint8_t value)
{
    // The order must match the QE_KEY_ enumerators, because the position here is the index into
    // flags.
    const uint32_t codes[QE_KEY_FLAG_COUNT] = {keys.right, keys.left, keys.up, keys.down, keys.b, keys.c, KIT_KEY_TAB};
    // The loop does not stop at the first match, so two buttons mapped to one key code both
    // change.
    for (int i = 0; i < QE_KEY_FLAG_COUNT; ++i)
        if (key == codes[i])
            flags[i] = value;
}

} // namespace

void QeSetGameListener(QeGameListener* listener)
{
    g_listener = listener;
}

QeGameListener* QeGetGameListener()
{
    return g_listener;
}

QeRendererKit::QeRendererKit(KitLaunchConfig& launch)
    : KitApplication(launch), appDirectory(launch.appDirectory)
{
}

QeRendererKit::~QeRendererKit()
{
    // Images the game did not free go with the renderer.
    for (KitSurface*& image : images) {
        // The loop variable is a reference to the slot, so clearing it below clears the array
        // entry and not a copy.
        FreeSurface(image);
        image = nullptr;
    }
    MeshFree(&sharedMesh);
}

// --- QeRenderer ------------------------------------------------------------

void QeRendererKit::SetScreenSize(int32_t width, int32_t height)
{
    // Only the values GetScreenSize reports change here; the display is not resized. OnConfigure
    // writes 320 x 240 over them.
    screenWidth = width;
    screenHeight = height;
    screenSizeSet = true;
}

KitApplication* QeRendererKit::Run()
{
    AppRun();
    return this;
}

int32_t QeRendererKit::LoadImage(const char* name)
{
    int32_t slot = 0;
    // The lowest free slot wins: with 0, 1 and 2 in use, freeing 1 makes the next load return 1.
    while (slot < kQeImageSlots && images[slot])
        ++slot;
    if (slot == kQeImageSlots)
        return -1;
    KitSurface* surface = QE_NEW(KitSurface)();
    if (!surface)
        return -1;
    images[slot] = surface;
    // Plain concatenation, so appDirectory has to end with its separator. A null name counts as an
    // empty one.
    std::string path = appDirectory + (name ? name : "");
    if (DisplayLoadSurfaceFileA(display, surface, path.c_str()) != 0) {
        // The slot was filled before loading, so a failure must also empty it; otherwise it would
        // keep a pointer to a deleted surface.
        FreeSurface(surface);
        images[slot] = nullptr;
        return -1;
    }
    return slot;
}

void QeRendererKit::DrawImage(int32_t index, int32_t x, int32_t y)
{
    if (index < 0 || index >= kQeImageSlots || !images[index] || !display)
        return;
    // The casts keep the low 16 bits: -1 becomes 65535 and 65546 becomes 10.
    SurfaceBlt(&display->backBuffer, int32_t(uint16_t(x)), int32_t(uint16_t(y)), images[index], nullptr);
}

void QeRendererKit::FreeImage(int32_t index)
{
    if (index < 0 || index >= kQeImageSlots)
        return;
    FreeSurface(images[index]);
    // Emptying the slot lets LoadImage reuse it and keeps the destructor from freeing the surface
    // a second time.
    images[index] = nullptr;
}

void QeRendererKit::GetPenPosition(int32_t* x, int32_t* y)
{
    if (x)
        *x = penX;
    if (y)
        *y = penY;
}

void QeRendererKit::DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t red, int32_t green,
                             int32_t blue)
{
    if (display)
        SurfaceDrawLine(&display->backBuffer, x0, y0, x1, y1, PackColor(red, green, blue));
}

void QeRendererKit::DrawCircle(int32_t x, int32_t y, int32_t radius, int32_t red, int32_t green, int32_t blue)
{
    if (display)
        SurfaceDrawEllipse(&display->backBuffer, x, y, radius, radius, PackColor(red, green, blue));
}

void QeRendererKit::DrawPoints(const float* points, int32_t count)
{
    if (!points)
        return;
    for (int32_t i = 0; i < count; ++i) {
        // 0.4 maps 800 x 600 onto 320 x 240: the point (400, 300) is drawn at (159, 119).
        // Truncation goes toward zero, so x = 0 gives -1 but x = 1 (-0.6) gives 0.
        float x = points[2 * i] * 0.4f - 1.0f;
        float y = points[2 * i + 1] * 0.4f - 1.0f;
        DrawCircle(ToInt(x), ToInt(y), 2, kPointRed, kPointGreen, kPointBlue);
    }
}

void QeRendererKit::DrawText(const char* text, int32_t x, int32_t y)
{
    if (display)
        SurfaceDrawText(&display->backBuffer, KitDebugFont(), x, y, text, KIT_BLT_COLORKEY);
}

void QeRendererKit::GetScreenSize(int32_t* width, int32_t* height)
{
    if (width)
        *width = screenWidth;
    if (height)
        *height = screenHeight;
}

// --- KitApplication ----------------------------------------------------------

int QeRendererKit::OnConfigure(KitConfig& config)
{
    // Every event handler uses this copy, so the listener must stay alive as long as the kit can
    // send events.
    listener = QeGetGameListener();
    screenWidth = 320;
    screenHeight = 240;
    config.width = 320;
    config.height = 240;
    config.pixelFormat = KIT_FORMAT_RGB565;
    config.fastClockKey = 'V';
    config.slowClockKey = 'C';
    config.fastClockRate = 2500;
    config.slowClockRate = 400;
    config.allowPixelDoubling = true;
    config.suspendOnDeactivate = true;
    // The options file is read only here, so an edit made later has no effect on a running
    // display.
    config.rotation = RotationFromOptions(KitGameFileToRead(appDirectory, "Options.ini"));
    // F12's screenshots are the player's files of this game.
    KitSetScreenshotDirectory(KitGameFilesDirectory(appDirectory), "screenshots");
    return 0;
}

int QeRendererKit::OnInit()
{
    for (uint8_t& flag : keyFlags)
        flag = 0;
    return 0;
}

int QeRendererKit::OnSuspend()
{
    return listener ? listener->OnSuspend() : 0;
}

int QeRendererKit::OnResume()
{
    return listener ? listener->OnResume() : 0;
}

int QeRendererKit::OnDisplayReady(intptr_t, KitDisplay* readyDisplay)
{
    // Set before GameStartup is called below, because image loading and drawing in the listener go
    // through this pointer.
    display = readyDisplay;
    backWidth = readyDisplay ? SurfaceWidth(&readyDisplay->backBuffer) : 0;
    backHeight = readyDisplay ? SurfaceHeight(&readyDisplay->backBuffer) : 0;
    if (QeCore* core = QeCore::Instance()) {
        // The kit's byte-wise widening: one character per byte.
        std::wstring base;
        // Reading bytes as unsigned prevents sign extension: byte 0xE9 becomes character 0x00E9,
        // not a negative value.
        for (unsigned char c : appDirectory)
            base += wchar_t(c);
        core->SetBasePath(base.c_str());
    }
    // Comes last so that the listener starts with the display, the back buffer size and the base
    // path already in place.
    if (listener)
        listener->GameStartup();
    return 0;
}

int QeRendererKit::OnFrame(KitDisplay* frameDisplay, uint32_t elapsedMs)
{
    display = frameDisplay;
    if (listener)
        listener->GameFrame(elapsedMs);
    return 0;
}

int QeRendererKit::OnQuit()
{
    if (listener)
        listener->GameExit();
    return 0;
}

int QeRendererKit::OnKeyDown(uint32_t key, const KitKeyMap& keys)
{
    // Updated before the listener is told, so GameKeyDown already sees the key as held.
    SetKeyFlags(keyFlags, key, keys, 1);
    if (listener)
        listener->GameKeyDown(key);
    return 0;
}

int QeRendererKit::OnKeyUp(uint32_t key, const KitKeyMap& keys)
{
    // A release only clears flags; the listener is not called for it.
    SetKeyFlags(keyFlags, key, keys, 0);
    return 0;
}

int QeRendererKit::OnPenDown(int32_t x, int32_t y)
{
    // Records the position first, so GamePenDown can read where the press happened. The listener
    // therefore gets GamePenMove before GamePenDown.
    OnPenMove(x, y);
    if (listener)
        listener->GamePenDown();
    return 0;
}

int QeRendererKit::OnPenUp(int32_t, int32_t)
{
    // The release position is not recorded; GetPenPosition keeps giving the last press or move.
    if (listener)
        listener->GamePenUp();
    return 0;
}

int QeRendererKit::OnPenMove(int32_t x, int32_t y)
{
    penX = x;
    penY = y;
    if (listener)
        listener->GamePenMove();
    return 0;
}

int QeRendererKit::OnPenDoubleClick(int32_t, int32_t)
{
    return 0;
}

intptr_t QeRendererKit::OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return listener ? listener->OnWindowMessage(window, message, wParam, lParam) : 0;
}

int QeRendererKit::OnGameState(KitGameState* state)
{
    // Without a listener the answer is 1, unlike the other handlers, which return 0.
    return listener ? listener->GameState(state) : 1;
}

int QeRendererKit::OnConsoleCommand(const std::string& command, std::string* output)
{
    // With a listener the kit's own command handling is bypassed; the base class answers only when
    // there is none.
    if (listener)
        listener->GameConsoleCommand(command, output);
    else
        KitApplication::OnConsoleCommand(command, output);
    return 0;
}

int QeRendererKit::OnDataChanged()
{
    if (listener)
        listener->GameDataChanged();
    return 0;
}
