#pragma once
// An editor aid that marks the hand's bones; in play it only removes the hand model it was shown with.
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

class HandBonesView : public SceneComponent {
public:
    Ref<SkinnedMeshRenderer> HandView;
    float GizmoSize = 0.01f;
    bool AlwaysShow = false;

    void Awake() override {
        if (SkinnedMeshRenderer* view = HandView.Get()) Destroy(view->gameObject());
    }
};
