/*
 * Picks one of five offset containers for a shelter and hands it to the player's camera. Awake
 * subscribes to the shelter's enter event and turns the containers by its yaw; each later entry by
 * the player chooses by the shelter's type and side at that moment.
 */
#include "actors/cameras/ShelterCameraOffsets.h"

#include "actors/cameras/CameraOffsetContainer.h"
#include "characters/Humanoid.h"

void ShelterCameraOffsets::Awake() {
    if (!Owner) Owner = GetComponentInParent<Shelter>(true);
    Shelter* shelter = Owner.Get();
    if (!shelter) return;
    shelter->EnterEvent.AddListener(this, [this](SceneObject* character) { OnEnter(character); });

    float angle = shelter->transform()->eulerAngles().y;
    // Read before the rotation is reset below, which would change the local yaw. Shelter yaw 90
    // and local yaw 30 give 120.
    if (ApplyLocalRotation) angle += transform()->localEulerAngles().y;
    // The offsets are authored in the shelter's frame; turn them once so they read as world axes.
    transform()->SetRotation(Quaternion::identity());
    for (const Ref<CameraOffsetContainer>& c : {StayLeft, StayRight, SitLeft, SitRight, Stay})
        if (CameraOffsetContainer* container = c.Get()) container->TurnOffsets(angle);
}

CameraOffsetContainer* ShelterCameraOffsets::GetOffsetContainer() const {
    Shelter* shelter = Owner.Get();
    if (!shelter) return Stay.Get();
    using T = Shelter::ShelterType;
    using D = Shelter::DirectionType;
    const D side = shelter->Direction;
    switch (shelter->Type) {
        // A side other than left or right uses the Stay container, for sitting too.
        case T::Stay: return side == D::Left ? StayLeft.Get() : side == D::Right ? StayRight.Get() : Stay.Get();
        case T::Sit: return side == D::Left ? SitLeft.Get() : side == D::Right ? SitRight.Get() : Stay.Get();
        default: return Stay.Get();
    }
}

void ShelterCameraOffsets::ApplyToPlayer() {
    if (CameraOffsetContainer* container = GetOffsetContainer()) container->SetToPlayer();
}

void ShelterCameraOffsets::OnEnter(SceneObject* character) {
    Humanoid* humanoid = character ? character->GetComponent<Humanoid>() : nullptr;
    if (humanoid && humanoid->ID == "Player") ApplyToPlayer();
}
