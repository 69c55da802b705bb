#pragma once
// Keeps a world-space effect on a moving anchor without being its child; goes when the anchor goes.
#include "platform/core/Object.h"

class WorldspaceParticleFixer : public SceneComponent {
public:
    Ref<Transform> Anchor;

    void Start() override {
        Transform* root = transform()->root();
        if (root != transform()) transform()->SetParent(root, true);
    }
    void Update() override {
        Transform* a = Anchor.Get();
        if (!a) {
            Destroy(gameObject());
            return;
        }
        transform()->SetPositionAndRotation(a->position(), a->rotation());
    }
};
