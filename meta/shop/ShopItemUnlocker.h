#pragma once
// Unlocks or locks one shop key from a scene binding.
#include <string>

#include "meta/shop/ShopDatabase.h"
#include "platform/core/Object.h"

class ShopItemUnlocker : public SceneComponent {
public:
    std::string Key = "Key";
    void SetUnlocked(bool value) { ShopDatabase::SetUnlocked(Key, value); }
};
