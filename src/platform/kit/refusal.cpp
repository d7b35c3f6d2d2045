/*
 * Turns a refusal into one line of text, once per file name, and hands it to the sink or else to
 * stderr. The printf-style form formats its reason first and then goes through the plain one, so
 * both share one set of told names.
 */
#include "kit/refusal.h"

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Everything here runs on the kit's main-loop thread, as every file load does.
std::set<std::string>& Told()
{
    static std::set<std::string> told;
    return told;
}

KitRefusalSink g_sink = nullptr;
void* g_sinkUser = nullptr;

}  // namespace

void KitRefuseFile(const char* file, const char* reason)
{
    const std::string name = file && *file ? file : "?";
    // The name is recorded before the line goes out, so a sink that refuses the same file again
    // returns here instead of recursing.
    if (!Told().insert(name).second)
        return;
    const std::string line = "korvane2: " + name + ": " + (reason && *reason ? reason : "?");
    if (g_sink) {
        g_sink(line.c_str(), g_sinkUser);
        return;
    }
    fprintf(stderr, "%s\n", line.c_str());
}

void KitRefuseFileF(const char* file, const char* format, ...)
{
    char reason[512];
    va_list args;
    va_start(args, format);
    // A longer reason is cut to 511 characters plus the terminator.
    vsnprintf(reason, sizeof reason, format ? format : "?", args);
    va_end(args);
    KitRefuseFile(file, reason);
}

void KitSetRefusalSink(KitRefusalSink sink, void* user)
{
    g_sink = sink;
    g_sinkUser = user;
}

KitRefusalSink KitGetRefusalSink(void** user)
{
    if (user)
        *user = g_sinkUser;
    return g_sink;
}

void KitForgetRefusals()
{
    Told().clear();
}
