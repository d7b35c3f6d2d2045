#pragma once
// QeList: a doubly linked list of item pointers with one built-in cursor.
//
// Order is the order of insertion at each end; searches walk from the head.
// The cursor is shared by every user of the list: PushBack, PushFront, Find and
// RemoveCurrent move it, so a caller iterating with Rewind/Advance must not
// insert or search in between.
//
// Nodes are tracked blocks counted under the class name "ELT". An owning list
// (ownsItems, the default) releases an item's block with TrackedDelete when its
// node goes, without running any destructor: only items created through the
// tracked allocator that need no destructor may be held by an owning list.
#include <cstdint>

struct QeListNode {
    uint32_t reserved = 0;
    QeListNode* next = nullptr;
    QeListNode* previous = nullptr;
    void* item = nullptr;
};

class QeList {
public:
    QeList() = default;
    QeList(const QeList&) = delete;
    QeList& operator=(const QeList&) = delete;

    // A new node for item, or null when out of memory.
    virtual QeListNode* CreateNode(void* item);
    // Releases every node (and every item when ownsItems), as Clear.
    virtual ~QeList();

    // Adds item after the tail and puts the cursor on it. Returns item, or null
    // (and the list is unchanged) when no node can be allocated.
    void* PushBack(void* item);
    // Adds item before the head and puts the cursor on it; as PushBack otherwise.
    void* PushFront(void* item);

    // Cursor to the head; its item, or null when the list is empty.
    void* Rewind();
    // Cursor to the next node; its item, or null at the end (or when the cursor
    // had already run off the end).
    void* Advance();
    // The item under the cursor, or null.
    void* CurrentItem() const;
    // The first node holding item becomes the cursor and item is returned; null
    // and the cursor unchanged when item is not in the list.
    void* Find(void* item);
    // Unlinks the cursor's node; the cursor moves to the following node. Nothing
    // when the cursor is null.
    void RemoveCurrent();
    // Releases every node from head to tail; the list becomes empty.
    void Clear();

    uint32_t Count() const { return count; }
    QeListNode* Head() const { return head; }
    QeListNode* Tail() const { return tail; }
    QeListNode* Current() const { return current; }

    // 1: removing a node also releases its item. The owner may change it at any time.
    uint8_t ownsItems = 1;

private:
    void ReleaseNode(QeListNode* node);

    QeListNode* head = nullptr;
    QeListNode* tail = nullptr;
    QeListNode* current = nullptr;
    uint32_t count = 0;
};
