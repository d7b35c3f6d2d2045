/*
 * Serves reads from one pointer, buffer, and sends writes to owned, the array the stream may
 * change and must free. The two are equal until Attach points buffer at a caller's bytes, and the
 * next non-empty Write makes them equal again by copying. The position may lie past size but not
 * past capacity.
 */
#include "qecore/qestreammembuffer.h"

#include <cstring>

#include "qecore/qeallocator.h"

namespace {

constexpr uint32_t kInitialCapacity = 2048;

} // namespace

QeStreamMemBuffer::QeStreamMemBuffer()
{
    owned = QeNewArray<uint8_t>(kInitialCapacity);
    // If this allocation fails the capacity stays 0, and the first Write tries again with a buffer
    // of its own count.
    if (owned) {
        buffer = owned;
        capacity = kInitialCapacity;
    }
}

QeStreamMemBuffer::~QeStreamMemBuffer()
{
    QeDeleteArray(owned);
}

uint8_t* QeStreamMemBuffer::ReadAll()
{
    return nullptr;
}

bool QeStreamMemBuffer::Read(void* out, uint32_t count)
{
    // Compared by subtraction, as position + count could wrap. The first test is needed because
    // Seek may go beyond size.
    if (position > size || count > size - position)
        return false;
    if (count) {
        if (!out)
            return false;
        memcpy(out, buffer + position, count);
    }
    position += count;
    return true;
}

bool QeStreamMemBuffer::Write(const void* in, uint32_t count)
{
    if (count == 0)
        return true;
    if (!in || count > UINT32_MAX - position)
        return false;
    const uint32_t end = position + count;
    if (end <= capacity && !borrowed) {
        // With size 10 and position 20, bytes 10 to 19 are cleared so that stale contents do not
        // become data.
        if (position > size)
            memset(owned + size, 0, position - size);
        memmove(owned + position, in, count); // in may lie in this buffer
    } else {
        // A borrowed buffer that is large enough is copied at its own capacity. Otherwise 100
        // bytes at 2040 in a 2048-byte buffer give 100 + 4096 = 4196.
        uint32_t grown = capacity;
        if (end > capacity) {
            // count + 2 x capacity, within 32 bits.
            const uint64_t wanted = (uint64_t)count + 2 * (uint64_t)capacity;
            grown = wanted > UINT32_MAX ? UINT32_MAX : (uint32_t)wanted;
        }
        uint8_t* fresh = QeNewArray<uint8_t>(grown);
        if (!fresh)
            return false;
        // The old bytes stay until the new ones are in: in may point into them.
        const uint32_t kept = size < position ? size : position;
        if (kept)
            memcpy(fresh, buffer, kept);
        if (position > size)
            memset(fresh + size, 0, position - size);
        memcpy(fresh + position, in, count);
        // Applies just to a borrowed buffer overwritten in the middle; when end exceeds the
        // capacity, it is also past size.
        if (size > end)
            memcpy(fresh + end, buffer + end, size - end);
        QeDeleteArray(owned);
        owned = fresh;
        buffer = fresh;
        capacity = grown;
        borrowed = false;
    }
    position = end;
    if (end > size)
        size = end;
    return true;
}

bool QeStreamMemBuffer::Seek(uint32_t to)
{
    if (to > capacity)
        return false;
    position = to;
    return true;
}

bool QeStreamMemBuffer::Attach(const void* bytes, uint32_t length)
{
    if (!bytes || length == 0)
        return false;
    // The caller's bytes must not lie in the array freed here, and must stay alive while attached.
    QeDeleteArray(owned);
    owned = nullptr;
    buffer = static_cast<const uint8_t*>(bytes);
    borrowed = true;
    size = length;
    capacity = length;
    position = 0;
    return true;
}
