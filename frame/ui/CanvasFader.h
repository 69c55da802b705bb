/*
 * Declares a fader whose duration depends on the distance: speed 2 takes half a second from 0 to
 * 1, and a quarter from 0.5.
 */
#pragma once
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

// Fades a canvas group by speed.
class CanvasFader : public SceneComponent {
public:
    // The leading :: is needed because the member has the same name as its type.
    Ref<::CanvasGroup> CanvasGroup;
    float FadeSpeed = 0;
    bool FadeInOnAwake = false;
    bool FadeInOnEnable = false;

    void FadeIn(float delay);
    void FadeInWithActivate(float delay);
    void FadeOut(float delay);
    void FadeOutWithDeactivate(float delay);
    void SetAlpha(float value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Request(float target, float delay, bool deactivate);
    Routine FadeIE(float target, float delay, bool deactivate);
    RoutineHandle ieFade;
    bool _requested = false;
    // Set when a fade routine starts; OnDisable applies it.
    float _targetAlpha = 0;
};
