#pragma once
// Seats an enemy soldier on a car as its gunner: he rides attached to the car and fights from his spot.
#include "platform/core/Object.h"

class SimpleBot;
class Shelter;

class CarGunnerController : public SceneComponent {
public:
    Ref<SimpleBot> Gunner;
    Ref<Shelter> GunnerPosition;
    Ref<Transform> GunnerParent;

    void Awake() override;
    void Start() override;
    // Bound to the car's destruction: the gunner no longer rides with the wreck.
    void OnCarDestroy();
};
