#pragma once
// A one-time camera sequence at a level's start: the level camera is handed from one cinematic point to
// the next, each held for its own time, and the continuation event is raised at the end. Played once per
// install; on later runs the continuation comes at once.
#include <string>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Routine.h"

class CinematicCameraTarget;

class CinematicSequence : public SceneComponent {
public:
    std::vector<Ref<CinematicCameraTarget>> CinematicTargets;
    SceneEvent<> OnComplete;
    std::string _ppKey = "CinematicIntro1";

    void Start() override;
    bool IsPlaying() const { return _cor.IsRunning(); }

private:
    Routine SequenceIE();
    RoutineHandle _cor;
};

// One camera point of the intro; it sways gently while the camera is on it.
class CinematicCameraTarget : public SceneComponent {
public:
    float Duration = 2;
    float Damping = 1;
    Vector3 Shake;  // degrees about x, y, z
    Vector3 startRotation;

    void Awake() override { startRotation = transform()->localEulerAngles(); }
    void Update() override;
    void SetTarget();
};
