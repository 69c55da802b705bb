/*
 * Keeps a bar and a number in step with the health component found on another object. Start
 * subscribes to its change event and draws the first state; each later change goes through
 * Refresh, which also drives the fader.
 */
#include "actors/hud/Healtbar.h"

#include <algorithm>

#include "actors/hud/HudFormat.h"
#include "combat/damage/IHealth.h"
#include "frame/ui/CanvasFader.h"
#include "platform/core/Log.h"

IHealth* Healtbar::Health() const {
    SceneObject* owner = Ihealth.Get();
    return owner ? owner->GetComponent<IHealth>() : nullptr;
}

void Healtbar::Start() {
    if (!Fader) Fader = GetComponent<CanvasFader>();
    IHealth* health = Health();
    if (!health) {
        // An empty Ihealth is accepted silently; only an object that lacks a health component is
        // reported.
        if (Ihealth) Log::Warning("Healtbar: the shown object has no health", gameObject());
        return;
    }
    _subscribedTo = Ihealth;
    _token = health->IHealthChangedEvent().AddListener(this, [this](float) { Refresh(true); });
    // The first draw passes false so that the bar fills without fading in before anything has
    // changed.
    Refresh(false);
}

void Healtbar::OnDestroy() {
    // The owner may be gone first; its event went with it.
    if (_subscribedTo && _token)
        if (IHealth* health = Health()) health->IHealthChangedEvent().RemoveListener(_token);
    _token = 0;
}

void Healtbar::Refresh(bool fromChange) {
    IHealth* health = Health();
    if (!health) return;
    CanvasFader* fader = Fader.Get();
    if (fader && fromChange) fader->FadeInWithActivate(0);
    const float max = health->MaxHealth();
    // Health 30 of 120 fills 0.25; a maximum of 0 gives an empty bar instead of a division by
    // zero.
    if (Image* bar = Bar.Get()) bar->SetFillAmount(max > 0 ? health->Health() / max : 0.0f);
    if (Text* value = ValueView.Get()) value->SetText(HudFormat::Whole(std::max(health->Health(), 0.0f)));
    // Comes after the fade-in above, so on a killing hit the fade-out is the last order given.
    if (!health->IsAlive() && fader) fader->FadeOutWithDeactivate(0);
}
