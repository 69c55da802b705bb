#pragma once
// Shows the player's selection on an enemy: an optional marker object and a fresnel highlight on its body.
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

class ForPlayerShootTarget;

class PlayerShootTargetVisualizer : public SceneComponent {
public:
    Ref<ForPlayerShootTarget> Target;
    Ref<SceneObject> Visualizer;
    std::vector<Ref<Renderer>> BodyVisualizer;

    void Start() override;
    void OnDestroy() override;
    void Apply(bool selected);

private:
    MaterialPropertyBlock _block;
    ListenerToken _token = 0;
};
