/*
 * Swaps clips by wrapping the animator's starting controller in an override controller built from
 * replacements keyed by clip name. Start captures that base and fills the table from it; Update
 * picks the next set and Apply rebuilds the override. Without an animator or controller _base
 * stays null, which turns Update and Apply into no-ops.
 */
#include "characters/builder/PlayerAnimatorSwapper.h"

#include "platform/core/Log.h"
#include "platform/ui/Input.h"

void PlayerAnimatorSwapper::Start() {
    _animator = GetComponent<Animator>();
    if (!_animator || !_animator->runtimeAnimatorController()) {
        Log::Warning("PlayerAnimatorSwapper: no animator controller to swap clips on", gameObject());
        return;
    }
    _base = _animator->runtimeAnimatorController();
    _animator->SetController(AnimatorOverrideController::Create(_base, {}));
    _overrides = AnimationClipOverrides(_base->clips.size());
    _overrides.ReadFrom(*_base);
}

void PlayerAnimatorSwapper::Update() {
    if (!Input::GetKeyDown(KeyCode::P) || weapons.empty() || !_base) return;
    // _index starts at 0, so with three sets the first press applies set 1, the next set 2, and
    // then (2 + 1) % 3 returns to 0.
    Apply((_index + 1) % static_cast<int>(weapons.size()));
}

void PlayerAnimatorSwapper::Apply(int setIndex) {
    if (!_animator || !_base || setIndex < 0 || setIndex >= static_cast<int>(weapons.size())) return;
    _index = setIndex;
    const WeaponAnimations& w = weapons[static_cast<size_t>(setIndex)];
    // Paired by name: the set lists Equip before Holster, the names below do the reverse.
    _overrides.Set("CoverHi_CoverL", w.CoverHi_CoverL);
    _overrides.Set("CoverHi_CoverL2AimL", w.CoverHi_CoverL2AimL);
    _overrides.Set("CoverHi_CoverR", w.CoverHi_CoverR);
    _overrides.Set("CoverHi_CoverR2AimR", w.CoverHi_CoverR2AimR);
    _overrides.Set("CoverLo_CoverL", w.CoverLo_CoverL);
    _overrides.Set("CoverLo_CoverL2AimLU", w.CoverLo_CoverL2AimLU);
    _overrides.Set("CoverLo_CoverR", w.CoverLo_CoverR);
    _overrides.Set("CoverLo_CoverR2AimRU", w.CoverLo_CoverR2AimRU);
    _overrides.Set("HolsterRifle", w.HolsterRifle);
    _overrides.Set("EquipRifle", w.EquipRifle);
    _overrides.Set("Rifle_Idle", w.Rifle_Idle);
    _overrides.Set("Rifle_IdleLookOut", w.Rifle_IdleLookOut);
    // Built on _base rather than on the animator's present controller, so overrides never nest.
    _animator->SetController(AnimatorOverrideController::Create(_base, _overrides.Replacements()));
}
