/*
 * Registers the reward item asset kind and fills it from JSON.
 */
#include "meta/rewards/RewardItemSO.h"

REGISTER_DATA_ASSET(RewardItemSO);

void RewardItemSO::Read(const Json& json) {
    JsonRead::Field(json, "Name", Name);
    JsonRead::Field(json, "Icon", Icon);
    JsonRead::Field(json, "Background", Background);
    JsonRead::Field(json, "IsCurrency", IsCurrency);
    // The field is optional: without it the default, Money, stays and nothing is logged.
    if (json.contains("CurrencyType") && !ParseCurrencyType(json["CurrencyType"], CurrencyType))
        Log::Warning(fmt::format("Reward item '{0}' has an unknown currency type", Name));
}
