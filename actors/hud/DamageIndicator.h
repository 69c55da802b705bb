#pragma once
// The floating "-N" label over an enemy. Hits that land while it shows add up on it, as a hit counter: the
// label shows their total and stays its time from the last of them. One label per enemy, built at start, so
// a fight builds nothing per hit.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

class SimpleBot;
class Text;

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
    SceneObject* LabelObject() const { return _label.Get(); }

private:
    void OnHit(float value);
    bool Build();
    Ref<SceneObject> _label;
    Ref<Text> _text;
    double _hideAt = 0;
    float _total = 0;  // the damage of the hits shown together
    bool _shown = false;
};
