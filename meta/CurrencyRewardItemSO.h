#pragma once
// The asset kind of currency rewards.
#include "meta/RewardItemSO.h"

class CurrencyRewardItemSO : public RewardItemSO {};
