/*
 * Declares a crosshair whose size follows the fire of the held weapon, with separate tuning for
 * the quick pulse and the lasting spread.
 */
#pragma once
// The default crosshair: widens with sustained fire and pulses on each shot.
#include "actors/hud/CrosshairView.h"
#include "platform/core/Events.h"
#include "platform/ui/Ui.h"

class WeaponDataSO;

class DefaultCrosshairView : public CrosshairView {
public:
    Ref<Image> View;
    float MinScale = 1;
    float MaxScale = 3;
    // Spread is kept within 0 to 1 when a shot adds to it, so ten quick shots at 0.1 reach about
    // MaxScale.
    float ScalePerPulse = 0.1f;
    float ScaleDownSpeed = 1;
    float PulseScale = 0.3f;
    float PulseDownSpeed = 3;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void SetWeapon(Weapon* weapon) override;
    void Pulse();

    float SizeFactor() const;
    WeaponDataSO* WeaponData() const { return _weaponData.Get(); }

private:
    void Unsubscribe();

    float _pulseValue = 0, _scaleValue = 0;
    Ref<Weapon> _weapon;
    Ref<WeaponDataSO> _weaponData;
    // Size at Awake; each frame scales from this, so the factors do not compound.
    Vector3 _originalSize;
    ListenerToken _shootToken = 0;
};
