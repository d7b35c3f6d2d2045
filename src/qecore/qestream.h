#pragma once
// QeStream: the engine's byte sources and sinks, with text and binary readers.
//
// Positions are absolute byte offsets from the start; size is the length of the
// data, and the end of the data is reached when the position is at or past it.
// Binary values are little-endian with no padding. Text readers treat the bytes
// 0, 9, 10, 13 and 32 as blanks.
//
// Strings returned by the readers live in the stream's text buffer and stay
// valid until the next text or string read. Readers never report errors: at the
// end of the data they return empty strings and zeros, and never read past it.
#include <cstdint>

class QeStream {
public:
    QeStream() = default;
    QeStream(const QeStream&) = delete;
    QeStream& operator=(const QeStream&) = delete;

    // The rest of the data as a new tracked array (QeDeleteArray), or null.
    virtual uint8_t* ReadAll() = 0;
    // Copies count bytes and advances; false (and, for memory, no move) when fewer remain.
    virtual bool Read(void* buffer, uint32_t count) = 0;
    virtual bool Write(const void* buffer, uint32_t count) = 0;
    virtual bool Seek(uint32_t position) = 0;
    virtual uint32_t Tell() = 0;
    // Frees the text buffer.
    virtual ~QeStream();

    uint32_t Size() const { return size; }

    // Binary readers. When fewer bytes remain they return 0 and leave the stream
    // and the scratch values as they were.
    int8_t ReadByte();
    int16_t ReadShort();
    int32_t ReadInt();
    // The bytes up to a zero byte, which is consumed (or up to the end).
    const char* ReadString();

    // Moves past blanks: onto the first non-blank byte, or to the end of the data.
    void SkipBlanks();
    // After blanks, the bytes up to the next blank (or the end); the position is
    // left on the blank. Empty at the end of the data.
    const char* ReadToken();
    // A token as a number: the longest numeric prefix as a double narrowed to
    // float; 0 when there is none.
    float ReadFloatText();
    // A token as a decimal integer (optional sign, leading digits; 0 when none);
    // values beyond the 32-bit range give the nearest bound.
    int32_t ReadIntText();
    // Skips past the next '"', then the bytes up to the next '"', zero byte, line
    // feed or carriage return, which is consumed. Empty when no '"' remains.
    const char* ReadQuotedText();

    // Writers; none adds a separator. True when every byte was written.
    bool WriteByte(uint8_t value);
    // The characters without terminator; nothing for null.
    bool WriteText(const char* value);
    // '"', the characters, '"'.
    bool WriteQuotedText(const char* value);
    // As "%ld".
    bool WriteIntText(long value);
    // As "%f".
    bool WriteFloatText(float value);

protected:
    uint32_t size = 0;

private:
    // Makes the text buffer hold at least bytes; false when out of memory or
    // beyond what a tracked array can hold.
    bool GrowText(uint64_t bytes);
    // Reads count bytes at start into the text buffer, terminated; the position is
    // left at start + count. An empty string when they cannot be read.
    const char* TakeText(uint32_t start, uint32_t count);
    // Reads bytes from the position, in blocks, until one of the stopCount bytes
    // of stops has been read (the position is left just after it) or the end of
    // the data is reached; returns how many came before it and tells in *stopped
    // whether a stop byte ended the count.
    uint32_t CountUntil(const uint8_t* stops, uint32_t stopCount, bool* stopped);

    char formatBuffer[256] = {};
    char* text = nullptr;
    uint32_t textCapacity = 0;
    int8_t byteScratch = 0;
    int16_t shortScratch = 0;
};
