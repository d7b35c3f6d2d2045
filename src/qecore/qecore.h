#pragma once
// QeCore: the engine's process-wide services.
//
// - the application directory (BasePath) that every data path is built from;
// - the current file system of file streams (never null);
// - the frame timing, updated once per frame by Tick.
//
// One core per process, created by the program's entry factory before the
// application object and destroyed after it. The core, its timers and its
// default file system are tracked objects ("QeCore", "QeTimerWin32",
// "QeFileSysDefault").
#include <cstdint>
#include <string>

#include "qecore/qeallocator.h"

class QeFileSys;
class QeFileSysDefault;
class QeTimerWin32;

class QeCore {
public:
    // Starts the tracked allocator when it is not running, then creates the core
    // when none exists. When memory runs out Instance stays null.
    static void Create();
    // Deletes the core with its timers and default file system, then stops the
    // tracked allocator.
    static void Destroy();
    // The core, or null before Create and after Destroy.
    static QeCore* Instance();

    // The application directory with its trailing separator; empty (never null)
    // until SetBasePath. Wide characters carry one byte each.
    const wchar_t* BasePath() const { return basePath.c_str(); }
    // Null clears it.
    void SetBasePath(const wchar_t* path);

    QeFileSys* FileSystem() const { return fileSystem; }
    // Installs fs, which stays owned by the caller; null restores the default file system.
    void SetFileSystem(QeFileSys* fs);

    // Once per frame, at the start of the frame: measures the frame just ended
    // and updates the statistics.
    void Tick();
    // Restarts the frame timer and zeroes the frame count and the rate sum, so
    // that a loading pause is not taken as a frame.
    void ResetTiming();

    // Seconds of the last frame; a negative value is first set to 0.
    float FrameSeconds();
    // Rate of the last frame, 1 / FrameSeconds (infinite for a frame of 0 s).
    float Fps() const { return fps; }
    // Mean of the per-frame rates since creation or the last ResetTiming.
    float AverageFps() const { return averageFps; }
    uint64_t FrameCount() const { return frameCount; }
    // Running time since creation, taken at the last Tick.
    double TotalSeconds() const { return totalSeconds; }

    QeCore(const QeCore&) = delete;
    QeCore& operator=(const QeCore&) = delete;

private:
    template <class T>
    friend void QeDelete(T* object);
    QeCore() = default;
    ~QeCore() = default;
    // Destroys a core whose construction may be incomplete.
    static void Dispose(QeCore* core);

    QeTimerWin32* frameTimer = nullptr;
    QeTimerWin32* runTimer = nullptr;
    uint64_t frameCount = 0;
    double fpsSum = 0.0;
    float fps = 0.0f;
    float averageFps = 0.0f;
    float frameSeconds = 0.0f;
    double totalSeconds = 0.0;
    QeFileSys* fileSystem = nullptr;
    QeFileSysDefault* defaultFileSystem = nullptr;
    std::wstring basePath;
};
