// The inventory singleton.
#include "game/player/inventory.h"

#include "qecore/qeallocator.h"

namespace {
Inventory* g_inventory = nullptr;
}

Inventory* Inventory::Instance()
{
    if (!g_inventory)
        g_inventory = QE_NEW(Inventory)();
    return g_inventory;
}

void Inventory::Destroy()
{
    QeDelete(g_inventory);
    g_inventory = nullptr;
}
