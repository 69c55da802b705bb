#include "content/scenes/FrameSingletons.h"

#include "frame/currency/CurrencyManager.h"
#include "frame/GameConfig.h"
#include "frame/console/ConsoleView.h"
#include "frame/GlobalAudio.h"
#include "frame/items/ItemsDatabaseLoader.h"
#include "frame/player/PlayerEquipmentData.h"
#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "meta/achievements/AchievementsListener.h"
#include "meta/achievements/AchievementsSystem.h"
#include "platform/core/Scene.h"

#include "platform/audio/Audio.h"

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
    equipment->StartedItems = {{"Weapon_Grenade", 3}, {"UsageItem_AIDKit", 2}};

    auto* loader = root->AddComponent<ItemsDatabaseLoader>();

    auto* user = root->AddComponent<UserData>();
    user->Stats = stats;
    user->Currency = currency;
    user->EquipmentData = equipment;
    user->ItemsLoader = loader;

    // Start-up settings and the shared audio sources: first live instance of each is used.
    auto* config = root->AddComponent<GameConfig>();
    config->DefaultMission = AssetRef<MissionSO>("Missions/Mission_1");
    // The menu opens once the first mission (three levels) is won.
    config->LevelCountForUnlockMenu = 4;

    auto* audio = root->AddComponent<GlobalAudio>();
    auto* systemSource = SceneObject::Create("SystemAudio", root->transform())->AddComponent<AudioSource>();
    systemSource->playOnAwake = false;
    auto* uiSource = SceneObject::Create("UIAudio", root->transform())->AddComponent<AudioSource>();
    uiSource->playOnAwake = false;
    audio->System = systemSource;
    audio->UI = uiSource;

    // Achievements: a level counts "Headshots" before the menu has ever loaded, and an achievement that
    // opens anywhere lights the menu's badge.
    auto* achievements = root->AddComponent<Achievements::AchievementsSystem>();
    achievements->AchievementsList = AssetRef<Achievements::AchievementsListSO>("Achievements/AchievementsList");
    root->AddComponent<Achievements::AchievementsListener>();

    // Development builds only: the developer console behind its hidden button.
    ConsoleView::Build(root->transform());
    return root;
}
