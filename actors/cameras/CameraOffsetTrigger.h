#pragma once
// Walking through its trigger volume gives the player's camera target this trigger's offset pair.
#include "platform/core/Object.h"

class CameraOffsetContainer;
class TriggerEvent;

class CameraOffsetTrigger : public SceneComponent {
public:
    Ref<CameraOffsetContainer> OffsetContainer;

    void Awake() override;

private:
    Ref<TriggerEvent> _trigger;
};
