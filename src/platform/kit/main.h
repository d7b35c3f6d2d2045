#pragma once
// The kit's entry point. The program's main() is a single call:
//
//   int main(int argc, char** argv) { return KitMain(argc, argv, CreateApplication); }
//
// KitMain parses the kit's command line (kit/cmdline.h), answers --help and
// --version, reads and checks a headless script (the run plays that copy),
// makes sure a --record file can be written (its temporary file can be made and
// the name is not a directory), finds the data directory, fills the
// launch configuration (kit/app.h), makes the data directory the directory
// that relative kit paths start at and starts the kit clock (kit/clock.h; the
// virtual clock with --headless). It then calls the factory, which builds the
// application and normally runs it (AppRun) before returning it; KitMain deletes
// whatever the factory returns (null is allowed) and returns the configuration's
// resultCode.
//
// Exit statuses: 0 normal end, --help and --version; 1 no usable data directory,
// or the run failed (display, screenshot); 2 bad command line, headless script
// or --record file.
#include "kit/app.h"

using KitFactory = KitApplication* (*)(KitLaunchConfig& config);

int KitMain(int argc, char** argv, KitFactory factory);
