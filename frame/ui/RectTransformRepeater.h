/*
 * Copies the position at start, when SetOrigin changes the source, and whenever Apply is called.
 * Nothing runs per frame, so a later move of Origin needs another Apply.
 */
#pragma once
// Puts one element where another is.
#include "platform/ui/Ui.h"

class RectTransformRepeater : public SceneComponent {
public:
    Ref<RectTransform> Origin;
    Ref<RectTransform> Repeater;
    bool Position = true;
    void Start() override {
        if (Origin) Apply();
    }
    void Apply() {
        if (Position && Origin && Repeater) Repeater->SetPosition(Origin->position());
    }
    void SetOrigin(RectTransform* origin) {
        Origin = origin;
        Apply();
    }
};
