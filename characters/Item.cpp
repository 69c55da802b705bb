/*
 * Each notification runs the virtual hook first, so event listeners see what the subclass has
 * already changed.
 */
#include "characters/Item.h"

namespace InventorySystem {

void Item::Attached() {
    OnAttached();
    AttachedEvent.Invoke();
}

void Item::Deattached() {
    OnDeattached();
    DeattachedEvent.Invoke();
}

}  // namespace InventorySystem
