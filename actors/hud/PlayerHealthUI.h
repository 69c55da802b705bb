#pragma once
// The HUD's health and armor bars and the damage vignette of the player found through the game canvas.
#include "platform/core/Assets.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class GameCanvas;
class PlayerHealth;

class PlayerHealthUI : public SceneComponent {
public:
    Ref<Image> DamageVignette;
    Curve DamageVignetteBlend;
    Color DefaultVignetteColor = Color::clear();
    Color CriticalVignetteColor = Color::white();
    Ref<SceneObject> HealthView;
    Ref<Image> HealthBar;
    Ref<Text> HealthValueView;
    Ref<SceneObject> ArmorView;
    Ref<Image> ArmorBar;
    Ref<Text> ArmorValueView;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    PlayerHealth* Health() const { return _health.Get(); }

private:
    void RefreshArmorView();

    Ref<GameCanvas> _canvas;
    Ref<PlayerHealth> _health;
    ListenerToken _recalculateToken = 0;
};
