#pragma once
// Opens a mission on the map once the mission before it on the road is complete (every level won). The
// open flag is the mission's own ("_active"), stored and flushed when it is set, so it holds after a
// restart. It acts when the menu is created and whenever its object is enabled again.
#include "levels/MissionSO.h"
#include "platform/core/Object.h"

class MissionUnlocker : public SceneComponent {
public:
    AssetRef<MissionSO> Mission;
    AssetRef<MissionSO> After;

    void Awake() override { Check(); }
    void OnEnable() override { Check(); }
    // True when the mission is open (now or before).
    bool Check();
};
