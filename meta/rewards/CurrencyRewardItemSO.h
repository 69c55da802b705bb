#pragma once
// The asset kind of currency rewards.
#include "meta/rewards/RewardItemSO.h"

class CurrencyRewardItemSO : public RewardItemSO {};
