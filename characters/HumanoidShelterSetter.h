#pragma once
// Puts a character into a given shelter without walking there (a gunner at its post, a scripted start).
#include "platform/core/Scene.h"

class Humanoid;
class Shelter;

class HumanoidShelterSetter : public SceneComponent {
public:
    Ref<Humanoid> Target;
    Ref<::Shelter> Shelter;
    bool Auto = false;
    bool DisableMotion = false;
    bool ApplyPosition = false;
    bool ApplyRotation = false;
    bool ForceShelterApply = false;

    void Start() override {
        if (Auto) Set();
    }
    void Set();
};
