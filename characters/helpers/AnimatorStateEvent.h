#pragma once
// Raises scene events when an animator enters and leaves one of its states. Our animator has no behaviours
// on states, so this sits on the animator's object and watches the named state after each animation step.
// A state counts as entered from the moment a transition into it starts, and as left when the transition
// out of it ends.
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class AnimatorStateEvent : public SceneComponent {
public:
    std::string Key = "Event";
    SceneEvent<std::string> EnterEvent;
    SceneEvent<std::string> ExitEvent;
    // Which state: a full path or a short name, on this layer. No animator set: the one on this object.
    Ref<Animator> GetAnimator;
    int Layer = 0;
    std::string State;

    void Awake() override;
    void LateUpdate() override;
    bool IsInState() const { return _inState; }

private:
    bool Matches() const;
    bool _inState = false;
    int _hash = 0;
};
