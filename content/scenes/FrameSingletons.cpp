#include "content/scenes/FrameSingletons.h"

#include "frame/CurrencyManager.h"
#include "frame/ItemsDatabaseLoader.h"
#include "frame/PlayerEquipmentData.h"
#include "frame/PurchaseManager.h"
#include "frame/UserData.h"
#include "frame/UserStatsData.h"
#include "platform/Scene.h"

SceneObject* PlaceFrameSingletons(Transform* parent) {
    // All fields are set before any Awake: UserData loads the record as soon as it wakes.
    CreationBatch batch;
    SceneObject* root = SceneObject::Create("UserData", parent);

    root->AddComponent<PurchaseManager>();

    auto* stats = root->AddComponent<UserStatsData>();
    stats->LevelsData = AssetRef<UserLevelsDataSO>("Frame/UserLevels");

    auto* currency = root->AddComponent<CurrencyManager>();
    currency->CurrencyData = AssetRef<CurrencyDataSO>("Frame/CurrencyData");
    currency->StartData = {
        {CurrencyTypes::Money, 500},
        {CurrencyTypes::Gold, 10},
        {CurrencyTypes::Energy, 10},
    };

    auto* equipment = root->AddComponent<PlayerEquipmentData>();
    CharacterData player;
    player.Name = "Player";
    equipment->Characters = {player};
    equipment->StartedItems = {{"Weapon_Grenade", 3}, {"Weapon_AID", 2}};

    auto* loader = root->AddComponent<ItemsDatabaseLoader>();

    auto* user = root->AddComponent<UserData>();
    user->Stats = stats;
    user->Currency = currency;
    user->EquipmentData = equipment;
    user->ItemsLoader = loader;
    return root;
}
