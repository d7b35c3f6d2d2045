/*
 * Hands out malloc blocks with a bookkeeping prefix and counts them in heap records. The object
 * and array entry points, and the placement operator new behind QE_NEW, all end in Allocate; the
 * matching deletes end in Release. They share g_allocator, which supplies the current heap when
 * the caller passes none. Release reads neither the prefix nor g_allocator, so a block can be
 * freed after Stop.
 */
#include "qecore/qeallocator.h"

#include <cstdlib>
#include <cstring>

namespace {

// Bytes in front of each returned address: the prefix, preceded by padding that
// keeps returned addresses aligned for any type. malloc's blocks are so aligned.
constexpr size_t kAlign = alignof(std::max_align_t);
// Rounds the prefix up to a multiple of the alignment: with 16-byte alignment, (20 + 15) / 16 * 16
// = 32, so 12 bytes of padding precede the prefix.
constexpr size_t kHeader = (QE_BLOCK_PREFIX + kAlign - 1) / kAlign * kAlign;
static_assert(kHeader >= QE_BLOCK_PREFIX && kHeader % kAlign == 0, "block header layout");

QeAllocator* g_allocator = nullptr;
uint32_t g_nextHeapId = 0;

void StorePrefix(unsigned char* user, uint32_t offset, uint32_t value)
{
    memcpy(user - QE_BLOCK_PREFIX + offset, &value, sizeof value);
}

void* Allocate(size_t size, uint32_t count, QeHeap* heap)
{
    if (size > UINT32_MAX - QE_BLOCK_PREFIX)
        return nullptr;
    unsigned char* base = static_cast<unsigned char*>(malloc(kHeader + size));
    if (!base)
        return nullptr;
    if (!heap && g_allocator)
        heap = g_allocator->CurrentHeap();
    const uint32_t blockBytes = (uint32_t)size + QE_BLOCK_PREFIX;
    // Counting waits until malloc has succeeded, so a failed request changes no counter. A request
    // for 100 bytes adds 120, since the padding is left out.
    if (heap) {
        heap->allocCount += 1;
        heap->liveCount += 1;
        heap->totalBytes += blockBytes;
        heap->liveBytes += blockBytes;
    }
    unsigned char* user = base + kHeader;
    StorePrefix(user, 0, 0);
    StorePrefix(user, 4, count);
    StorePrefix(user, 8, (uint32_t)size);
    StorePrefix(user, 12, blockBytes);
    StorePrefix(user, 16, heap ? heap->id : 0);
    return user;
}

void Release(void* pointer)
{
    if (pointer)
        free(static_cast<unsigned char*>(pointer) - kHeader);
}

} // namespace

void QeHeapInit(QeHeap* heap, const char* name)
{
    if (!heap)
        return;
    *heap = QeHeap();
    heap->id = ++g_nextHeapId;
    if (g_nextHeapId == 0) // never hand out 0, which marks uncounted blocks
        heap->id = ++g_nextHeapId;
    if (name) {
        size_t n = strlen(name);
        if (n > sizeof heap->name - 1)
            n = sizeof heap->name - 1;
        // The assignment above zeroed the whole array and at most 255 bytes are copied, so the
        // name stays terminated.
        memcpy(heap->name, name, n);
    }
}

QeAllocator::QeAllocator() : currentHeap(&defaultHeap)
{
    QeHeapInit(&defaultHeap, "Default");
}

void QeAllocator::Start()
{
    if (g_allocator)
        return;
    // Plain malloc keeps the allocator's own memory out of every heap's counters; Stop must
    // therefore run the destructor by hand and use free.
    void* memory = malloc(sizeof(QeAllocator));
    if (memory)
        g_allocator = new (memory) QeAllocator();
}

void QeAllocator::Stop()
{
    if (!g_allocator)
        return;
    g_allocator->~QeAllocator();
    free(g_allocator);
    g_allocator = nullptr;
}

QeAllocator* QeAllocator::Instance()
{
    return g_allocator;
}

void* QeAllocator::TrackedNew(size_t size, const char* file, int line, const char* className,
                              QeHeap* heap)
{
    (void)file;
    (void)line;
    (void)className;
    return Allocate(size, 0, heap);
}

void* QeAllocator::TrackedNewArray(size_t size, uint32_t count, QeHeap* heap)
{
    return Allocate(size, count, heap);
}

void QeAllocator::TrackedDelete(void* pointer)
{
    Release(pointer);
}

void QeAllocator::TrackedDeleteArray(void* pointer)
{
    Release(pointer);
}

void* operator new(size_t size, const QeSite& site) noexcept
{
    return QeAllocator::TrackedNew(size, site.file, site.line, site.className, nullptr);
}

void operator delete(void* pointer, const QeSite& site) noexcept
{
    (void)site;
    QeAllocator::TrackedDelete(pointer);
}
