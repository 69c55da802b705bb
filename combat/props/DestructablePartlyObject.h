#pragma once
// A prop that shows a different model per health band.
#include <vector>

#include "combat/props/DestructableObject.h"

class DestructablePartlyObject : public DestructableObject {
public:
    struct PartData {
        Ref<SceneObject> Root;
        float Health = 0;  // shown from this health up
    };
    std::vector<PartData> Parts;

    void Awake() override;
    void OnDamage(DamageData damage) override {
        DestructableObject::OnDamage(damage);
        ChooseActivePart();
    }

private:
    void ChooseActivePart();
};
