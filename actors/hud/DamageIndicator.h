#pragma once
// Floating "-N" labels over an enemy, one per hit that did damage. A label is hidden when its time is up
// and shown again for a later hit, so a fight builds no new labels once each enemy has its few.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class SimpleBot;

class DamageIndicator : public SceneComponent {
public:
    Ref<SimpleBot> Target;
    ObjectTemplate Label;  // carries a world-space Text
    float DestroyDelay = 1;

    void Start() override;
    void Update() override;

    // The text shown for a hit of this value; empty when nothing is shown. An instant kill's huge value
    // shows as the health the hit could take (maxHealth), not as a 39-digit number.
    static std::string LabelText(float value, float maxHealth);
    SceneObject* LastLabel() const { return _last.Get(); }

private:
    void OnHit(float value);
    struct Shown {
        Ref<SceneObject> label;
        double hideAt;
    };
    std::vector<Shown> _labels;
    bool _anyShown = false;
    Ref<SceneObject> _last;
};
