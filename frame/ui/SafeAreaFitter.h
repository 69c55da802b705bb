#pragma once
// Fits a panel's anchors to the screen's safe area, optionally reaching the top or bottom edge.
#include "platform/ui/Ui.h"

class SafeAreaFitter : public SceneComponent {
public:
    Ref<RectTransform> TargetRect;
    bool IgnoreUp = false;
    bool IgnoreDown = false;
    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }

    void UpdateArea();
    void Awake() override { UpdateArea(); }
    void Update() override;

private:
    Rect _safeArea{0, 0, 0, 0};
    Vector2 _anchorMin, _anchorMax{1, 1};
};

// Lets a child of a fitted panel reach past it by the safe-area margin.
class IgnoreSafeAreaOffset : public SceneComponent {
public:
    Ref<RectTransform> TargetRect;
    bool IgnoreDown = false;
    bool IgnoreUp = false;
    void Start() override;
    void Update() override;

private:
    Ref<SafeAreaFitter> _safeArea;
    Vector2 _originalMin, _originalMax;
};
