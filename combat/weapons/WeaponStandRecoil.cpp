/*
 * Moves a part out to a kick position and back, one step per frame, each time the stand's weapon
 * fires. Awake stores the rest position that both strokes are measured from.
 */
#include "combat/weapons/WeaponStandRecoil.h"

#include <algorithm>

#include "combat/weapons/WeaponStand.h"
#include "platform/core/Time.h"

void WeaponStandRecoil::Awake() {
    if (MovingPart) _originalPosition = MovingPart->localPosition();
    if (auto* stand = GetComponent<WeaponStand>())
        if (Weapon* w = stand->Target.Get()) w->ShootEvent.AddListener(this, [this] { Recoil(); });
}

void WeaponStandRecoil::Recoil() {
    // A new shot restarts the kick from wherever the part is.
    StopRoutine(_actionCor);
    // The handle is kept so that the next shot can stop this routine; two at once would both write
    // the position.
    _actionCor = StartRoutine(RecoilIE());
}

Routine WeaponStandRecoil::RecoilIE() {
    Ref<Transform> part = MovingPart;
    if (!part) co_return;
    const Vector3 kick = _originalPosition + (WorldOffset ? part->rotation() * RecoilLocalOffset : RecoilLocalOffset);
    float v = 0;
    while (v < 1) {
        // Speeds are strokes per second: 2 takes 0.5 s out, and a ReturnSpeed of 5 takes 0.2 s
        // back.
        v = std::min(1.0f, v + Time::deltaTime() * RecoilSpeed);
        if (!part) co_return;
        part->SetLocalPosition(Vector3::Lerp(_originalPosition, kick, std::clamp(v, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
    }
    while (v > 0) {
        v = std::max(0.0f, v - Time::deltaTime() * ReturnSpeed);
        if (!part) co_return;
        part->SetLocalPosition(Vector3::Lerp(_originalPosition, kick, std::clamp(v, 0.0f, 1.0f)));
        co_await Wait::NextFrame();
    }
}
