#pragma once
// Film-style letterbox bars that grow in and out.
#include "platform/ui/Ui.h"

class FilmCroppingView : public SceneComponent {
public:
    Ref<RectTransform> UpSide, DownSide;
    float ShowSize = 250;
    float ShowTime = 1;
    void Show() { Set(true); }
    void Hide() { Set(false); }
    // Jumps to the end value and draws the bars.
    void ForceUpdate();
    float showValue() const { return _showValue; }
    void OnEnable() override { ForceUpdate(); }
    void Update() override;

private:
    void Set(bool showing);
    void Draw();
    bool _isShowing = false;
    float _showValue = 0;
};
