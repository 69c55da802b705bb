/*
 * Shows the armor left as a fill amount, taken from the bot if it has armor data, otherwise from
 * the plain health component. The chosen source's health event triggers each redraw; with no
 * source the image and this component are switched off.
 */
#include "actors/enemies/ArmorBotView.h"

#include "actors/enemies/BotHealth.h"
#include "actors/enemies/SimpleBot.h"
#include "platform/ui/Ui.h"

void ArmorBotView::Start() {
    if (Target && Target->Armor) _bot = Target;
    else if (TargetHealth && TargetHealth->Armor) _health = TargetHealth;
    if (!_bot && !_health) {
        if (ProgressView) ProgressView->SetEnabled(false);
        SetEnabled(false);
        return;
    }
    Refresh();
    SceneEvent<float>& changed = _bot ? _bot->IHealthChangedEvent() : _health->IHealthChangedEvent();
    changed.AddListener(this, [this](float) { Refresh(); });
}

void ArmorBotView::Refresh() {
    if (!ProgressView) return;
    float value = 0, max = 0;
    if (_bot && _bot->Armor) {
        value = _bot->ArmorValue;
        max = static_cast<float>(_bot->Armor->ArmorMax);
    } else if (_health && _health->Armor) {
        value = _health->ArmorValue;
        max = static_cast<float>(_health->Armor->ArmorMax);
    }
    // 50 left of 200 fills 0.25; a zero maximum shows empty instead of dividing by zero.
    ProgressView->SetFillAmount(max > 0 ? value / max : 0);
}
