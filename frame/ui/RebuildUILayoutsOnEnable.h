#pragma once
// Rebuilds the layout of its rect one frame after each enable, once its content has settled.
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class RebuildUILayoutsOnEnable : public SceneComponent {
public:
    void Awake() override { _rect = RectTransform::Ensure(gameObject()); }
    void OnEnable() override { StartRoutine(RebuildIE()); }

private:
    Routine RebuildIE();
    Ref<RectTransform> _rect;
};
