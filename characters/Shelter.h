#pragma once
// The cover spot a character takes on reaching its way point: pose, lean side, and notifications.
#include "platform/core/Events.h"
#include "platform/core/Object.h"

class WayPoint;

class Shelter : public SceneComponent {
public:
    enum class ShelterType { Stay = 0, Sit = 1, Empty = 2, Idle = 3 };
    enum class DirectionType { Left = 0, Right = 1, Up = 2 };

    ShelterType Type = ShelterType::Empty;
    DirectionType Direction = DirectionType::Left;
    // With the character's object.
    SceneEvent<SceneObject*> EnterEvent;
    SceneEvent<SceneObject*> ExitEvent;

    WayPoint* OwnerPoint() const { return _ownerPoint.Get(); }

    void Awake() override;
    virtual void OnEnter(SceneObject* character);
    virtual void OnExit(SceneObject* character);

private:
    Ref<WayPoint> _ownerPoint;
};
