#pragma once
// Owns a key without a price, for scene events.
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class BuyCaller : public SceneComponent {
public:
    std::string Key;
    SceneEvent<> BuyEvent;

    virtual void Buy();
    virtual void Buy(int count);
    void DeleteBuy();
};
