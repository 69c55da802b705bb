#pragma once
// Plays a click on the shared interface source when the button on its object is clicked.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class Button;

class ButtonClickSound : public SceneComponent {
public:
    AssetRef<AudioClip> CustomClick;  // the default click when unset
    bool Disabled = false;
    void Awake() override;
    void Start() override;

private:
    void OnClick();
    Ref<Button> _button;
};
