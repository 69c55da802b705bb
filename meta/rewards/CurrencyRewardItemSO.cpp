/*
 * Registers the currency reward asset kind, whose fields and reading come from RewardItemSO.
 */
#include "meta/rewards/CurrencyRewardItemSO.h"

REGISTER_DATA_ASSET(CurrencyRewardItemSO);
