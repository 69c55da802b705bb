#pragma once
// Fades a group once each time it is enabled: in from 0, or out from 1 with Unfade.
#include "platform/ui/Ui.h"

class FadeCanvasGroupOnEnable : public SceneComponent {
public:
    Ref<CanvasGroup> Group;
    bool Unfade = false;
    float FadeTime = 1;
    void OnEnable() override;
    void Update() override;
};
