#pragma once
// The confirmation tick: the frame widens and fades in, the tick fills, it stays a moment, then EndEvent.
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

class SuccessfulActionView : public SceneComponent {
public:
    Ref<Image> MarkView;
    Ref<RectTransform> Frame;
    bool ShowOnEnable = true;
    float ShowTime = 0.25f;
    float MarkTime = 0.5f;
    float StayDelay = 2;
    SceneEvent<> EndEvent;
    // Where the notification clip is played (the game's System audio source).
    std::function<void()> PlayNotification;

    void Show();
    // Also when disabled: stops the animation without EndEvent.
    void Hide();
    void ForceReset();
    void Awake() override;
    void OnEnable() override;

private:
    Routine ShowIE();
    Ref<CanvasGroup> _canvasGroup;
    bool _hiding = false;
};
