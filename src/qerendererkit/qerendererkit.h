#pragma once
// QeRendererKit: the engine's renderer on the platform kit, and the kit
// application that the kit actually runs.
//
// The game creates one renderer with the kit's launch configuration and calls Run.
// The renderer configures the display (320 x 240 landscape, rotation from the
// options file's LeftWriter key), forwards every kit event to the program's game
// listener (qegamelistener.h), records the pen position and offers the game a
// small drawing interface on the display's back buffer: numbered images, lines,
// circles, debug text and the heroine's meshes.
//
// Colours given as red, green, blue (0..255 each) are packed as
// red + green * 256 + blue * 65536 (the kit's 0x00BBGGRR).
#include <cstdint>
#include <string>

#include "kit/app.h"
#include "kit/mesh.h"
#include "kit/surface.h"

class QeMeshKit;
class QeGameListener;

// Number of image slots.
constexpr int32_t kQeImageSlots = 512;

// Indices into QeRendererKit::keyFlags: the handheld's direction pad and B and
// C buttons (by the kit's key map), and Tab.
enum : int { QE_KEY_RIGHT = 0, QE_KEY_LEFT, QE_KEY_UP, QE_KEY_DOWN, QE_KEY_B, QE_KEY_C, QE_KEY_TAB, QE_KEY_FLAG_COUNT };

// The engine's renderer interface.
class QeRenderer {
public:
    virtual ~QeRenderer() = default;

    // Stores the screen size and marks it set.
    virtual void SetScreenSize(int32_t width, int32_t height) = 0;
    // Runs the kit's main loop on the renderer's kit application and returns that
    // object once the loop has ended (the kit's entry point deletes it, which
    // deletes the whole renderer).
    virtual KitApplication* Run() = 0;

    // The heroine's meshes. LoadMesh reads a mesh file from the application
    // directory + name and returns a mesh that FreeMesh destroys (null when it
    // cannot be loaded). DrawMesh draws every sub-model at the animation frame into
    // the back buffer; a null mesh draws nothing, as FreeMesh of null does nothing.
    virtual QeMeshKit* LoadMesh(const char* name) = 0;
    virtual void DrawMesh(QeMeshKit* mesh, int32_t frame) = 0;
    virtual void FreeMesh(QeMeshKit* mesh) = 0;

    // Loads a picture file (application directory + name) into the first free
    // image slot and returns the slot, or -1 when all 512 are used or the file
    // does not load. The renderer owns the picture until FreeImage.
    virtual int32_t LoadImage(const char* name) = 0;
    // Blits the image onto the back buffer at (x, y), each taken as an unsigned
    // 16-bit value (so a negative position lands far right or below and draws
    // nothing). A free slot or an index outside 0..511 draws nothing.
    virtual void DrawImage(int32_t index, int32_t x, int32_t y) = 0;
    // Releases the image and frees its slot; an index outside 0..511 is ignored.
    virtual void FreeImage(int32_t index) = 0;

    // The last recorded pen position, in screen pixels. A null pointer is not written.
    virtual void GetPenPosition(int32_t* x, int32_t* y) = 0;

    virtual void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t red, int32_t green,
                          int32_t blue) = 0;
    // A filled circle whose bounding box has its top-left at (x, y).
    virtual void DrawCircle(int32_t x, int32_t y, int32_t radius, int32_t red, int32_t green,
                            int32_t blue) = 0;
    // count points of two floats each (x, y in level 2D space, 800 x 600): a
    // circle of radius 2 at (x * 0.4 - 1, y * 0.4 - 1), truncated.
    virtual void DrawPoints(const float* points, int32_t count) = 0;
    // Text in the display's built-in debug font, top-left at (x, y).
    virtual void DrawText(const char* text, int32_t x, int32_t y) = 0;
    // The configured screen size. A null pointer is not written.
    virtual void GetScreenSize(int32_t* width, int32_t* height) = 0;
};

class QeRendererKit : public QeRenderer, public KitApplication {
public:
    // The launch configuration must outlive the renderer; its application
    // directory (any length) is copied.
    explicit QeRendererKit(KitLaunchConfig& launch);
    // Frees the images still in their slots, then the shared mesh.
    ~QeRendererKit() override;

    // QeRenderer
    void SetScreenSize(int32_t width, int32_t height) override;
    KitApplication* Run() override;
    QeMeshKit* LoadMesh(const char* name) override;
    void DrawMesh(QeMeshKit* mesh, int32_t frame) override;
    void FreeMesh(QeMeshKit* mesh) override;
    int32_t LoadImage(const char* name) override;
    void DrawImage(int32_t index, int32_t x, int32_t y) override;
    void FreeImage(int32_t index) override;
    void GetPenPosition(int32_t* x, int32_t* y) override;
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t red, int32_t green,
                  int32_t blue) override;
    void DrawCircle(int32_t x, int32_t y, int32_t radius, int32_t red, int32_t green, int32_t blue) override;
    void DrawPoints(const float* points, int32_t count) override;
    void DrawText(const char* text, int32_t x, int32_t y) override;
    void GetScreenSize(int32_t* width, int32_t* height) override;

    // KitApplication
    int OnConfigure(KitConfig& config) override;
    int OnInit() override;
    int OnSuspend() override;
    int OnResume() override;
    int OnDisplayReady(intptr_t parameter, KitDisplay* display) override;
    int OnFrame(KitDisplay* display, uint32_t elapsedMs) override;
    int OnQuit() override;
    int OnKeyDown(uint32_t key, const KitKeyMap& keys) override;
    int OnKeyUp(uint32_t key, const KitKeyMap& keys) override;
    int OnPenDown(int32_t x, int32_t y) override;
    int OnPenUp(int32_t x, int32_t y) override;
    int OnPenMove(int32_t x, int32_t y) override;
    int OnPenDoubleClick(int32_t x, int32_t y) override;
    intptr_t OnWindowMessage(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // Forwarded to the listener's GameState, GameConsoleCommand, GameDataChanged.
    int OnGameState(KitGameState* state) override;
    int OnConsoleCommand(const std::string& command, std::string* output) override;
    int OnDataChanged() override;

    // The display (null until it is ready); scenes draw on its back buffer.
    KitDisplay* Display() const { return display; }
    // The application directory with its trailing separator, as the kit gave it.
    const std::string& AppDirectory() const { return appDirectory; }

    QeGameListener* listener = nullptr;       // set by OnConfigure; not owned
    int32_t backWidth = 0;                    // the back buffer's size, set when the display is ready
    int32_t backHeight = 0;
    int32_t screenWidth = 320;
    int32_t screenHeight = 240;
    KitSurface* images[kQeImageSlots] = {};   // owned; null when free
    uint8_t keyFlags[QE_KEY_FLAG_COUNT] = {}; // 1 while the key is held; the game reads only Tab
    int32_t meshCount = 0;                    // meshes loaded and not yet freed
    std::string appDirectory;
    int32_t penX = 0;
    int32_t penY = 0;
    KitDisplay* display = nullptr;            // not owned; set when ready and at every frame
    KitMesh sharedMesh;
    bool screenSizeSet = false;
};

