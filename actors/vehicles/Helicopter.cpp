/*
 * Runs the helicopter through two routines that follow one another: HoverIE sways it about its
 * starting pose until a strong enough explosion, then CrashIE hands it to physics. OnDamage makes
 * that switch once, with _health as the guard. Update spins the rotors throughout and slows them
 * after death.
 */
#include "actors/vehicles/Helicopter.h"

#include <cmath>

#include "platform/core/Time.h"

void Helicopter::Awake() {
    _rigidbody = gameObject()->GetComponent<Rigidbody>();
    if (AudioSource* motor = MotorAudio.Get()) {
        audioVolume = motor->volume;
        motor->volume = 0;  // the engine fades in
    }
}

void Helicopter::Start() { StartRoutine(HoverIE()); }

Routine Helicopter::HoverIE() {
    const Vector3 startPosition = transform()->localPosition();
    const Quaternion startRotation = transform()->localRotation();
    float bob = 0, roll = 0, volume = 0;
    for (;;) {
        const float dt = Time::deltaTime();
        bob += dt * AltitudeChangeSpeed;
        roll += dt * RollChangeSpeed;
        // Each frame is computed from the saved start pose, not from the previous frame, so the
        // sway never drifts.
        transform()->SetLocalPosition(startPosition + Vector3::up() * std::sin(bob) * AltitudeRange);
        transform()->SetLocalRotation(startRotation * Quaternion::AngleAxis(RollAndleRange * std::sin(roll), Vector3::forward()));
        volume = Mathf::MoveTowards(volume, audioVolume, 0.25f * dt);
        if (AudioSource* motor = MotorAudio.Get()) motor->volume = volume;
        co_await Wait::NextFrame();
    }
}

void Helicopter::Update() {
    const float dt = Time::deltaTime();
    // At the default RotorRPM of 10, a frame of 0.01 seconds turns the rotor 36 degrees.
    const float step = RotorRPM * 360 * dt;
    if (Transform* r = Rotor.Get()) r->Rotate({0, step, 0}, false);
    if (Transform* r = Rotor2.Get()) r->Rotate({step, 0, 0}, false);
    if (_health < 1) {
        // From 10 the rotor takes five seconds to stop.
        RotorRPM = Mathf::MoveTowards(RotorRPM, 0, 2 * dt);
        if (AudioSource* motor = MotorAudio.Get()) motor->pitch = Mathf::MoveTowards(motor->pitch, 0, 0.2f * dt);
    }
}

void Helicopter::OnDamage(DamageData damage) {
    // Only a heavy blast brings it down; bullets, fire and gas do nothing.
    if (_health < 1 || damage.Type != DamageTypes::Explosion || damage.Value <= 100) return;
    _health = 0;
    if (EventSO* channel = DeadEventSO.Get()) channel->Call();
    // The hover must end here, or it would overwrite the falling body's pose every frame.
    StopAllRoutines();
    StartRoutine(CrashIE());
}

Routine Helicopter::CrashIE() {
    co_await Wait::FixedStep();
    DeadEvent.Invoke();
    for (auto& ref : Renderers) {
        MeshRenderer* r = ref.Get();
        if (!r) continue;
        MaterialPropertyBlock block;
        // The block is filled from the renderer first, so overrides already set on it survive, and
        // the shared material stays untouched.
        r->GetPropertyBlock(block);
        block.SetTexture("_MainTex", DestroyedTexture);
        // Drawn without textures here: the burnt look is also a dark tint.
        block.SetColor("_Color", Color(0.18f, 0.16f, 0.15f, 1));
        r->SetPropertyBlock(block);
    }
    if (SceneObject* fire = OnDestroyObject.Get()) fire->SetActive(true);
    co_await Wait::NextFrame();

    const Vector3 forward = transform()->forward();
    if (Rigidbody* tail = Tail.Get()) {
        tail->transform()->SetParent(nullptr, true);
        tail->SetIsKinematic(false);
        tail->interpolation = RigidbodyInterpolation::Interpolate;
        tail->SetVelocity(-forward * DestroyTailVelocity);
    }
    // The body may come without a Rigidbody while it hovers; one is added for the fall.
    if (!_rigidbody) _rigidbody = gameObject()->AddComponent<Rigidbody>();
    if (Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        body->interpolation = RigidbodyInterpolation::Interpolate;
        const float a = DestroyAngularMaxVelocity, h = DestroyHorizontalMaxVelocity;
        // The cap is raised before the spin is set, because physics would otherwise cut the spin
        // down to the old maximum.
        body->SetMaxAngularVelocity(std::max(body->maxAngularVelocity(), DestroyRotorInertia));
        body->SetAngularVelocity({Random::Range(-a, a), -DestroyRotorInertia, Random::Range(-a, a)});
        // The push is along the world's horizontal axes only; gravity does the rest.
        body->SetVelocity(Vector3::forward() * Random::Range(-h, h) + Vector3::left() * Random::Range(-h, h));
    }
    co_await Wait::Seconds(BurningTime);
    EndBurningEvent.Invoke();
    // Set after the event, so its listeners still see the objective as incomplete.
    _isComplete = true;
}
