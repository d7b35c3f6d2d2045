#pragma once
// The game's word on a file it will not use.
//
// A picture that does not decode, a sound the kit cannot play, a video without
// pictures, a name that leads out of the data directory, a file that is not a
// regular file, a file the data names that is missing: each is told once, as one
// line on stderr in the checker's form,
//
//     korvane2: DATA/Graphics.epk/back_10100.png: not a PNG or BMP picture
//
// FILE is the name as the data directory holds it ('/' separators, a package's
// path followed by the entry name). Only the first refusal of a file is printed;
// later ones, with whatever reason, stay silent, so a file the game retries every
// frame costs one line. Optional files that the game only probes for stay silent:
// their callers do not report them.

// Reports that `file` is refused for `reason` (no trailing newline), the first
// time only. Null or empty texts are printed as "?".
void KitRefuseFile(const char* file, const char* reason);
// The same with a printf-style reason.
void KitRefuseFileF(const char* file, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Where the lines go: stderr unless a sink is set (tests, the author's console).
// The sink receives the whole line without its newline; null restores stderr.
using KitRefusalSink = void (*)(const char* line, void* user);
void KitSetRefusalSink(KitRefusalSink sink, void* user);
// The sink set now (null for stderr) and its user, so that a caller can put it
// back after setting its own.
KitRefusalSink KitGetRefusalSink(void** user);

// Forgets which files were told, so that they are told again (a reload of the
// data, a test).
void KitForgetRefusals();
