/*
 * Plays a list of camera points once and remembers that in the preferences. Start either raises
 * OnComplete at once or runs SequenceIE, which forces the camera onto each point and waits for its
 * duration. The points sway in their own Update, independently of the sequence.
 */
#include "levels/CinematicSequence.h"

#include <cmath>

#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamera.h"
#include "platform/core/Time.h"
#include "platform/store/Preferences.h"

void CinematicSequence::Start() {
    if (PreferenceStore::HasKey(_ppKey)) {
        OnComplete.Invoke();
        return;
    }
    _cor = StartRoutine(SequenceIE());
}

Routine CinematicSequence::SequenceIE() {
    // A copy: a point destroyed halfway is skipped, not waited on.
    std::vector<Ref<CinematicCameraTarget>> targets = CinematicTargets;
    for (const Ref<CinematicCameraTarget>& target : targets) {
        if (!target) continue;
        const float duration = target->Duration;
        target->SetTarget();
        co_await Wait::Seconds(duration);
    }
    // Written only after the last point, so a sequence cut short plays again next time, and stored
    // before the listeners of OnComplete run.
    PreferenceStore::SetInt(_ppKey, 1);
    PreferenceStore::Flush();
    // The camera goes back to the player it was taken from.
    if (!targets.empty())
        if (auto* camera = FindObjectOfType<GameCamera>()) camera->SetTargetPlayer();
    OnComplete.Invoke();
}

void CinematicCameraTarget::SetTarget() { MainCamera::SetTargetForce(transform(), 0); }

void CinematicCameraTarget::Update() {
    // A triangle wave between -1 and 1 with a period of 4: t = 0 gives -1, 2 gives 1 and 3 gives
    // 0.
    auto tri = [](float t) {
        const float w = Mathf::Clamp(t - 4 * std::floor(t / 4), 0.0f, 4.0f);
        return 1 - std::fabs(w - 2);
    };
    const float now = Time::time();
    const Vector3 wave(tri(now), tri(1.15f * now + 0.5f), tri(now));
    const Vector3 target(startRotation.x + wave.x * Shake.x, startRotation.y + wave.y * Shake.y, startRotation.z + wave.z * Shake.z);
    // Each frame closes part of the remaining gap: with Damping 1 and a 0.02 s frame, 2 percent.
    transform()->SetLocalRotation(
        Quaternion::Lerp(transform()->localRotation(), Quaternion::Euler(target), Mathf::Clamp01(Time::deltaTime() * Damping)));
}
