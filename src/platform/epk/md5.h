#pragma once
// MD5 message digest (RFC 1321), used for the package header checksum. Small and
// self-contained: the header is 28 bytes, so speed does not matter here.
#include <cstddef>
#include <cstdint>

// Writes the 16-byte digest of size bytes at data into digest.
void Md5Digest(const void* data, size_t size, uint8_t digest[16]);
