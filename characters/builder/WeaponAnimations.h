#pragma once
// One animation set of the cover and rifle clips, for trying sets on a running character. An unset clip
// leaves the controller's own.
#include <memory>

#include "platform/animation/Animation.h"

struct WeaponAnimations {
    std::shared_ptr<const AnimationClip> CoverHi_CoverL, CoverHi_CoverL2AimL, CoverHi_CoverR, CoverHi_CoverR2AimR;
    std::shared_ptr<const AnimationClip> CoverLo_CoverL, CoverLo_CoverL2AimLU, CoverLo_CoverR, CoverLo_CoverR2AimRU;
    std::shared_ptr<const AnimationClip> EquipRifle, HolsterRifle, Rifle_Idle, Rifle_IdleLookOut;
};
