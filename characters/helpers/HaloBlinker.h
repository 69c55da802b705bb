#pragma once
// Blinks the halo on its object while it is enabled: on for Delay, off for Delay, and so on.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Rendering.h"

class HaloBlinker : public SceneComponent {
public:
    float Delay = 1;

    void Awake() override { _halo = gameObject()->GetComponent<Halo>(); }
    void OnEnable() override {
        // A blinker switched off and on again keeps one loop, not one per enable.
        StopRoutine(_blink);
        _blink = StartRoutine(BlinkIE());
    }
    void OnDisable() override { StopRoutine(_blink); }

private:
    Routine BlinkIE() {
        for (;;) {
            if (_halo) _halo->SetEnabled(true);
            co_await Wait::Seconds(Delay);
            if (_halo) _halo->SetEnabled(false);
            co_await Wait::Seconds(Delay);
        }
    }
    Ref<Halo> _halo;
    RoutineHandle _blink;
};
