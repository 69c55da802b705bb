/*
 * Turns the barrels by a routine that each NextTrunk call restarts from the rest pose. The routine
 * first runs Angle up to one barrel step at full speed, then coasts with falling speed and volume,
 * and at last stops the sound and clears _action, which Spinning reads. Awake must have stored the
 * rest rotation and step angle before the first call.
 */
#include "combat/weapons/BarrelRotator.h"

#include <algorithm>

#include "platform/core/Time.h"

void BarrelRotator::Awake() {
    _originalRotation = transform()->localRotation();
    // Six barrels give 60 degrees; a count of zero or less is taken as one barrel, a full turn.
    _trunkStepAngle = 360.0f / static_cast<float>(std::max(1, TrunksCount));
}

void BarrelRotator::Start() {
    // One barrel step lasts one shot interval.
    if (Weapon_Rifle* rifle = OwnerWeapon.Get(); rifle && rifle->ShotDelay > 0) RotateTime = rifle->ShotDelay;
}

void BarrelRotator::NextTrunk() {
    // Two routines at once would both add to Angle, so the running one is stopped first.
    if (_action.IsRunning()) StopRoutine(_action);
    Angle = 0;
    transform()->SetLocalRotation(_originalRotation);
    _action = StartRoutine(NextTrunkIE());
}

void BarrelRotator::Turn() { transform()->SetLocalRotation(_originalRotation * Quaternion::Euler(0, 0, Angle)); }

Routine BarrelRotator::NextTrunkIE() {
    const float rotateTime = std::max(RotateTime, 1e-4f);
    if (AudioSource* s = BarrelSound.Get()) {
        if (!s->isPlaying()) s->Play();
        s->volume = 1;
    }
    while (Angle < _trunkStepAngle) {
        // With a 60 degree step, 0.066 s per step and a 0.0165 s frame, this adds 15 degrees, so
        // the step takes four frames.
        Angle += _trunkStepAngle * Time::deltaTime() / rotateTime;
        Turn();
        co_await Wait::NextFrame();
    }
    // The coast: the speed and the whirr fall off together.
    for (float elapsed = 0; StopTime > 0 && elapsed < StopTime;) {
        elapsed += Time::deltaTime();
        // Elapsed time is advanced first, so the last pass gives 0: no more turn and a silent
        // sound before Stop.
        const float left = std::max(0.0f, 1 - elapsed / StopTime);
        Angle += left * _trunkStepAngle * Time::deltaTime() / rotateTime;
        Turn();
        if (AudioSource* s = BarrelSound.Get()) s->volume = left;
        co_await Wait::NextFrame();
    }
    if (AudioSource* s = BarrelSound.Get(); s && s->isPlaying()) s->Stop();
    _action = {};
}
