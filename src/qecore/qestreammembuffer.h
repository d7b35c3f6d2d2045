#pragma once
// QeStreamMemBuffer: a stream over bytes in memory.
//
// A new stream owns a 2048-byte buffer, empty. Writing grows the owned buffer
// as needed; Attach makes the stream read a caller's buffer in place instead
// (borrowed: never written to and never freed by the stream). Writing to an
// attached stream first copies the borrowed bytes into an owned buffer.
#include "qecore/qestream.h"

class QeStreamMemBuffer : public QeStream {
public:
    QeStreamMemBuffer();
    ~QeStreamMemBuffer() override;

    // Returns null: a memory stream hands out its bytes through Buffer.
    uint8_t* ReadAll() override;
    // False, without moving, when position + count passes the end of the data.
    bool Read(void* buffer, uint32_t count) override;
    // Copies at the position and advances; the data extends to the new position
    // when it passes the old end (bytes skipped by a Seek read as zeros). When
    // position + count exceeds the capacity, a new buffer of count + 2 x capacity
    // bytes replaces the old one. False, with nothing written, when out of memory.
    bool Write(const void* buffer, uint32_t count) override;
    // False when position exceeds the capacity.
    bool Seek(uint32_t position) override;
    uint32_t Tell() override { return position; }

    // Reads length bytes at buffer in place; size and capacity = length, position 0.
    // False (and the stream unchanged) for a null buffer or a length of 0.
    bool Attach(const void* buffer, uint32_t length);
    // The current bytes (size of them are data).
    const uint8_t* Buffer() const { return buffer; }
    uint32_t Capacity() const { return capacity; }

private:
    const uint8_t* buffer = nullptr; // what is read: owned or borrowed
    uint8_t* owned = nullptr;        // the owned buffer, or null
    uint32_t capacity = 0;
    uint32_t position = 0;
    bool borrowed = false;
};
