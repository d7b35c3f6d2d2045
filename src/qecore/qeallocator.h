#pragma once
// Tracked allocation: every engine and game object and array is allocated here
// instead of on the plain heap.
//
// Each block carries a 20-byte prefix directly in front of the address handed
// out, as 32-bit values:
//
//   offset  0  not used (0)
//   offset  4  element count: 0 for a single object, the requested count for an array
//   offset  8  requested size in bytes
//   offset 12  requested size + 20
//   offset 16  id of the heap that counted the block (0 when no allocator ran)
//
// In front of the prefix lies padding, so that every address handed out is
// aligned for any type (alignof(std::max_align_t)); a heap is named by a 32-bit id
// because a pointer does not fit in the prefix's field on a 64-bit host.
//
// Each heap counts what it handed out (bytes include the 20-byte prefixes).
// The counters serve diagnostics and only ever grow: releasing a block changes
// no counter. The allocator runs from QeCore::Create to QeCore::Destroy; blocks
// may be allocated and released before Start and after Stop too (they are then
// counted nowhere), and blocks outlive the allocator as plain heap memory.
//
// Objects are created and destroyed with the helpers at the end of this header:
//
//   SceneGame* scene = QE_NEW(SceneGame)(number);   // null when out of memory
//   QeDelete(scene);                                 // destructor, then release
//   char* text = QeNewArray<char>(count + 1);
//   QeDeleteArray(text);
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

// Size of the block prefix in bytes.
constexpr uint32_t QE_BLOCK_PREFIX = 20;

// A heap's counters and name. Plain record; QeHeapInit sets it up.
struct QeHeap {
    uint32_t allocCount = 0; // blocks handed out
    uint32_t liveCount = 0;  // blocks handed out (releases are not counted)
    uint32_t totalBytes = 0; // bytes handed out, prefixes included
    uint32_t liveBytes = 0;  // as totalBytes
    uint32_t id = 0;         // stored in the prefix of each block it counts
    char name[256] = {};     // up to 255 characters
};

// Zeroes the counters, gives the heap a process-unique id and copies the name
// (cut at 255 characters; null gives an empty name).
void QeHeapInit(QeHeap* heap, const char* name);

class QeAllocator {
public:
    // Creates the allocator (with its default heap "Default" as the current heap)
    // when none exists.
    static void Start();
    // Frees the allocator. Blocks still allocated stay valid.
    static void Stop();
    // The running allocator, or null.
    static QeAllocator* Instance();

    // Allocates size bytes for one object. file, line and className name the call
    // site; they are not kept. The block is counted in heap, or in the current heap
    // when heap is null. Null when the plain heap has no room or size + 20 does not
    // fit in 32 bits.
    static void* TrackedNew(size_t size, const char* file, int line, const char* className,
                            QeHeap* heap);
    // The same for an array of count elements, size being the total in bytes.
    static void* TrackedNewArray(size_t size, uint32_t count, QeHeap* heap);
    // Release the whole block to the plain heap; null does nothing. No destructor
    // is run.
    static void TrackedDelete(void* pointer);
    static void TrackedDeleteArray(void* pointer);

    QeHeap* DefaultHeap() { return &defaultHeap; }
    QeHeap* CurrentHeap() { return currentHeap; }

private:
    QeAllocator();

    QeHeap defaultHeap;
    QeHeap* currentHeap;
};

// --- Creating and destroying objects -----------------------------------------

// Where an object is created: source file, line and the class name it is counted under.
struct QeSite {
    const char* file;
    int line;
    const char* className;
};

// Placement form used by QE_NEW. Being non-throwing, a null result makes the
// new-expression yield null without running the constructor.
void* operator new(size_t size, const QeSite& site) noexcept;
// Releases the block when the constructor of an object created by QE_NEW throws.
void operator delete(void* pointer, const QeSite& site) noexcept;

// QE_NEW(T)(arguments...) creates a T under its class name with the caller's
// file and line; QE_NEW_NAMED(T, "name") counts it under another name. Both give
// null when out of memory.
#define QE_NEW(T) new (QeSite{__FILE__, __LINE__, #T}) T
#define QE_NEW_NAMED(T, name) new (QeSite{__FILE__, __LINE__, name}) T

// Runs the object's destructor, then releases its block; null does nothing.
// A polymorphic object may be destroyed through a pointer to any of its bases.
template <class T>
void QeDelete(T* object)
{
    if (!object)
        return;
    void* block;
    if constexpr (std::is_polymorphic_v<T>)
        block = dynamic_cast<void*>(object);
    else
        block = object;
    object->~T();
    QeAllocator::TrackedDelete(block);
}

// An uninitialised array of count elements of a trivial type; null when out of
// memory or when the total size overflows.
template <class T>
T* QeNewArray(size_t count)
{
    static_assert(std::is_trivial_v<T>, "tracked arrays hold trivial elements only");
    if (count > UINT32_MAX || (count != 0 && sizeof(T) > SIZE_MAX / count))
        return nullptr;
    return static_cast<T*>(QeAllocator::TrackedNewArray(sizeof(T) * count, (uint32_t)count, nullptr));
}

template <class T>
void QeDeleteArray(T* array)
{
    QeAllocator::TrackedDeleteArray(const_cast<void*>(static_cast<const void*>(array)));
}
