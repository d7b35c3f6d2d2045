/*
 * Checks that a linked list with a cursor keeps its head, tail, links, count and cursor in step
 * through pushes, searches, removals and clearing. Most tests share a fixture that restarts the
 * allocator and gives the list pointers into a plain array, so there the list must not own its
 * items. The last test leaves the fixture and uses an owning list with allocated items.
 */
#include "qecore/qelist.h"

#include <gtest/gtest.h>

#include "qecore/qeallocator.h"

namespace {

class QeListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stopped first so that the heap's counters start afresh; the allocator test expects exact
        // totals.
        QeAllocator::Stop();
        QeAllocator::Start();
        list.ownsItems = 0; // items are the array below
    }
    void TearDown() override
    {
        // The list member is destroyed only after TearDown, so its nodes have to go back here,
        // while the allocator still runs.
        list.Clear();
        QeAllocator::Stop();
    }
    void Fill(int n)
    {
        // n may be at most 4, the size of items. The cursor ends on the last item pushed.
        for (int i = 0; i < n; ++i)
            list.PushBack(&items[i]);
    }

    int items[4] = {10, 11, 12, 13};
    QeList list;
};

TEST_F(QeListTest, PushFrontOnEmptySetsHeadTailAndCursor)
{
    EXPECT_EQ(list.PushFront(&items[0]), &items[0]);
    ASSERT_NE(list.Head(), nullptr);
    EXPECT_EQ(list.Head(), list.Tail());
    EXPECT_EQ(list.Current(), list.Head());
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Head()->previous, nullptr);
    EXPECT_EQ(list.Head()->next, nullptr);
}

TEST_F(QeListTest, PushesKeepInsertionOrderAtEachEndAndMoveTheCursor)
{
    list.PushBack(&items[1]);
    list.PushBack(&items[2]);
    EXPECT_EQ(list.CurrentItem(), &items[2]);
    list.PushFront(&items[0]);
    EXPECT_EQ(list.CurrentItem(), &items[0]);
    EXPECT_EQ(list.Count(), 3u);

    EXPECT_EQ(list.Rewind(), &items[0]);
    EXPECT_EQ(list.Advance(), &items[1]);
    EXPECT_EQ(list.Advance(), &items[2]);
    EXPECT_EQ(list.Advance(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Advance(), nullptr); // stays off the end
    EXPECT_EQ(list.CurrentItem(), nullptr);
    // Two steps back from the tail of three nodes reach the head, which checks the backward links
    // too.
    EXPECT_EQ(list.Tail()->previous->previous, list.Head());
}

TEST_F(QeListTest, NodesAreCountedUnderTheTrackedAllocator)
{
    QeHeap* heap = QeAllocator::Instance()->DefaultHeap();
    Fill(2);
    EXPECT_EQ(heap->allocCount, 2u);
    // Each node costs its own size plus the allocator's prefix; the items are not allocated.
    EXPECT_EQ(heap->totalBytes, 2 * (sizeof(QeListNode) + QE_BLOCK_PREFIX));
}

TEST_F(QeListTest, RemoveCurrentRelinksAndMovesToTheNextNode)
{
    Fill(4);
    // RemoveCurrent works on the cursor, so Find places it first. The list goes from 10, 11, 12,
    // 13 to 10, 12, 13, and after the head is removed to 12, 13.
    list.Find(&items[1]);
    list.RemoveCurrent(); // middle
    EXPECT_EQ(list.CurrentItem(), &items[2]);
    list.Rewind();
    list.RemoveCurrent(); // head
    EXPECT_EQ(list.Head()->item, &items[2]);
    EXPECT_EQ(list.Head()->previous, nullptr);
    list.Find(&items[3]);
    list.RemoveCurrent(); // tail
    // The tail has no next node, so the cursor becomes null and must be set again by Rewind or
    // Find before another removal.
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Tail(), list.Head());
    EXPECT_EQ(list.Tail()->next, nullptr);
    EXPECT_EQ(list.Count(), 1u);
    list.RemoveCurrent(); // cursor null: nothing
    EXPECT_EQ(list.Count(), 1u);
    list.Rewind();
    list.RemoveCurrent();
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Tail(), nullptr);
    EXPECT_EQ(list.Count(), 0u);
}

TEST_F(QeListTest, FindOfAMissingItemKeepsTheCursor)
{
    Fill(3);
    list.Rewind();
    list.Advance();
    int other = 0;
    EXPECT_EQ(list.Find(&other), nullptr);
    EXPECT_EQ(list.CurrentItem(), &items[1]);
    EXPECT_EQ(list.Find(&items[2]), &items[2]);
    EXPECT_EQ(list.CurrentItem(), &items[2]);
}

TEST_F(QeListTest, ClearOfANonOwningListLeavesItemsAlone)
{
    Fill(4);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Head(), nullptr);
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.Rewind(), nullptr);
    EXPECT_EQ(items[3], 13); // still readable; freeing them would have crashed
}

// Items are released in three ways here: RemoveCurrent frees one, Clear the other two, and the
// destructor the one pushed afterwards.
TEST(QeListOwning, ReleasesItsItemsWhenNodesGo)
{
    // Items that an owning list does not release are reported as leaks by the
    // sanitizer build.
    QeList* list = QE_NEW(QeList)();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ownsItems, 1);
    for (int i = 0; i < 3; ++i)
        list->PushBack(QeNewArray<char>(16));
    list->Rewind();
    list->RemoveCurrent();
    list->Clear();
    list->PushBack(QeNewArray<char>(16));
    QeDelete(list); // the destructor clears
}

} // namespace
