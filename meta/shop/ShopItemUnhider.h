#pragma once
// Shows or hides one shop key from a scene binding (for example when a level is won).
#include <string>

#include "meta/shop/ShopDatabase.h"
#include "platform/core/Object.h"

class ShopItemUnhider : public SceneComponent {
public:
    std::string Key = "Key";
    void SetHidden(bool value) { ShopDatabase::SetHidden(Key, value); }
};
