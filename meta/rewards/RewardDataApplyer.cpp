/*
 * Decides by an item's name whether a reward line can be paid, and pays it. Both public methods go
 * through the same two name tests, so the check and the payment agree on which kinds count.
 */
#include "meta/rewards/RewardDataApplyer.h"

#include "frame/currency/CurrencyManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"

namespace {
// Matches the whole name; on false, type is left unset, so callers must not read it.
bool PaidCurrency(const std::string& name, CurrencyTypes& type) {
    if (name == "金") type = CurrencyTypes::Gold;
    else if (name == "Money") type = CurrencyTypes::Money;
    else return false;
    return true;
}
// Finds the mark anywhere in the name, not just at its start.
bool PaidItem(const std::string& name) { return name.find("UsageItem_") != std::string::npos; }
}  // namespace

bool RewardDataApplyer::CanApply(const LevelRewards::RewardData& rewardData) {
    const RewardItemSO* item = rewardData.Item.Get();
    if (!item || rewardData.Count <= 0) return false;
    CurrencyTypes type;
    return item->IsCurrency ? PaidCurrency(item->Name, type) : PaidItem(item->Name);
}

bool RewardDataApplyer::ApplyReward(const LevelRewards::RewardData& rewardData) {
    const RewardItemSO* item = rewardData.Item.Get();
    if (!item) {
        Log::Warning("Reward line without an item is not paid");
        return false;
    }
    if (!item->IsCurrency) {
        if (!PaidItem(item->Name)) return false;
        PlayerEquipmentData::AddItemCount(item->Name, rewardData.Count);
        return true;
    }

    CurrencyTypes type;
    // The name is tested before the manager is looked up, so an unknown currency returns false
    // without the error below.
    if (!PaidCurrency(item->Name, type)) return false;

    UserData* user = UserData::Instance.Get();
    CurrencyManager* currency = user ? user->Currency.Get() : nullptr;
    if (!currency) {
        Log::Error(fmt::format("No currency manager to pay {0} {1}", rewardData.Count, item->Name));
        return false;
    }
    currency->Add(type, rewardData.Count);
    return true;
}
