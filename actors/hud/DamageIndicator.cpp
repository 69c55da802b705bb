#include "actors/hud/DamageIndicator.h"

#include <cmath>

#include "actors/enemies/SimpleBot.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

std::string DamageIndicator::LabelText(float value, float maxHealth) {
    if (!(value > 0)) return {};
    if (!std::isfinite(value) || (maxHealth > 0 && value > maxHealth)) value = maxHealth > 0 ? maxHealth : 0;
    // Nearest whole number, halves away from zero.
    return "-" + std::to_string(static_cast<long long>(std::floor(value + 0.5f)));
}

void DamageIndicator::Start() {
    if (SimpleBot* bot = Target.Get()) bot->DamageEvent.AddListener(this, [this](DamageData d) { OnHit(d.Value); });
    // Built now, switched off, so that the soldier's first hit in the fight builds nothing.
    Build();
}

bool DamageIndicator::Build() {
    if (_label) return true;
    if (!Label.IsValid()) return false;
    SceneObject* made = Instantiate(Label, transform());
    if (!made) return false;
    made->SetActive(false);
    _label = made;
    _text = made->GetComponentInChildren<Text>(true);
    _shown = false;
    return true;
}

void DamageIndicator::OnHit(float value) {
    if (!(value > 0) || !Build()) return;
    SimpleBot* bot = Target.Get();
    SceneObject* label = _label.Get();
    // A hit while the label still shows adds to it; a hidden label starts again from this hit.
    _total = _shown && label->activeSelf() ? _total + value : value;
    const std::string text = LabelText(_total, bot ? bot->MaxHealth() : 0);
    if (text.empty()) return;
    if (Text* t = _text.Get()) t->SetText(text);
    label->SetActive(true);
    _hideAt = Time::timeAsDouble() + DestroyDelay;
    _shown = true;
}

void DamageIndicator::Update() {
    if (!_shown || Time::timeAsDouble() < _hideAt) return;
    _shown = false;
    _total = 0;
    if (SceneObject* o = _label.Get()) o->SetActive(false);
}
