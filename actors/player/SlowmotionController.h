#pragma once
// The slow-motion service: a smooth fall to a minimum time scale, a hold in real time and a smooth rise back.
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class SlowmotionController : public SceneComponent {
public:
    float MinScale = 0.3f;
    float FallTime = 0.45f;  // real seconds
    Curve FallCurve = Curve::Linear(0, 1, 1, 0);
    float UpTime = 0.9f;  // real seconds
    Curve UpCurve = Curve::Linear(0, 0, 1, 1);

    static SlowmotionController* Instance();
    static void Call(float duration);
    static void CallAdditive(float duration);
    void CallInternal(float duration);
    void CallAdditiveInternal(float duration);
    void ResetTime();
    float rangeForScale() const { return 1 - MinScale; }
    float EndTime() const { return _endTime; }
    float SlowPower() const { return _slowPower; }
    void OnDestroy() override;

private:
    Routine SlowIE();
    static inline Ref<SlowmotionController> _instance;
    RoutineHandle _cor;
    bool _started = false;
    float _endTime = 0;
    float _slowPower = 0;
};

// Lets a scene event start a slow motion.
class SlowmotionCaller : public SceneComponent {
public:
    void Call(float duration) { SlowmotionController::Call(duration); }
};
