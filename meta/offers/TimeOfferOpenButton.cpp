/*
 * Shows the icon and remaining time of a postponed offer; a view reference that is not set is
 * skipped.
 */
#include "meta/offers/TimeOfferOpenButton.h"

#include <string>

void TimeOfferOpenButton::SetIcon(Sprite* sprite) {
    Image* icon = IconView.Get();
    if (!icon) return;
    // A null sprite switches the image off instead of drawing an empty one.
    icon->SetEnabled(sprite != nullptr);
    icon->sprite = sprite;
    icon->preserveAspect = true;
}

void TimeOfferOpenButton::UpdateTime(long time) { SetTimeText(std::to_string(time)); }

void TimeOfferOpenButton::SetTimeText(const std::string& text) {
    if (Text* t = TimeView.Get()) t->SetText(text);
}
