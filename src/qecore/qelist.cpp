/*
 * Keeps item pointers in a doubly linked chain with a head, a tail, a count and one shared cursor.
 * Insertions obtain their node from the virtual CreateNode, and both removal paths end in
 * ReleaseNode, which reads ownsItems at that moment. An item is taken out by pointer with Find,
 * which puts the cursor on it, followed by RemoveCurrent.
 */
#include "qecore/qelist.h"

#include "qecore/qeallocator.h"

QeListNode* QeList::CreateNode(void* item)
{
    QeListNode* node = QE_NEW_NAMED(QeListNode, "ELT")();
    if (node)
        node->item = item;
    return node;
}

QeList::~QeList()
{
    Clear();
}

void QeList::ReleaseNode(QeListNode* node)
{
    if (ownsItems)
        QeAllocator::TrackedDelete(node->item);
    QeDelete(node);
}

void* QeList::PushBack(void* item)
{
    QeListNode* node = CreateNode(item);
    if (!node)
        return nullptr;
    node->next = nullptr;
    node->previous = tail;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    current = node;
    count += 1;
    return item;
}

void* QeList::PushFront(void* item)
{
    QeListNode* node = CreateNode(item);
    if (!node)
        return nullptr;
    node->previous = nullptr;
    node->next = head;
    if (head)
        head->previous = node;
    else
        tail = node;
    head = node;
    current = node;
    count += 1;
    return item;
}

void* QeList::Rewind()
{
    current = head;
    return current ? current->item : nullptr;
}

void* QeList::Advance()
{
    if (!current)
        return nullptr;
    current = current->next;
    return current ? current->item : nullptr;
}

void* QeList::CurrentItem() const
{
    return current ? current->item : nullptr;
}

void* QeList::Find(void* item)
{
    for (QeListNode* node = head; node; node = node->next) {
        if (node->item == item) {
            current = node;
            return item;
        }
    }
    return nullptr;
}

void QeList::RemoveCurrent()
{
    QeListNode* node = current;
    if (!node)
        return;
    if (node->previous)
        node->previous->next = node->next;
    else
        head = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        tail = node->previous;
    // With A, B, C and the cursor on B, the cursor lands on C, so a removing loop must not also
    // call Advance or it skips C. Removing the tail leaves the cursor null.
    current = node->next;
    ReleaseNode(node);
    count -= 1;
}

void QeList::Clear()
{
    QeListNode* node = head;
    while (node) {
        // Read before ReleaseNode frees the node that holds it.
        QeListNode* next = node->next;
        ReleaseNode(node);
        node = next;
    }
    head = tail = current = nullptr;
    count = 0;
}
