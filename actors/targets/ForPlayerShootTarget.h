#pragma once
// A target the player's crosshair can select and auto-aim at; sits on each enemy.
#include "actors/targets/AttackTarget.h"
#include "platform/core/Events.h"

class PlayerShootTargets;

class ForPlayerShootTarget : public AttackTarget {
public:
    bool AutoAiming = true;
    bool IsSelected = false;
    SceneEvent<> SelectedEvent;
    SceneEvent<> DeselectedEvent;
    SceneEvent<bool> ChangeSelectionEvent;

    void SelectTarget();
    void DeselectTarget();

    PlayerShootTargets* List() const { return _forPlayerShootTargets.Get(); }

    void OnRegistered() override;
    void OnRemoved() override;
    void OnDisableTarget() override;

private:
    void LeaveList();
    Ref<PlayerShootTargets> _forPlayerShootTargets;
};
