#pragma once
// The second chance of a fallen player: the screen turns grey, the character plays its revival pose, and
// the game waits for the player to accept (spending the revival item) or decline (the death goes on).
#include <string>

#include "combat/damage/DamageData.h"
#include "frame/items/ItemDataSO.h"
#include "platform/core/Events.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class GreyScaleEffect;
class Humanoid;
class Weapon;

class PlayerRevival : public SceneComponent {
public:
    float RegenHealthP = 0.25f;
    float TimeToInput = 5;
    AssetRef<ItemDataSO> ItemForRevival;
    int ItemCount = 1;
    bool RevivalEnabled = true;
    SceneEvent<> RevivalEnterEvent, ApplyRevivalEvent, RevivalEvent;
    SceneEvent<DamageData> DeadEvent;
    SceneEvent<bool> RevivalEndEvent;
    float GreyShowTime = 1.5f;
    float GreyHideTime = 0.5f;

    bool WaitRevivalInput() const { return _waitRevivalInput; }
    bool RevivalAction() const { return _revivalAction; }
    bool CanRevival() const;

    void Init(Humanoid* humanoid) { _controlled = humanoid; }
    void BeginRevival(DamageData damage);
    void SelectRevival();
    void CancelRevival();
    void Update() override;
    GreyScaleEffect* GreyScale() const { return _greyScale.Get(); }

private:
    Routine RevivalActionIE();
    void RemoveGreyScale();
    DamageData _damageDataBuffer;
    int _revivalInputState = 0;  // 0 none, 1 accept, 2 decline
    Ref<Weapon> _revivalWeaponBuffer;
    Ref<GreyScaleEffect> _greyScale;
    float _greyScaleTime = 0;
    float _greyScaleValue = 0;
    Ref<Humanoid> _controlled;
    bool _waitRevivalInput = false;
    bool _revivalAction = false;
    RoutineHandle _flow;
};
