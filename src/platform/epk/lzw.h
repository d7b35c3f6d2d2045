#pragma once
// The LZW codec of package entries stored with method 1.
//
// A stream is a 16-byte header (bytes 0-7 zero, 8-11 the stream length in bytes
// including the header, 12-15 the unpacked length, little-endian) followed by
// codes written most significant bit first, the last byte padded with zero bits.
// Codes below 256 are literal bytes; code 256 + k names dictionary entry k. The
// dictionary starts empty with 9-bit codes; the width grows by one bit each time
// the codes in use reach the width's limit, and the dictionary is emptied when
// 3744 entries are in use, so codes never exceed 12 bits. A code string is at
// most 191 bytes, a dictionary entry at most 192.
#include <cstdint>

constexpr uint32_t kLzwHeaderSize = 16;

// Encodes size bytes of in into out. Returns the stream length, or 0 when the
// stream (header, codes and the padded last byte) would reach giveUpAt bytes;
// the caller then keeps the data uncompressed. out must hold giveUpAt + 2 bytes.
// The output is fully determined by the encoding rules: when a string is in the
// dictionary more than once, the first entry that holds it is the one used.
uint32_t LzwEncode(const uint8_t* in, uint32_t size, uint8_t* out, uint32_t giveUpAt);

// Decodes a stream of streamSize bytes into out, which must be exactly the
// unpacked length that the stream's header names. True when the stream is well
// formed and its codes fill out exactly; false for a short or inconsistent
// header, a code naming an entry that cannot exist, or output that would not
// fit. Never reads outside the stream or writes outside out; runs in time
// linear in the stream and output sizes.
bool LzwDecode(const uint8_t* stream, uint32_t streamSize, uint8_t* out, uint32_t outSize);
