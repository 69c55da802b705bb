#pragma once
// Floating "-N" labels over an enemy, one per hit that did damage.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class SimpleBot;

class DamageIndicator : public SceneComponent {
public:
    Ref<SimpleBot> Target;
    ObjectTemplate Label;  // carries a world-space Text
    float DestroyDelay = 1;

    void Start() override;

    // The text shown for a hit of this value; empty when nothing is shown. An instant kill's huge value
    // shows as the health the hit could take (maxHealth), not as a 39-digit number.
    static std::string LabelText(float value, float maxHealth);
    SceneObject* LastLabel() const { return _last.Get(); }

private:
    void OnHit(float value);
    Ref<SceneObject> _last;
};
