#include "actors/cameras/CameraOffsetTrigger.h"

#include "actors/cameras/CameraOffsetContainer.h"
#include "levels/props/TriggerEvent.h"

void CameraOffsetTrigger::Awake() {
    if (CameraOffsetContainer* container = OffsetContainer.Get()) {
        // The pair was authored in the container's turned frame: make its offsets world-aligned once.
        const float angle = container->transform()->eulerAngles().y;
        container->transform()->SetRotation(Quaternion::identity());
        container->TurnOffsets(angle);
    }
    _trigger = GetComponent<TriggerEvent>();
    if (!_trigger) return;
    Ref<CameraOffsetContainer> container = OffsetContainer;
    _trigger->EnterEvent.AddListener(this, [container] {
        if (container) container->SetToPlayer();
    });
}
