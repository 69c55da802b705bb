/*
 * Registers the currency reward type as a data asset; it adds nothing to its base class.
 */
#include "meta/CurrencyRewardItemSO.h"

REGISTER_DATA_ASSET(CurrencyRewardItemSO);
