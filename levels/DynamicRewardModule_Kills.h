#pragma once
// Pays PerHeadCount of Item for every kill counted on its channel.
#include "levels/CountingRewardModule.h"

class DynamicRewardModule_Kills : public CountingRewardModule {
public:
    int PerHeadCount = 5;

protected:
    int AmountPerCount() const override { return PerHeadCount; }
    const char* PurposeSuffix() const override { return " 击杀"; }
};
