#pragma once
// Plays a legacy animation's default clip on demand (bound in scenes).
#include "platform/animation/Animation.h"

class SimpleAnimationPlayer : public SceneComponent {
public:
    Ref<LegacyAnimation> Target;
    void Play() {
        if (LegacyAnimation* a = Target.Get()) a->Play();
    }
};
