#pragma once
// Bakes every combine group of the loaded scenes, inactive ones included.
#include "frame/utils/RuntimeBakedGroup.h"

class RuntimeMeshBaker : public SceneComponent {
public:
    bool AutoBakeOnAwake = false;

    void Awake() override {
        if (AutoBakeOnAwake) Bake();
    }
    void Bake() {
        for (RuntimeBakedGroup* g : FindObjectsOfType<RuntimeBakedGroup>(true)) g->Bake();
    }
};
