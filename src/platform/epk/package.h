#pragma once
// EPK packages on an open KitFile: recognition, name tables, entry reading and writing.
#include <cstdint>

#include "kit/file.h"

// Called by FileOpen on every file it opens: reads the first bytes and fills
// file->package (version, usable, tag, count, header size). Never fails; a file
// that is not a package is left with version 0 and usable false.
void PackageProbe(KitFile* file);
