/*
 * Translates between weapons and animator layers and turns the animator's current state into a
 * LayerState. Awake hashes the state names once, and LateUpdate compares those hashes with the
 * state playing on CurrentLayer. A weapon's layer is the common offset plus the offset of its
 * type's entry in Config. Enabling or disabling a layer means fading it to its "Idle" or "None"
 * state.
 */
#include "characters/WeaponLayersHandler.h"

#include "characters/WeaponLayersConfigSO.h"
#include "combat/weapons/Weapon.h"

namespace {
constexpr float LayerFade = 0.25f;
}

void WeaponLayersHandler::Awake() {
    if (!GetAnimator) GetAnimator = GetComponent<Animator>();
    // Supplies the header's default state names when no Config is assigned, so the hashes are
    // filled either way.
    WeaponLayersConfigSO defaults;
    const WeaponLayersConfigSO& c = Config ? *Config : defaults;
    _idle = Animator::StringToHash(c.IdleState);
    _aimed = Animator::StringToHash(c.AimedState);
    _shoot = Animator::StringToHash(c.ShootState);
    _reload = Animator::StringToHash(c.ReloadState);
    _change[0] = Animator::StringToHash(c.ChangeWeaponState1);
    _change[1] = Animator::StringToHash(c.ChangeWeaponState2);
    _change[2] = Animator::StringToHash(c.ChangeWeaponState3);
    _change[3] = Animator::StringToHash(c.ChangeWeaponState4);
}

int WeaponLayersHandler::LayersOffset() const { return Config ? Config->WeaponLayersOffset : 3; }

void WeaponLayersHandler::LateUpdate() { UpdateState(); }

void WeaponLayersHandler::UpdateState() {
    // Layers below the offset are not weapon layers. The initial CurrentLayer of -1 also ends here
    // and reads as Idle.
    if (CurrentLayer < LayersOffset()) {
        State = LayerState::Idle;
        return;
    }
    Animator* a = GetAnimator.Get();
    // Without an animator or such a layer the last State is kept.
    if (!a || CurrentLayer >= a->layerCount()) return;
    // Only transitions from Any State count as Transition; during others the state being left is
    // still reported.
    if (a->IsInTransition(CurrentLayer) && a->GetAnimatorTransitionInfo(CurrentLayer).anyState) {
        State = LayerState::Transition;
        return;
    }
    // The short hash covers the state's name without its layer path, so the configured names must
    // be plain, such as "Aim". A state that matches none of them leaves State unchanged.
    int h = a->GetCurrentAnimatorStateInfo(CurrentLayer).shortNameHash;
    if (h == _idle) State = LayerState::Idle;
    else if (h == _aimed) State = LayerState::Aimed;
    else if (h == _shoot) State = LayerState::Shoot;
    else if (h == _reload) State = LayerState::Reload;
    else if (h == _change[0] || h == _change[1] || h == _change[2] || h == _change[3]) State = LayerState::ChangeWeapon;
}

WeaponLayersHandler::LayerData WeaponLayersHandler::GetLayerForWeapon(const Weapon* weapon) const {
    // The empty result has offset 0, so the overloads taking a weapon then act on the first weapon
    // layer.
    if (!weapon || !Config) return {};
    size_t i = static_cast<size_t>(weapon->Type);
    return i < Config->WeaponLayers.size() ? Config->WeaponLayers[i] : LayerData{};
}

// Returns 0 for no weapon or a type not listed here. With a common offset of 3 and an entry offset
// of 1 the result is 4.
int WeaponLayersHandler::GetLayerIndexForWeapon(const Weapon* weapon) const {
    if (!weapon) return 0;
    switch (weapon->Type) {
        case Weapon::WeaponType::Empty:
        case Weapon::WeaponType::Rifle:
        case Weapon::WeaponType::Throwing: {
            // Read in place: called every frame, and the layer's data carries its name.
            const size_t i = static_cast<size_t>(weapon->Type);
            const int offset = Config && i < Config->WeaponLayers.size() ? Config->WeaponLayers[i].Offset : 0;
            return LayersOffset() + offset;
        }
        default: return 0;
    }
}

void WeaponLayersHandler::EnableLayer(int layerIndex) {
    if (GetAnimator) GetAnimator->CrossFadeInFixedTime("Idle", LayerFade, layerIndex);
}
void WeaponLayersHandler::EnableLayer() { EnableLayer(CurrentLayer); }
void WeaponLayersHandler::EnableLayer(const Weapon* weapon) {
    EnableLayer(LayersOffset() + GetLayerForWeapon(weapon).Offset);
}

void WeaponLayersHandler::DisableLayer(int layerIndex) {
    if (GetAnimator) GetAnimator->CrossFadeInFixedTime("None", LayerFade, layerIndex);
}
void WeaponLayersHandler::DisableLayer() { DisableLayer(CurrentLayer); }
void WeaponLayersHandler::DisableLayer(const Weapon* weapon) {
    DisableLayer(LayersOffset() + GetLayerForWeapon(weapon).Offset);
}
