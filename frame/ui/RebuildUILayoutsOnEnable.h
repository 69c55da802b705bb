#pragma once
// Rebuilds the layout of its rect one frame after each enable, once its content has settled.
#include "platform/Routine.h"
#include "platform/Ui.h"

class RebuildUILayoutsOnEnable : public SceneComponent {
public:
    void Awake() override { _rect = RectTransform::Ensure(gameObject()); }
    void OnEnable() override { StartRoutine(RebuildIE()); }

private:
    Routine RebuildIE();
    Ref<RectTransform> _rect;
};
