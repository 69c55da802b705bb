/*
 * Scales the crosshair image from two values that each shot raises and Update lets decay: a short
 * pulse and a slower spread that builds up under sustained fire. SetWeapon ties Pulse to the shots
 * of the held weapon and drops the previous subscription first, so one weapon at a time drives the
 * crosshair.
 */
#include "actors/hud/DefaultCrosshairView.h"

#include "combat/weapons/Weapon.h"
#include "combat/weapons/WeaponDataSO.h"
#include "frame/items/ItemsDatabase.h"
#include "platform/core/Time.h"

void DefaultCrosshairView::Awake() {
    if (Image* view = View.Get()) {
        Vector2 size = view->rectTransform()->sizeDelta();
        _originalSize = {size.x, size.y, 0};
    }
}

float DefaultCrosshairView::SizeFactor() const {
    // With the header's defaults, a first shot from rest gives 1 * 0.3 + 1 + 2 * 0.1 = 1.5 times
    // the original size.
    return _pulseValue * PulseScale + MinScale + (MaxScale - MinScale) * Mathf::Clamp01(_scaleValue);
}

void DefaultCrosshairView::Update() {
    if (Image* view = View.Get()) {
        const float f = SizeFactor();
        view->rectTransform()->SetSizeDelta({_originalSize.x * f, _originalSize.y * f});
    }
    // Decay comes after the size is set, so a shot's full peak is drawn before it shrinks.
    const float dt = Time::deltaTime();
    if (_pulseValue > 0) _pulseValue -= dt * PulseDownSpeed;
    if (_scaleValue > 0) _scaleValue -= dt * ScaleDownSpeed;
}

void DefaultCrosshairView::Pulse() {
    _pulseValue = 1;
    _scaleValue = Mathf::Clamp01(_scaleValue + ScalePerPulse);
}

void DefaultCrosshairView::Unsubscribe() {
    if (Weapon* old = _weapon.Get()) old->ShootEvent.RemoveListener(_shootToken);
    _shootToken = 0;
}

void DefaultCrosshairView::SetWeapon(Weapon* weapon) {
    Unsubscribe();
    _weapon = weapon;
    _weaponData.Reset();
    if (!weapon) return;
    _shootToken = weapon->ShootEvent.AddListener(this, [this] { Pulse(); });
    WeaponDataSO* data = nullptr;
    // A weapon on a stand, or a key the database lacks, leaves the data empty; the pulses work
    // without it.
    if (!weapon->WeaponOnStand && ItemsDatabase::GetFromKey(weapon->Key, data)) _weaponData = data;
}

void DefaultCrosshairView::OnDestroy() { Unsubscribe(); }
