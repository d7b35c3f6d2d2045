#include "kit/main.h"

#include <cstdio>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "kit/clock.h"
#include "kit/driver.h"
#include "kit/drivers/headless/script.h"
#include "kit/drivers/headless/script_writer.h"
#include "kit/path.h"

namespace {

// The game loads and frees buffers of one to a few megabytes all through a
// play (music, pictures, video frames). glibc raises its threshold for giving
// such blocks their own mapping each time one is freed, after which they come
// from the main heap and leave it fragmented: resident memory then creeps up
// for the first half hour of play. Pinned, every block of 1 MiB or more is
// mapped on its own and goes back to the system when it is freed. Smaller
// ones (a scene's pictures, a voice, most musics) come from the heap, whose
// free top is kept up to 2 MiB, so that a load writes into pages the process
// has already instead of fresh ones, which cost more than the writing itself
// (a few microseconds each in a virtual machine). Resident memory is flat all
// the same after the first minute of play (make soak).
void KeepLargeBlocksMapped()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 2 * 1024 * 1024);
#endif
}

} // namespace

int KitMain(int argc, char** argv, KitFactory factory)
{
    KeepLargeBlocksMapped();
    KitLaunchConfig launch;
    std::string error;
    if (!KitParseCommandLine(argc, argv, &launch.options, &error)) {
        fprintf(stderr, "korvane2: %s\nTry 'korvane2 --help'.\n", error.c_str());
        return 2;
    }
    if (launch.options.help) {
        fputs(KitUsageText(), stdout);
        return 0;
    }
    if (launch.options.version) {
        printf("%s\n", KitVersionText());
        return 0;
    }
    if (!launch.options.script.empty()) {
        // Read once and checked now, so that a bad script fails before anything
        // opens; the run plays this copy.
        std::vector<KitScriptCommand> commands;
        if (!KitScriptRead(launch.options.script, &launch.scriptText, &error) ||
            !KitScriptParse(launch.scriptText, launch.options.script, &commands, &error)) {
            fprintf(stderr, "korvane2: %s\n", error.c_str());
            return 2;
        }
        launch.scriptRead = true;
    }
    if (!launch.options.record.empty()) {
        // A recording that could not be kept is refused now, not after the play.
        KitScriptWriter recording;
        if (!recording.Open(launch.options.record, launch.options.frameMs, &error)) {
            fprintf(stderr, "korvane2: %s\n", error.c_str());
            return 2;
        }
    }

    launch.executableDirectory = KitExecutableDirectory(argc > 0 ? argv[0] : nullptr);
    if (!KitFindDataDirectory(launch.options.dataDirectory, launch.executableDirectory,
                              &launch.appDirectory, &error)) {
        fprintf(stderr, "korvane2: %s\n", error.c_str());
        return 1;
    }
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            launch.commandLine += ' ';
        launch.commandLine += argv[i];
    }
    KitSetAppDirectory(launch.appDirectory.c_str());
    KitSetOverlayEnabled(launch.options.overlay);
    // The run's clock is in place before the factory, so that what the program
    // starts timing there (the engine's timers) counts on it: a headless run's
    // times are virtual from the first reading on, and so are a recorded window
    // run's, which must replay headless to the same frames.
    bool virtualClock = launch.options.headless || !launch.options.record.empty();
    KitClockStart(virtualClock ? KitClockSource::Virtual : KitClockSource::Real);

    KitSetLaunchConfig(&launch);
    KitApplication* application = factory ? factory(launch) : nullptr;
    delete application;
    KitSetLaunchConfig(nullptr);
    return launch.resultCode;
}
