/*
 * Builds and tears down the process-wide core and derives frame statistics from two timers. Create
 * publishes the core in g_core only once all its parts exist, so Tick can use both timers without
 * null checks. Tick restarts one timer for the next frame and lets the other run on for the total
 * time.
 */
#include "qecore/qecore.h"

#include "qecore/qeallocator.h"
#include "qecore/qefilesys.h"
#include "qecore/qetimer.h"

namespace {

QeCore* g_core = nullptr;

} // namespace

void QeCore::Create()
{
    QeAllocator::Start();
    if (g_core)
        return;
    QeCore* core = QE_NEW(QeCore)();
    if (!core)
        return;
    core->defaultFileSystem = QE_NEW(QeFileSysDefault)();
    core->fileSystem = core->defaultFileSystem;
    core->frameTimer = QE_NEW(QeTimerWin32)();
    core->runTimer = QE_NEW(QeTimerWin32)();
    if (!core->defaultFileSystem || !core->frameTimer || !core->runTimer) {
        Dispose(core);
        return;
    }
    g_core = core;
}

void QeCore::Dispose(QeCore* core)
{
    // Parts may be null here because QeDelete ignores null. A file system installed by a caller is
    // not deleted.
    QeDelete(core->frameTimer);
    QeDelete(core->runTimer);
    QeDelete(core->defaultFileSystem);
    QeDelete(core);
}

void QeCore::Destroy()
{
    if (g_core) {
        Dispose(g_core);
        g_core = nullptr;
    }
    QeAllocator::Stop();
}

QeCore* QeCore::Instance()
{
    return g_core;
}

void QeCore::SetBasePath(const wchar_t* path)
{
    basePath = path ? path : L"";
}

void QeCore::SetFileSystem(QeFileSys* fs)
{
    fileSystem = fs ? fs : defaultFileSystem;
}

void QeCore::Tick()
{
    frameSeconds = (float)frameTimer->ElapsedSeconds();
    frameTimer->Restart();
    frameCount += 1;
    totalSeconds = runTimer->ElapsedSeconds();
    // Averages rates, not times: frames of 0.02 s and 0.04 s give 50 and 25, so the mean is 37.5.
    fps = 1.0f / FrameSeconds();
    fpsSum += fps;
    averageFps = (float)(fpsSum / (double)frameCount);
}

void QeCore::ResetTiming()
{
    frameTimer->Restart();
    frameCount = 0;
    fpsSum = 0.0;
}

float QeCore::FrameSeconds()
{
    if (frameSeconds < 0.0f)
        frameSeconds = 0.0f;
    return frameSeconds;
}
