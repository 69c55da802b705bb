#pragma once
// A click whenever the primary pointer goes down while a button is the UI's selected object. The event system
// has already taken this frame's press, so that is the button under the pointer.
#include "platform/core/Assets.h"
#include "platform/core/Object.h"

class GlobalClickUISound : public SceneComponent {
public:
    AssetRef<AudioClip> ClickClip;
    void Update() override;
};
