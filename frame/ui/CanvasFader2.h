/*
 * Declares a timed fade of a canvas group's alpha. Each direction has a plain and a Continue entry
 * point, and a private routine takes the target alpha while its handle stays in the component.
 */
#pragma once
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"

// Fades a canvas group by time: Fade goes to 0, UnFade to 1.
class CanvasFader2 : public SceneComponent {
public:
    Ref<::CanvasGroup> CanvasGroup;
    float FadeTime = 0.25f;
    bool SwitchInteractive = false;
    SceneEvent<> FadeEnd;
    SceneEvent<> UnFadeEnd;

    void Fade(bool activeObjectControll);
    void UnFade(bool activeObjectControll);
    void FadeContinue(bool activeObjectControll);
    void UnFadeContinue(bool activeObjectControll);
    void SetAlpha(float value);
    void UpdateInteractive();

private:
    void Begin(float target, bool activeObjectControll);
    Routine FadeIE(float target, bool activeObjectControll);
    RoutineHandle _fadeRoutine;
};
