/*
 * Drives two independent overlays from the player's health. Update recomputes the pulse overlay
 * each frame from critical damage and the health ratio, with no state carried between frames. The
 * heal overlay is event-driven: each heal starts a routine that fades it in, holds it and fades it
 * out. Disabling the component resets both, and without a bound health neither is driven.
 */
#include "actors/hud/ScreenDamageEffect.h"

#include <algorithm>
#include <cmath>

#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "levels/GameCanvas.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

void ScreenDamageEffect::Awake() {
    if (Image* pulse = PulseView.Get()) pulse->color = WhiteTransparentColor;
    if (Image* heal = HealView.Get()) heal->color = WhiteTransparentColor;
}

void ScreenDamageEffect::Start() {
    GameCanvas* canvas = GetComponentInParent<GameCanvas>(true);
    Humanoid* player = canvas ? canvas->Player.Get() : nullptr;
    _health = player ? dynamic_cast<PlayerHealth*>(player->Health()) : nullptr;
    if (!_health) {
        Log::Warning("ScreenDamageEffect: no player health under the game canvas; no screen feedback", gameObject());
        return;
    }
    _healToken = _health->HealEvent.AddListener(this, [this] { OnHeal(); });
}

void ScreenDamageEffect::OnDestroy() {
    if (_health && _healToken) _health->HealEvent.RemoveListener(_healToken);
    _healToken = 0;
}

void ScreenDamageEffect::OnDisable() {
    // Routines stop with the component; the overlays must not stay lit meanwhile.
    _healCor = {};
    _healEffectValue = 0;
    if (Image* pulse = PulseView.Get()) pulse->color = WhiteTransparentColor;
    if (Image* heal = HealView.Get()) heal->color = WhiteTransparentColor;
}

void ScreenDamageEffect::Update() {
    PlayerHealth* health = _health.Get();
    if (!health) return;
    const float max = health->MaxHealth();
    const float r = max > 0 ? health->Health() / max : 0.0f;
    _power = Mathf::Clamp01(health->CriticalDamage);
    if (r < EnableIfHealthFactor) {
        // The floor rises as health falls: with an amplifier of 2, a ratio of 0.2 gives 1.6,
        // clamped to 1.
        _powerMin = Mathf::Clamp01((1 - r) * PowerMinAmplifier);
        const float t = Time::time();
        // The fractional part of the time is the phase, so the curve repeats once per second.
        const float phase = Mathf::Clamp01(t - std::floor(t));
        _pulseValue = (PulseCurve.length() > 0 ? PulseCurve.Evaluate(phase) : 0.0f) * PulseMaxPower;
    } else {
        _powerMin = 0;
        _pulseValue = 0;
    }
    // Subtracting the pulse's maximum leaves headroom for it to show. At low health with a floor
    // of 1 and a maximum of 0.1, a curve running from 0 to 1 moves this between 0.9 and 1. Outside
    // low health, critical damage of 0.1 or less shows nothing.
    const float a = Mathf::Clamp01(_pulseValue + std::max(_power, _powerMin) - PulseMaxPower);
    // Squaring softens weak values: 0.4 becomes an opacity of 0.16.
    if (Image* pulse = PulseView.Get()) pulse->color = Color(1, 1, 1, a * a);
}

void ScreenDamageEffect::OnHeal() {
    if (!isActiveAndEnabled()) return;
    // A heal during the effect restarts it from zero, so two routines never write the same
    // overlay.
    if (_healCor.IsRunning()) StopRoutine(_healCor);
    _healCor = StartRoutine(HealEffectIE());
}

void ScreenDamageEffect::ShowHeal(float value) {
    if (Image* heal = HealView.Get())
        heal->color = Color::Lerp(WhiteTransparentColor, Color::white(), Mathf::Clamp01(value));
}

Routine ScreenDamageEffect::HealEffectIE() {
    _healEffectValue = 0;
    while (_healEffectValue < 1) {
        // The step is the frame's share of the show time, and a time of zero or less completes the
        // fade in one step.
        _healEffectValue = HealShowTime > 0 ? Mathf::MoveTowards(_healEffectValue, 1, Time::deltaTime() / HealShowTime) : 1;
        ShowHeal(_healEffectValue);
        co_await Wait::NextFrame();
    }
    co_await Wait::Seconds(HealStayDelay);
    while (_healEffectValue > 0) {
        _healEffectValue = HealFadeTime > 0 ? Mathf::MoveTowards(_healEffectValue, 0, Time::deltaTime() / HealFadeTime) : 0;
        ShowHeal(_healEffectValue);
        co_await Wait::NextFrame();
    }
}
