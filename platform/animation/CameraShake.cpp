/*
 * Shakes a transform by adding up the offsets of the running shakes and laying the sum over the
 * rest pose. LateUpdate captures the rest pose, advances each shake and writes the shaken pose;
 * OnInput of the next frame takes it off again through the restorer's list of enabled shakers.
 * Each shake carries its own fade level and noise position, and callers get a shared handle with
 * which to fade it while it runs. Finished shakes move to a spare list that later ones are drawn
 * from.
 */
#include "platform/animation/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
// Takes the shake off every shaken transform at the start of the frame, so the frame's own movers
// (absolute or relative) work on the rest pose and the offset never leaks into it.
class ShakeRestorer : public EngineSystem {
public:
    static ShakeRestorer& Get() {
        static ShakeRestorer r;
        Engine::AddSystem(&r);
        return r;
    }
    void OnInput() override {
        std::erase_if(shakers, [](const Ref<CameraShaker>& s) { return !s; });
        for (auto& s : shakers) s->RestoreRestPose();
    }
    void OnShutdown() override { shakers.clear(); }
    std::vector<Ref<CameraShaker>> shakers;
};
}  // namespace

// ---- CameraShakeInstance

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime)
    : Magnitude(magnitude), Roughness(roughness) {
    _fadeInDuration = std::max(0.0f, fadeInTime);
    _fadeOutDuration = std::max(0.0f, fadeOutTime);
    _tick = Random::Range(-100.0f, 100.0f);
    if (_fadeInDuration > 0) {
        _fade = 0;
        _fadingIn = true;
    } else {
        // With no fade-in the shake starts at full strength and is already fading out, so a
        // fade-out time of 0 as well brings it to zero on its first update.
        _fade = 1;
        _fadingOut = true;
    }
}

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness)
    : Magnitude(magnitude), Roughness(roughness) {
    _sustain = true;
    _fade = 1;
    _tick = Random::Range(-100.0f, 100.0f);
}

CameraShakeInstance CameraShakeInstance::Bounce(float strength, float frequency, int bounces) {
    CameraShakeInstance s;
    s.Magnitude = strength;
    s.Roughness = 0;
    s._bounce = true;
    s._frequency = std::max(0.01f, frequency);
    s._duration = static_cast<float>(std::max(1, bounces)) / s._frequency;
    s._direction = Random::onUnitSphere();
    s._fade = 1;
    s._fadingOut = true;
    s.PositionInfluence = {0.1f, 0.1f, 0.1f};
    s.RotationInfluence = {2, 2, 2};
    return s;
}

Vector3 CameraShakeInstance::UpdateShake(float dt) {
    if (_bounce) {
        _elapsed += dt;
        if (_elapsed >= _duration) {
            _fade = 0;
            _fadingOut = false;
            return Vector3::zero();
        }
        _fade = 1.0f - _elapsed / _duration;
        const float swing = std::sin(2.0f * Mathf::PI * _frequency * _elapsed);
        return _direction * (Magnitude * ScaleMagnitude * swing * _fade);
    }
    if (_fadingIn) {
        _fade = _fadeInDuration > 0 ? std::min(1.0f, _fade + dt / _fadeInDuration) : 1.0f;
        if (_fade >= 1) {
            _fadingIn = false;
            _fadingOut = !_sustain;
        }
    } else if (_fadingOut) {
        _fade = _fadeOutDuration > 0 ? std::max(0.0f, _fade - dt / _fadeOutDuration) : 0.0f;
        if (_fade <= 0) _fadingOut = false;
    }
    if (_fade <= 0) return Vector3::zero();
    // Noise in [0, 1] moved to [-0.5, 0.5]; each axis reads its own line through the noise field.
    Vector3 noise{Mathf::PerlinNoise(_tick, 0.31f) - 0.5f, Mathf::PerlinNoise(0.73f, _tick) - 0.5f,
                  Mathf::PerlinNoise(_tick + 17.1f, _tick * 0.5f + 3.7f) - 0.5f};
    // The step through the noise shrinks with the fade, so a shake slows as it weakens: with dt
    // 0.02, roughness 10 and scale 1 it is 0.2 at full fade and 0.1 at half.
    _tick += dt * Roughness * ScaleRoughness * _fade;
    return noise * (Magnitude * ScaleMagnitude * _fade);
}

// Fades from the current level, not from full strength: at a fade of 0.5, a time of 2 s reaches
// zero after 1 s.
void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
    _fadeOutDuration = std::max(0.0f, fadeOutTime);
    if (_fadeOutDuration == 0) _fade = 0;
    _fadingIn = false;
    _fadingOut = _fade > 0;
    _sustain = false;
}

// Setting _sustain makes a noise shake hold at full strength once faded in, even one built to fade
// out by itself.
void CameraShakeInstance::StartFadeIn(float fadeInTime) {
    _fadeInDuration = std::max(0.0f, fadeInTime);
    if (_fadeInDuration == 0) _fade = 1;
    _fadingOut = false;
    _fadingIn = _fade < 1;
    _sustain = true;
}

// The fading flags are tested before the level, so a shake just starting its fade-in at 0 doesn't
// count as Inactive and LateUpdate won't drop it.
CameraShakeState CameraShakeInstance::CurrentState() const {
    if (_fadingIn) return CameraShakeState::FadingIn;
    if (_fadingOut) return CameraShakeState::FadingOut;
    if (_fade <= 0) return CameraShakeState::Inactive;
    return CameraShakeState::Sustained;
}

// ---- Presets

namespace CameraShakePresets {
namespace {
CameraShakeInstance With(CameraShakeInstance s, Vector3 pos, Vector3 rot) {
    s.PositionInfluence = pos;
    s.RotationInfluence = rot;
    return s;
}
}  // namespace

// Four braced values pick the fading constructor: magnitude, roughness, fade-in time, fade-out
// time. This one starts at full strength and is gone after 1.5 s.
CameraShakeInstance Explosion() { return With({5, 10, 0, 1.5f}, {0.25f, 0.25f, 0.25f}, {4, 1, 1}); }
CameraShakeInstance Explosion3D(float strength, float duration) {
    return With({strength, 8, 0, duration}, {0.05f, 0.05f, 0.05f}, {0.5f, 0.5f, 0.5f});
}
CameraShakeInstance Bump() { return With({2.5f, 4, 0.1f, 0.75f}, {0.15f, 0.15f, 0.15f}, {1, 1, 1}); }
CameraShakeInstance Bounce3D(float strength, float frequency, int bounces) {
    return CameraShakeInstance::Bounce(strength, frequency, bounces);
}
// Two braced values pick the sustained constructor, so this preset and those below run until
// StartFadeOut is called on the handle that Shake returns.
CameraShakeInstance RoughDriving() { return With({1, 1}, {0, 0, 0}, {1, 1, 1}); }
CameraShakeInstance Earthquake() { return With({0.6f, 3.5f}, {0.25f, 0.25f, 0.25f}, {1, 1, 4}); }
CameraShakeInstance HandheldCamera() { return With({1, 0.25f}, {0, 0, 0}, {1, 0.5f, 0.5f}); }
CameraShakeInstance Vibration() { return With({0.4f, 20}, {0, 0.15f, 0}, {1.25f, 0, 4}); }
}  // namespace CameraShakePresets

// ---- CameraShaker

Ref<CameraShaker> CameraShaker::Instance;

// A few shakes made up front: a level's first blasts take them instead of allocating.
void CameraShaker::Awake() {
    Instance = this;
    constexpr size_t kSpares = 4;
    _shakes.reserve(kSpentKept);
    _spent.reserve(kSpentKept + 1);
    // Made blank (the public constructors draw from the game's random sequence).
    while (_spent.size() < kSpares) _spent.push_back(std::shared_ptr<CameraShakeInstance>(new CameraShakeInstance()));
}

// A finished shake nobody else holds is filled again instead of allocating a new one (each blast shakes).
std::shared_ptr<CameraShakeInstance> CameraShaker::Shake(const CameraShakeInstance& shake) {
    // A count of 1 means only this list holds the shake. One whose handle a caller still keeps is
    // passed over, so an old handle can't end up steering a new shake.
    auto spare = std::find_if(_spent.begin(), _spent.end(), [](const auto& s) { return s.use_count() == 1; });
    if (spare != _spent.end()) {
        std::shared_ptr<CameraShakeInstance> s = std::move(*spare);
        _spent.erase(spare);
        *s = shake;
        _shakes.push_back(std::move(s));
    } else {
        _shakes.push_back(std::make_shared<CameraShakeInstance>(shake));
    }
    return _shakes.back();
}

std::shared_ptr<CameraShakeInstance> CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                                             float fadeOutTime) {
    return Shake(CameraShakeInstance(magnitude, roughness, fadeInTime, fadeOutTime));
}

std::shared_ptr<CameraShakeInstance> CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
    CameraShakeInstance s(magnitude, roughness);
    if (fadeInTime > 0) {
        // Begin from rest, not from full strength.
        s.StartFadeOut(0);
        s.StartFadeIn(fadeInTime);
    }
    return Shake(s);
}

void CameraShaker::OnEnable() {
    auto& list = ShakeRestorer::Get().shakers;
    for (auto& s : list)
        if (s.RawPointer() == this) return;
    list.push_back(Ref<CameraShaker>(this));
}

void CameraShaker::OnDisable() {
    // Once off the restorer's list, OnInput no longer reaches this shaker, so the offset has to
    // come off here.
    RestoreRestPose();
    _posOffset = _rotOffset = Vector3::zero();
    std::erase_if(ShakeRestorer::Get().shakers, [this](const Ref<CameraShaker>& s) { return s.RawPointer() == this; });
}

void CameraShaker::RestoreRestPose() {
    // Makes repeat calls harmless: when OnInput has already restored the pose, the call from
    // LateUpdate returns here.
    if (!_applied) return;
    _applied = false;
    Transform* t = transform();
    // Someone wrote the pose after the shake: theirs stands.
    if (t->localPosition() != _lastPosition || t->localRotation() != _lastRotation) return;
    t->SetLocalPosition(_restPosition);
    t->SetLocalRotation(_restRotation);
}

void CameraShaker::LateUpdate() {
    Transform* t = transform();
    RestoreRestPose();  // in case the frame began before this shaker was enabled
    _restPosition = t->localPosition();
    _restRotation = t->localRotation();
    Vector3 pos, rot;
    const float dt = Time::deltaTime();
    for (auto& s : _shakes) {
        Vector3 amount = s->UpdateShake(dt);
        pos += Vector3::Scale(amount, s->PositionInfluence);
        rot += Vector3::Scale(amount, s->RotationInfluence);
    }
    // A shake with DeleteOnInactive off stays listed at zero and can be faded in again. When the
    // spare list is full, a finished shake is simply let go.
    std::erase_if(_shakes, [this](std::shared_ptr<CameraShakeInstance>& s) {
        if (!s->DeleteOnInactive || s->CurrentState() != CameraShakeState::Inactive) return false;
        if (_spent.size() < kSpentKept) _spent.push_back(std::move(s));
        return true;
    });
    _posOffset = pos;
    _rotOffset = rot;
    // The written pose is remembered so that RestoreRestPose can tell it from one set by other
    // code.
    _lastPosition = _restPosition + pos;
    _lastRotation = rot == Vector3::zero() ? _restRotation : _restRotation * Quaternion::Euler(rot);
    t->SetLocalPosition(_lastPosition);
    t->SetLocalRotation(_lastRotation);
    _applied = true;
}
