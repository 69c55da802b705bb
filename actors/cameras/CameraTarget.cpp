/*
 * Places the camera anchor in LateUpdate with two nested blends: first from the previous offset
 * pair to the current one by transit progress, then from the resting view to the shooting view by
 * the look-out value. SetOffset swaps the pairs and starts a routine that only advances the
 * progress; LateUpdate reads it and writes the pose.
 */
#include "actors/cameras/CameraTarget.h"

#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/MainCamera.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "levels/LevelManager.h"
#include "platform/core/Time.h"

namespace {
Quaternion ViewOf(const Ref<Transform>& offset) {
    Transform* t = offset.Get();
    return t ? Quaternion::LookRotation(t->forward()) : Quaternion::identity();
}
Vector3 LocalOf(const Ref<Transform>& offset) {
    Transform* t = offset.Get();
    return t ? t->localPosition() : Vector3::zero();
}
}  // namespace

CameraTarget* CameraTarget::FindOnPlayer() {
    LevelManager* manager = LevelManager::Instance.Get();
    Humanoid* player = manager ? manager->Player.Get() : nullptr;
    return player ? player->GetComponentInChildren<CameraTarget>(true) : nullptr;
}

void CameraTarget::Start() { PreviousOffset = CurrentOffset; }

void CameraTarget::SetOffset(CameraOffsetContainer* offset) {
    if (!offset || offset == CurrentOffset.Get()) return;
    // One blend at a time: two running blends would both advance the progress and lose the first pair.
    StopRoutine(_blend);
    // A change in mid-blend starts from the outgoing pair's full pose, not from the mixture
    // reached so far.
    PreviousOffset = CurrentOffset;
    CurrentOffset = offset;
    _transit = 0;
    // Only an active object runs the blend; otherwise the progress goes straight to its end.
    if (gameObject()->activeInHierarchy()) _blend = StartRoutine(IeBlendOffsets(offset));
    else _transit = 1;
}

Routine CameraTarget::IeBlendOffsets(Ref<CameraOffsetContainer>) {
    // At 2.25 per second a blend lasts about 0.44 s. With frames of 0.1 s the progress runs 0.225,
    // 0.45, 0.675, 0.9, 1.125, so it can end above 1.
    while (_transit <= 1) {
        co_await Wait::NextFrame();
        _transit += Time::deltaTime() * 2.25f;
    }
}

void CameraTarget::SetTarget() { MainCamera::SetTargetForce(transform(), 0); }

// Returns 0, the resting view, when a link to the look-out controller is missing or the combat
// controller is disabled.
float CameraTarget::LookOutValue() const {
    Humanoid* h = PTarget.Get();
    HumanoidCombatController* combat = h ? h->CombatController.Get() : nullptr;
    if (!combat || !combat->enabled()) return 0;
    LookOutController* lookOut = combat->LookOut.Get();
    return lookOut ? lookOut->LookOutValue : 0;
}

void CameraTarget::LateUpdate() {
    CameraOffsetContainer* current = CurrentOffset.Get();
    if (!current) return;
    CameraOffsetContainer* previous = PreviousOffset ? PreviousOffset.Get() : current;

    const float a = TransitCurve.Evaluate(_transit);
    // Positions use the clamped weight, so an overshooting curve cannot carry them past either
    // offset; rotations are given the raw one.
    const float b = Mathf::Clamp01(a);
    targetDefPos = Vector3::Lerp(LocalOf(previous->DefaultOffset), LocalOf(current->DefaultOffset), b);
    targetShootPos = Vector3::Lerp(LocalOf(previous->ShootOffset), LocalOf(current->ShootOffset), b);
    targetDefRot = Quaternion::Lerp(ViewOf(previous->DefaultOffset), ViewOf(current->DefaultOffset), a);
    targetShootRot = Quaternion::Lerp(ViewOf(previous->ShootOffset), ViewOf(current->ShootOffset), a);

    const float lookOut = LookOutValue();
    // The offset is added in world axes, so the anchor's own rotation plays no part.
    const Vector3 anchor = Target ? Target->position() : transform()->position();
    transform()->SetPositionAndRotation(anchor + Vector3::Lerp(targetDefPos, targetShootPos, Mathf::Clamp01(lookOut)),
                                        Quaternion::Lerp(targetDefRot, targetShootRot, lookOut));
}
