#pragma once
// Test seam of the package writers. Every write of bytes into a new package file
// (by PackageWriteEntry and by a PackageBuilder) is one call through this seam,
// so a test can make any one of them fail as a full disk would.
#include <cstdint>

// Makes the nth write call from now on fail (1 = the next one); 0 turns it off.
// Also restarts the count of PackageWriteCallCount.
void PackageFailWriteCall(uint32_t nth);

// Write calls made since the last PackageFailWriteCall (or since the start).
uint32_t PackageWriteCallCount();
