#pragma once
// A trigger volume as scene events. With a tag it holds one occupant at a time: the first entering object
// whose root carries the tag, until that one leaves (or is destroyed inside). Without a tag every entry
// counts and no exit is reported.
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class TriggerEvent : public SceneComponent {
public:
    std::string TargetTag;
    SceneEvent<> EnterEvent, ExitEvent;
    Ref<Collider> _enteredCollider;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
};
