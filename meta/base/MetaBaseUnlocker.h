#pragma once
// Opens the home base once the main mission's win counter reaches its threshold.
#include "levels/MissionSO.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class MetaBaseUnlocker : public SceneComponent {
public:
    static constexpr const char* BaseUnlockKey = "MetaBaseUnlocked";
    AssetRef<MissionSO> Mission;
    int OpenLevel = 6;
    SceneEvent<> UnlockEvent;

    void Awake() override;
};
