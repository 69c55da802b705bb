#pragma once
// Unlocks or locks one shop key from a scene binding.
#include <string>

#include "meta/ShopDatabase.h"
#include "platform/Object.h"

class ShopItemUnlocker : public SceneComponent {
public:
    std::string Key = "Key";
    void SetUnlocked(bool value) { ShopDatabase::SetUnlocked(Key, value); }
};
