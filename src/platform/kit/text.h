#pragma once
// The kit's string helpers, for 8-bit and wide (wchar_t) strings.
//
// Wide strings carry one character per byte of 8-bit text: widening copies each
// byte into a character (0..255) and narrowing keeps each character's low 8 bits,
// so 8-bit text survives a round trip unchanged.
//
// Copies and concatenations take the destination's capacity in characters,
// terminator included, and cut the text to fit; a capacity of 0 writes nothing.
// Null sources count as empty strings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

size_t StrCopy(char* dst, const char* src, size_t capacity);
size_t StrCopyW(wchar_t* dst, const wchar_t* src, size_t capacity);
size_t StrCopyAtoW(wchar_t* dst, const char* src, size_t capacity);
size_t StrCopyWtoA(char* dst, const wchar_t* src, size_t capacity);

// Appends src; returns the new length.
size_t StrCat(char* dst, const char* src, size_t capacity);
size_t StrCat(wchar_t* dst, const wchar_t* src, size_t capacity);

size_t StrLen(const char* text);
size_t StrLen(const wchar_t* text);

// Equality; with ignoreCase only the ASCII letters a-z and A-Z are folded.
bool StrEqual(const char* a, const char* b, bool ignoreCase);
bool StrEqual(const wchar_t* a, const wchar_t* b, bool ignoreCase);

// The text with the ASCII letters A-Z folded to lower case, as names are compared.
std::string StrLower(std::string text);

// The words of a line: the runs between blanks (space, tab, CR, vertical tab,
// form feed), in order. For script lines, console commands and the like.
std::vector<std::string> StrWords(const std::string& line);

// The whole text as a number in base 2..36: an optional leading '-', then one or
// more digits (0-9, then letters in either case). Anything else anywhere, an
// empty text or a base outside 2..36 gives 0. Values wrap modulo 2^32.
int32_t StrToInt(const char* text, int base);
int32_t StrToInt(const wchar_t* text, int base);

// A whole decimal number of at most 18 digits, without sign or blanks, in
// [low, high]: true with *value set; false, *value untouched, for anything else.
// For the kit's command line and scripts.
bool StrToWholeNumber(const char* text, int64_t low, int64_t high, int64_t* value);
