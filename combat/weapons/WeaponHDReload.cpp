/*
 * Makes a weapon's magazine follow a hand and puts it back on release. Awake stores the resting
 * pose, LateUpdate moves the magazine while _hand is set, and Deattach restores the stored pose.
 */
#include "combat/weapons/WeaponHDReload.h"

void WeaponHDReload::Awake() {
    Transform* magazine = Magazine.Get();
    if (!magazine) return;
    OriginalPosition = magazine->localPosition();
    OriginalRotation = magazine->localRotation();
    auto* origin = SceneObject::Create("MagazineOrigin", transform());
    origin->transform()->SetLocalPosition(OriginalPosition);
    origin->transform()->SetLocalRotation(OriginalRotation);
    MagazineOrigin = origin->transform();
}

void WeaponHDReload::Deattach() {
    // Without a hand LateUpdate leaves the magazine alone, so the restored pose stays.
    _hand.Reset();
    if (Transform* magazine = Magazine.Get()) {
        magazine->SetLocalPosition(OriginalPosition);
        magazine->SetLocalRotation(OriginalRotation);
    }
}

void WeaponHDReload::LateUpdate() {
    Transform* magazine = Magazine.Get();
    Transform* hand = _hand.Get();
    if (!magazine || !hand) return;
    // The offset is given in the magazine's own space, so it turns with the magazine.
    magazine->SetPosition(hand->position() + magazine->TransformVector(OffsetPosition));
    magazine->SetRotation(hand->rotation() * Quaternion::Euler(OffsetRotation));
}
