#pragma once
// A point that brains and the player's crosshair can aim at. Registered in AttackTargetsCollection while
// the component is enabled; only counts while Active (brains switch it off when their owner dies).
#include "platform/core/Object.h"

class AttackTarget : public SceneComponent {
public:
    // Side or group; a search with a tag >= 0 accepts only equal tags.
    int Tag = -1;

    bool Active() const { return _active; }
    // The point to aim at: the set aim transform, else this component's own transform.
    Transform* AimTransform() const;
    void SetAimTransform(Transform* aim) { _aimTransform = aim; }

    void ActiveTarget();
    void DisableTarget();

    void OnEnable() override;
    void OnDisable() override;

    virtual void OnRegistered() {}
    virtual void OnRemoved() {}
    virtual void OnActiveTarget() {}
    virtual void OnDisableTarget() {}

protected:
    Ref<Transform> _aimTransform;

private:
    bool _active = true;
};
