/*
 * Binds the HUD to the player's health once, in Start, then polls it every frame for the bars,
 * numbers and vignette. Whether the armor block is shown is decided apart from that polling:
 * RefreshArmorView runs at binding and again on each recalculation event. If no health is found,
 * Update returns early and the widgets keep their authored look.
 */
#include "actors/hud/PlayerHealthUI.h"

#include "actors/hud/HudFormat.h"
#include "actors/player/PlayerHealth.h"
#include "characters/Humanoid.h"
#include "levels/GameCanvas.h"
#include "platform/core/Log.h"

void PlayerHealthUI::Start() {
    _canvas = GetComponentInParent<GameCanvas>(true);
    Humanoid* player = _canvas && _canvas->Player ? _canvas->Player.Get() : nullptr;
    _health = player ? dynamic_cast<PlayerHealth*>(player->Health()) : nullptr;
    if (!_health) {
        Log::Warning("PlayerHealthUI: no player health under the game canvas; bars stay as they are", gameObject());
        return;
    }
    _recalculateToken = _health->RecalculateEvent.AddListener(this, [this] { RefreshArmorView(); });
    RefreshArmorView();
}

void PlayerHealthUI::OnDestroy() {
    // A zero token means Start never subscribed, so there is nothing to remove.
    if (_health && _recalculateToken) _health->RecalculateEvent.RemoveListener(_recalculateToken);
    _recalculateToken = 0;
}

void PlayerHealthUI::RefreshArmorView() {
    if (SceneObject* view = ArmorView.Get()) view->SetActive(_health && _health->HasArmor());
}

void PlayerHealthUI::Update() {
    PlayerHealth* health = _health.Get();
    if (!health) return;
    if (Image* vignette = DamageVignette.Get()) {
        // With no keys in the curve, critical damage is used directly as the blend: 0.5 gives the
        // colour midway between default and critical.
        float blend = DamageVignetteBlend.length() > 0 ? DamageVignetteBlend.Evaluate(health->CriticalDamage)
                                                      : health->CriticalDamage;
        vignette->color = Color::Lerp(DefaultVignetteColor, CriticalVignetteColor, Mathf::Clamp01(blend));
    }
    const float max = health->MaxHealth();
    // A maximum of zero empties the bar instead of dividing by zero; 30 of 120 fills a quarter.
    if (Image* bar = HealthBar.Get()) bar->SetFillAmount(max > 0 ? health->Health() / max : 0.0f);
    if (Text* value = HealthValueView.Get()) value->SetText(HudFormat::Whole(health->Health()));
    if (health->HasArmor()) {
        const float armorMax = health->ArmorValueMax;
        if (Image* bar = ArmorBar.Get()) bar->SetFillAmount(armorMax > 0 ? health->ArmorValue() / armorMax : 0.0f);
        if (Text* value = ArmorValueView.Get()) value->SetText(HudFormat::Whole(health->ArmorValue()));
    }
}
