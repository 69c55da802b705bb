#pragma once
// A persistent object that owns the network-time worker's life: the first one starts it and survives scene
// loads; a later copy removes its own object.
#include "platform/core/Object.h"

class SceneObject;

class StaticObject : public SceneComponent {
public:
    static inline Ref<StaticObject> Instance;

    bool UsePoolForNetworkTime = false;
    // Kept for scenes that set them; nothing reads them.
    bool SingleGlobalAction = false;
    Ref<SceneObject> Console;

    void Awake() override;
    void OnDestroy() override;
};
