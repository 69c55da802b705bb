#pragma once
// The button a postponed timed offer leaves in the menu: its icon, the time left, and a click that opens
// the offer again.
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/ui/Ui.h"

class Sprite;

class TimeOfferOpenButton : public SceneComponent {
public:
    Ref<Image> IconView;
    Ref<Text> TimeView;
    Ref<Button> GetButton;

    void SetIcon(Sprite* sprite);
    void UpdateTime(long time);
    void SetTimeText(const std::string& text);
};
