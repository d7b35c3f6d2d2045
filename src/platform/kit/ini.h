#pragma once
// KitIniReader: the kit's key/value reader for scene descriptions, help pages
// and the options file.
//
// The text is a sequence of lines. A line ends at a line feed (a carriage
// return before it is blank space and is trimmed, so CR LF and lone LF ends
// both work), at a NUL byte (read as a line end, so a NUL never hides the rest
// of the text), or at the end of the text (the last line needs no line end).
// Each line is read as follows, a double quote switching "inside quotes" on and
// off from the start of the line:
// - ';' or '#' outside quotes starts a comment that runs to the end of the line;
// - the key is the text before the first '=' outside quotes, the value the text
//   after the last '=' outside quotes; a line without '=' is a key with an
//   empty value;
// - key and value are trimmed of the C white space (tab, line feed, vertical
//   tab, form feed, carriage return, space); one that then starts and ends
//   with '"' (and is at least two characters long) loses those two quotes;
// - a key or value longer than KIT_INI_TEXT_MAX characters is cut to its first
//   KIT_INI_TEXT_MAX characters (after trimming and quote removal);
// - blank lines, comment-only lines and lines whose key is empty are skipped.
// Lines may be of any length; the reader never reads outside the text.
//
// Ownership: IniOpenMemory copies the text into the reader, so the caller may
// release its buffer as soon as the call returns. The reader is a value: a
// copy of an open reader owns its own copy of the text and continues from the
// same position, independently of the original. IniClose (or destruction)
// releases the text.
#include <cstddef>
#include <cstdint>
#include <string>

// Longest key or value handed out, in characters (buffers of 512 hold any).
constexpr size_t KIT_INI_TEXT_MAX = 511;

struct KitIniReader {
    std::string text;      // the reader's own copy of the text
    size_t position = 0;   // offset of the next line to read
    bool open = false;
};

// The largest key/value file IniOpen reads: far more than any options file or
// description needs.
constexpr uint32_t KIT_INI_MAX_FILE_BYTES = 16u << 20;

// Opens the reader on a file (game path, see kit/path.h), read only: the whole
// file is read (FileReadWhole, kit/file.h) and handed to IniOpenMemory. Status
// 0; 1 when the file cannot be opened or read, is not a regular file or is
// larger than KIT_INI_MAX_FILE_BYTES; 3 when it is empty; 4 for a null reader.
// On failure the reader is left closed. An open reader is closed first.
int IniOpen(KitIniReader* reader, const char* path);
int IniOpen(KitIniReader* reader, const wchar_t* path);

// Opens the reader on size bytes of text, copied into the reader. Status 0;
// 3 when the text is empty (size 0); 4 for a null reader or null data with a
// non-zero size. On failure the reader is left closed. An open reader is
// closed first.
int IniOpenMemory(KitIniReader* reader, const void* data, size_t size);

// Reads the next pair into key and value (capacities in bytes, terminator
// included; each is further cut to fit, and a null buffer is not written).
// Returns true with a pair, false at the end of the text or on a closed reader
// (both buffers then hold empty strings).
bool IniReadPair(KitIniReader* reader, char* key, size_t keySize, char* value, size_t valueSize);

// Releases the text and closes the reader. Closing a closed reader does nothing.
void IniClose(KitIniReader* reader);
