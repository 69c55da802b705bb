#pragma once
// Root of the player's persistent data. The first live instance loads the equipment record and the item
// catalogue, and saves the record when it is destroyed; later copies stay unused. Scenes destroy the old
// copy before they create the next, so the handoff passes the saved record on.
#include <string>

#include "frame/currency/CurrencyManager.h"
#include "frame/items/ItemsDatabaseLoader.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/player/UserStatsData.h"
#include "platform/core/Object.h"

class UserData : public SceneComponent {
public:
    static inline Ref<UserData> Instance;

    // The name the top bar greets the player with; there is no account, so every player is the commander.
    std::string Name = "指挥官";
    Ref<UserStatsData> Stats;
    Ref<CurrencyManager> Currency;
    Ref<PlayerEquipmentData> EquipmentData;
    Ref<ItemsDatabaseLoader> ItemsLoader;

    void Awake() override;
    void OnDestroy() override;

    // The live player's equipment record; nullptr without one.
    static PlayerEquipmentData* Equipment() {
        UserData* user = Instance.Get();
        return user ? user->EquipmentData.Get() : nullptr;
    }
};
