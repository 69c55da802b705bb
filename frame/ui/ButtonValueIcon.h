#pragma once
// A button caption made of an icon and a value (prices in the buy dialog).
#include "platform/ui/Ui.h"

class ButtonValueIcon : public SceneComponent {
public:
    Ref<Image> IconView;
    Ref<Text> TextView;
    void SetIcon(Sprite* sprite) {
        if (IconView) IconView->sprite = sprite;
    }
    void SetText(const std::string& text) {
        if (TextView) TextView->SetText(text);
    }
};
