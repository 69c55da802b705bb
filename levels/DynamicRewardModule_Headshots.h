#pragma once
// Pays PerHeadshotCount of Item for every headshot counted on its channel.
#include "levels/CountingRewardModule.h"

class DynamicRewardModule_Headshots : public CountingRewardModule {
public:
    int PerHeadshotCount = 5;

protected:
    int AmountPerCount() const override { return PerHeadshotCount; }
    const char* PurposeSuffix() const override { return " 爆头"; }
};
