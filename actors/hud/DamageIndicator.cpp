#include "actors/hud/DamageIndicator.h"

#include <cmath>

#include "actors/enemies/SimpleBot.h"
#include "platform/ui/Ui.h"

std::string DamageIndicator::LabelText(float value, float maxHealth) {
    if (!(value > 0)) return {};
    if (!std::isfinite(value) || (maxHealth > 0 && value > maxHealth)) value = maxHealth > 0 ? maxHealth : 0;
    // Nearest whole number, halves away from zero.
    return "-" + std::to_string(static_cast<long long>(std::floor(value + 0.5f)));
}

void DamageIndicator::Start() {
    if (SimpleBot* bot = Target.Get()) bot->DamageEvent.AddListener(this, [this](DamageData d) { OnHit(d.Value); });
}

void DamageIndicator::OnHit(float value) {
    SimpleBot* bot = Target.Get();
    std::string text = LabelText(value, bot ? bot->MaxHealth() : 0);
    if (text.empty() || !Label.IsValid()) return;
    SceneObject* label = Instantiate(Label, transform());
    if (!label) return;
    if (auto* t = label->GetComponentInChildren<Text>(true)) t->SetText(text);
    label->SetActive(true);
    Destroy(label, DestroyDelay);
    _last = label;
}
