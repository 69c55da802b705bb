#pragma once
// Pays a fixed amount of one currency; bound to a rewarded video's completion.
#include "frame/currency/CurrencyTypes.h"
#include "platform/core/Object.h"

class CurrencyReward : public SceneComponent {
public:
    CurrencyTypes Currency = CurrencyTypes::Gold;
    int Count = 100;

    void OnReward();
};
