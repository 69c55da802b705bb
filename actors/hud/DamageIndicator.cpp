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
    // The first label is built now, switched off, so that the soldier's first hit in the fight builds nothing.
    if (Label.IsValid() && _labels.empty())
        if (SceneObject* made = Instantiate(Label, transform())) {
            made->SetActive(false);
            _labels.reserve(4);
            _labels.push_back(Shown{Ref<SceneObject>(made), 0});
        }
}

void DamageIndicator::OnHit(float value) {
    SimpleBot* bot = Target.Get();
    std::string text = LabelText(value, bot ? bot->MaxHealth() : 0);
    if (text.empty() || !Label.IsValid()) return;
    Shown* slot = nullptr;
    for (Shown& s : _labels)
        if (SceneObject* o = s.label.Get(); o && !o->activeSelf()) {
            slot = &s;
            break;
        }
    if (!slot) {
        SceneObject* made = Instantiate(Label, transform());
        if (!made) return;
        slot = &_labels.emplace_back(Shown{Ref<SceneObject>(made), 0});
    }
    _anyShown = true;
    SceneObject* label = slot->label.Get();
    if (auto* t = label->GetComponentInChildren<Text>(true)) t->SetText(text);
    label->SetActive(true);
    slot->hideAt = Time::timeAsDouble() + DestroyDelay;
    _last = label;
}

void DamageIndicator::Update() {
    if (!_anyShown) return;
    const double now = Time::timeAsDouble();
    _anyShown = false;
    for (Shown& s : _labels) {
        SceneObject* o = s.label.Get();
        if (!o || !o->activeSelf()) continue;
        if (s.hideAt <= now) o->SetActive(false);
        else _anyShown = true;
    }
}
