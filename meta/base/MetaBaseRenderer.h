#pragma once
// Shows or hides parts of the base by mirroring another object's active state (the base screen's).
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class MetaBaseRenderer : public SceneComponent {
public:
    Ref<SceneObject> ObjectActivator;
    bool Showed = true;
    std::vector<Ref<SceneObject>> HideableObjects;
    SceneEvent<bool> ShowEvent, ShowInvertEvent;

    void Awake() override { Apply(); }
    void Update() override;

private:
    void Apply();
};
