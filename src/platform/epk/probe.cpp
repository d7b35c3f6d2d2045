#include "epk/package.h"

// Placeholder until the package reader lands: no file is recognised as a package.
void PackageProbe(KitFile* file)
{
    file->package = KitPackageState();
}
