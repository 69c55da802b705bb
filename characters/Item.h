#pragma once
// Base of everything that can sit in an inventory slot, weapons included.
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

namespace InventorySystem {

class Item : public SceneComponent {
public:
    // Equal to the Key of the item's data asset.
    std::string Key;
    // Code-only callbacks, called after the matching hook.
    SceneEvent<> AttachedEvent;
    SceneEvent<> DeattachedEvent;

    virtual void OnAttached() {}
    virtual void OnDeattached() {}

    void Attached();
    void Deattached();
};

}  // namespace InventorySystem
