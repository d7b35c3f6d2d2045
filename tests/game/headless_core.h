#pragma once
// The start that the game's suites share: the kit headless on its virtual clock
// (10:00:00 at the start) with `launch` as its launch configuration, and QeCore
// created on the data directory `dir` (a host path; the '/' that BasePath ends
// with is added when dir lacks it). The caller keeps `launch` alive and tears
// down with QeCore::Destroy() and KitSetLaunchConfig(nullptr).
#include <string>

#include "kit/app.h"
#include "kit/clock.h"
#include "kit/driver.h"
#include "qecore/qecore.h"

inline void StartHeadlessCore(KitLaunchConfig* launch, const std::string& dir)
{
    launch->options.headless = true;
    KitSetLaunchConfig(launch);
    KitClockStart(KitClockSource::Virtual);
    QeCore::Create();
    const std::string base = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
    QeCore::Instance()->SetBasePath(std::wstring(base.begin(), base.end()).c_str());
}
