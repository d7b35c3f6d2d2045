/*
 * Checks the tracking data that the allocator keeps in front of each block and the counters it
 * keeps in each heap. Blocks come from the tracked calls directly or through QE_NEW and
 * QeNewArray, and the tests read the prefix back at negative offsets from the returned pointer.
 * The allocator is one shared instance, so the fixture restarts it around each test to begin with
 * zeroed counters. Blocks do not depend on that instance: they may be made before it starts and
 * released after it stops.
 */
#include "qecore/qeallocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads one 32-bit prefix field; the offset is negative because the fields lie just below the
// caller's memory. memcpy avoids reading through a pointer of the wrong type.
uint32_t PrefixAt(const void* block, int offset)
{
    uint32_t value;
    memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof value);
    return value;
}

bool Aligned(const void* p)
{
    return reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t) == 0;
}

class QeAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An earlier test may have left the allocator running, and Start would then keep it
        // together with its old counts.
        QeAllocator::Stop();
        QeAllocator::Start();
        heap = QeAllocator::Instance()->DefaultHeap();
    }
    void TearDown() override { QeAllocator::Stop(); }

    // Belongs to the allocator, so it must not be used after Stop.
    QeHeap* heap = nullptr;
};

// Four fields fill the 16 bytes before the block, yet the prefix counts as 20 bytes in the
// recorded total: 100 + 20 = 120, and 64 + 20 = 84 for the array.
TEST_F(QeAllocatorTest, PrefixRecordsCountSizesAndHeap)
{
    void* object = QeAllocator::TrackedNew(100, __FILE__, __LINE__, "Test", nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(PrefixAt(object, -16), 0u);  // element count of a single object
    EXPECT_EQ(PrefixAt(object, -12), 100u); // requested size
    EXPECT_EQ(PrefixAt(object, -8), 120u);  // size + prefix
    EXPECT_EQ(PrefixAt(object, -4), heap->id);
    EXPECT_NE(heap->id, 0u);

    // The first argument is the size of the whole array in bytes, not of one element; the second
    // is only recorded.
    void* array = QeAllocator::TrackedNewArray(64, 16, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(PrefixAt(array, -16), 16u);
    EXPECT_EQ(PrefixAt(array, -12), 64u);
    EXPECT_EQ(PrefixAt(array, -8), 84u);

    QeAllocator::TrackedDelete(object);
    QeAllocator::TrackedDeleteArray(array);
}

TEST_F(QeAllocatorTest, EveryBlockIsAlignedForAnyType)
{
    // A 20-byte prefix placed right at the start of an aligned block would leave the caller's
    // pointer misaligned, so the returned address is checked over small, odd and page-crossing
    // sizes.
    for (size_t size : {0u, 1u, 3u, 8u, 20u, 100u, 4097u}) {
        void* object = QeAllocator::TrackedNew(size, __FILE__, __LINE__, "Test", nullptr);
        void* array = QeAllocator::TrackedNewArray(size, 1, nullptr);
        EXPECT_TRUE(Aligned(object)) << size;
        EXPECT_TRUE(Aligned(array)) << size;
        QeAllocator::TrackedDelete(object);
        QeAllocator::TrackedDeleteArray(array);
    }
}

// The live counters do not go down on release, so they cannot be used to look for leaks. Three
// blocks of 10 + 20 bytes give 90 in both totals.
TEST_F(QeAllocatorTest, CountersCountPrefixesAndIgnoreReleases)
{
    void* blocks[3];
    for (void*& block : blocks)
        block = QeAllocator::TrackedNew(10, __FILE__, __LINE__, "Test", nullptr);
    for (void* block : blocks)
        QeAllocator::TrackedDelete(block);
    EXPECT_EQ(heap->allocCount, 3u);
    EXPECT_EQ(heap->liveCount, 3u);
    EXPECT_EQ(heap->totalBytes, 90u);
    EXPECT_EQ(heap->liveBytes, 90u);
}

// A block is counted in one heap only: 30 + 20 = 50 bytes go to the given heap and nothing to the
// default one.
TEST_F(QeAllocatorTest, GivenHeapCountsTheBlockInsteadOfTheCurrentOne)
{
    QeHeap other;
    QeHeapInit(&other, "Other");
    EXPECT_STREQ(other.name, "Other");
    EXPECT_NE(other.id, heap->id);
    void* block = QeAllocator::TrackedNewArray(30, 3, &other);
    EXPECT_EQ(PrefixAt(block, -4), other.id);
    EXPECT_EQ(other.allocCount, 1u);
    EXPECT_EQ(other.totalBytes, 50u);
    EXPECT_EQ(heap->allocCount, 0u);
    QeAllocator::TrackedDeleteArray(block);

    std::string longName(300, 'n');
    // Initialising again clears the count left by the block above. Names are cut to 255 characters
    // plus the terminator.
    QeHeapInit(&other, longName.c_str());
    EXPECT_EQ(strlen(other.name), 255u);
    EXPECT_EQ(other.allocCount, 0u);
}

TEST_F(QeAllocatorTest, NullReleasesAndImpossibleSizes)
{
    QeAllocator::TrackedDelete(nullptr);
    QeAllocator::TrackedDeleteArray(nullptr);
    QeDelete(static_cast<int*>(nullptr));
    QeDeleteArray(static_cast<char*>(nullptr));
    // Adding the prefix to this size would wrap around to a small number, so it has to be refused
    // before the sum is used.
    EXPECT_EQ(QeAllocator::TrackedNew(SIZE_MAX, __FILE__, __LINE__, "Test", nullptr), nullptr);
    // This size plus 20 is exactly 2^32, one more than the 32-bit size field can hold.
    EXPECT_EQ(QeAllocator::TrackedNew(UINT32_MAX - 19, __FILE__, __LINE__, "Test", nullptr), nullptr);
    // Here the product of count and element size overflows, before any prefix is added.
    EXPECT_EQ(QeNewArray<uint64_t>(SIZE_MAX / 4), nullptr);
    EXPECT_EQ(heap->allocCount, 0u);
}

// Does without the fixture because it has to begin with no allocator running.
TEST(QeAllocatorLifetime, BlocksWorkWithoutAnAllocatorAndOutliveIt)
{
    QeAllocator::Stop();
    void* before = QeAllocator::TrackedNew(8, __FILE__, __LINE__, "Test", nullptr);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(PrefixAt(before, -4), 0u); // counted nowhere

    QeAllocator::Start();
    QeAllocator* first = QeAllocator::Instance();
    ASSERT_NE(first, nullptr);
    QeAllocator::Start(); // already running: the same allocator
    EXPECT_EQ(QeAllocator::Instance(), first);
    void* during = QeAllocator::TrackedNew(8, __FILE__, __LINE__, "Test", nullptr);
    QeAllocator::Stop();
    EXPECT_EQ(QeAllocator::Instance(), nullptr);

    memset(during, 0x5A, 8); // still valid memory
    // The heap that counted this block is gone, so a release must not go back to it.
    QeAllocator::TrackedDelete(during);
    QeAllocator::TrackedDelete(before);
}

// --- QE_NEW and QeDelete ----------------------------------------------------

struct Probe {
    Probe(int* counter, double value) : counter(counter), value(value) { ++*counter; }
    ~Probe() { --*counter; }
    int* counter;
    double value; // needs 8-byte alignment
};

// Both bases hold data, so the SecondBase part of a Derived lies at a non-zero offset inside the
// object.
struct FirstBase {
    virtual ~FirstBase() = default;
    long first = 1;
};
struct SecondBase {
    virtual ~SecondBase() = default;
    long second = 2;
};
struct Derived : FirstBase, SecondBase {
    explicit Derived(int* counter) : counter(counter) { ++*counter; }
    ~Derived() override { --*counter; }
    int* counter;
};

TEST_F(QeAllocatorTest, NewConstructsUnderTheClassNameAndDeleteDestroys)
{
    int live = 0;
    Probe* probe = QE_NEW(Probe)(&live, 2.5);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(Aligned(probe));
    EXPECT_EQ(live, 1);
    EXPECT_EQ(probe->value, 2.5);
    EXPECT_EQ(PrefixAt(probe, -12), sizeof(Probe));
    EXPECT_EQ(heap->allocCount, 1u);
    QeDelete(probe);
    EXPECT_EQ(live, 0);
}

// The prefix lies before the whole object, not before the base part that the pointer names, so
// QeDelete has to find the real start of the object first.
TEST_F(QeAllocatorTest, DeleteThroughASecondBaseReleasesTheWholeObject)
{
    int live = 0;
    SecondBase* object = QE_NEW(Derived)(&live);
    ASSERT_NE(object, nullptr);
    // If the two addresses were equal, the deletion below would prove nothing.
    EXPECT_NE(static_cast<void*>(object), dynamic_cast<void*>(object));
    QeDelete(object); // a wrong block address would be reported by the sanitizers
    EXPECT_EQ(live, 0);
}

TEST_F(QeAllocatorTest, ArraysRecordTheirElementCount)
{
    // The template multiplies count by element size, so the prefix holds 5 elements and 40 bytes.
    double* values = QeNewArray<double>(5);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(PrefixAt(values, -16), 5u);
    EXPECT_EQ(PrefixAt(values, -12), 5 * sizeof(double));
    for (int i = 0; i < 5; ++i)
        values[i] = i * 0.5;
    QeDeleteArray(values);
}

} // namespace
