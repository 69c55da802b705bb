#pragma once
// Full-screen feedback for the player's state: a pulsing overlay while health is low or a hit has just
// landed, and a white flash on every heal.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class PlayerHealth;

class ScreenDamageEffect : public SceneComponent {
public:
    Ref<Image> PulseView;
    Curve PulseCurve;
    float PulseMaxPower = 0.1f;
    float EnableIfHealthFactor = 0.25f;
    float PowerMinAmplifier = 2;
    Ref<Image> HealView;
    float HealShowTime = 1;
    float HealStayDelay = 1;
    float HealFadeTime = 2;
    Color WhiteTransparentColor{1, 1, 1, 0};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    PlayerHealth* Health() const { return _health.Get(); }
    float HealEffectValue() const { return _healEffectValue; }

private:
    Routine HealEffectIE();
    void OnHeal();
    void ShowHeal(float value);

    Ref<PlayerHealth> _health;
    ListenerToken _healToken = 0;
    RoutineHandle _healCor;
    float _pulseValue = 0;
    float _power = 1;
    float _powerMin = 0;
    float _healEffectValue = 0;
};
