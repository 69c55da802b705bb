#include "meta/rewards/RewardDataApplyer.h"

#include "frame/currency/CurrencyManager.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"

bool RewardDataApplyer::IsPayable(const RewardItemSO& item) {
    if (!item.IsCurrency) return item.Name.find("UsageItem_") != std::string::npos;
    return item.Name == "金" || item.Name == "Money";
}

bool RewardDataApplyer::ApplyReward(const LevelRewards::RewardData& rewardData) {
    const RewardItemSO* item = rewardData.Item.Get();
    if (!item) {
        Log::Warning("Reward line without an item is not paid");
        return false;
    }
    if (!item->IsCurrency) {
        if (item->Name.find("UsageItem_") == std::string::npos) return false;
        PlayerEquipmentData::AddItemCount(item->Name, rewardData.Count);
        return true;
    }

    CurrencyTypes type;
    if (item->Name == "金") type = CurrencyTypes::Gold;
    else if (item->Name == "Money") type = CurrencyTypes::Money;
    else return false;

    UserData* user = UserData::Instance.Get();
    CurrencyManager* currency = user ? user->Currency.Get() : nullptr;
    if (!currency) {
        Log::Error(fmt::format("No currency manager to pay {0} {1}", rewardData.Count, item->Name));
        return false;
    }
    currency->Add(type, rewardData.Count);
    return true;
}
