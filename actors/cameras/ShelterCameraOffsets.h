#pragma once
// The five offset pairs of a cover spot; the pair matching the shelter's pose and side goes to the
// player's camera target when the player enters the shelter.
#include "characters/Shelter.h"
#include "platform/core/Object.h"

class CameraOffsetContainer;

class ShelterCameraOffsets : public SceneComponent {
public:
    // Its own or a parent's shelter when unset.
    Ref<Shelter> Owner;
    bool ApplyLocalRotation = false;
    Ref<CameraOffsetContainer> StayLeft;
    Ref<CameraOffsetContainer> StayRight;
    Ref<CameraOffsetContainer> SitLeft;
    Ref<CameraOffsetContainer> SitRight;
    Ref<CameraOffsetContainer> Stay;

    void Awake() override;

    CameraOffsetContainer* GetOffsetContainer() const;
    void ApplyToPlayer();

private:
    void OnEnter(SceneObject* character);
};
