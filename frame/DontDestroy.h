#pragma once
// Keeps its object across scene loads.
#include "platform/core/Object.h"

class DontDestroy : public SceneComponent {
public:
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};
