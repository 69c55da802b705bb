/*
 * Drives an enemy soldier from cover to cover and through its fights. Play starts BrainIE, which
 * either sends the body to TargetPoint or, once the combat controller is in a shelter, runs one
 * CombatIE round after another. Each round uses the mounted weapon, the grenade or the gun, and
 * works by setting input flags that the character's own controllers act on. Those flags and the
 * grenade state outlive a routine that is cut off, so Stop and Die have to reset them. OnDamage
 * takes armour and health down and leads to Die once.
 */
#include "actors/enemies/SimpleBot.h"

#include "combat/weapons/WeaponStand.h"

#include "actors/targets/AttackTarget.h"
#include "actors/targets/AttackTargetsCollection.h"
#include "actors/targets/BotShootTargetSetter.h"
#include "actors/targets/ForBotShootTarget.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/cameras/FollowTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidAnimation.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "services/SimpleAnalyticsEvent.h"

#include "combat/damage/RagdollDeath.h"
#include "combat/weapons/Weapon_PTPGrenade.h"

namespace {
// The soldier's grenade: the first point-to-point grenade below the inventory.
Weapon* FindGrenade(Transform* inventory) {
    for (Weapon* w : inventory->gameObject()->GetComponentsInChildren<Weapon>(true))
        if (dynamic_cast<Weapon_PTPGrenade*>(w)) return w;
    return nullptr;
}

void SetGrenadeOwner(Weapon* grenade, Transform* owner) {
    if (auto* g = dynamic_cast<Weapon_PTPGrenade*>(grenade)) g->SetOwnerTransform(owner);
}

void ExplodeInHand(Weapon* grenade) {
    if (auto* g = dynamic_cast<Weapon_PTPGrenade*>(grenade)) g->ExplodeInHand();
}

// The mounted weapon under the shelter: (stand, its weapon); both empty when the shelter has none.
std::pair<SceneComponent*, Weapon*> FindStand(Shelter* shelter) {
    WeaponStand* stand = shelter ? shelter->GetComponentInChildren<WeaponStand>() : nullptr;
    if (!stand) return {nullptr, nullptr};
    return {stand, stand->Target.Get()};
}

void KillRagdoll(SceneComponent* ragdoll, const DamageData& damage) {
    if (auto* r = dynamic_cast<RagdollDeath*>(ragdoll)) r->Kill(damage);
}

// A soldier that picks its own targets aims its look-at point itself: the player-follow setter goes off.
void DisableTargetSetter(Transform* point) {
    if (auto* setter = point->gameObject()->GetComponent<BotShootTargetSetter>()) setter->SetEnabled(false);
}

// A magazine that is not full. A magazine of size 0 never counts as such: there is nothing to reload.
bool MagazineNotFull(const IWeaponReloadable* r) {
    if (!r || r->BulletMax() <= 0) return false;
    // 29 of 30 gives less than 1 in whole numbers as well as in fractions; 30 of 30 gives exactly
    // 1 and counts as full.
    return r->Bullets() / r->BulletMax() < 1;
}
}  // namespace

void SimpleBot::Awake() {
    Humanoid* hub = Controlled.Get();
    if (UseAttackTarget && hub && hub->IK && hub->IK->LookAtPoint) {
        Transform* point = hub->IK->LookAtPoint.Get();
        DisableTargetSetter(point);
        _lookAtTarget = point->gameObject()->GetComponent<FollowTarget>();
    }
    _maxHealth = _health;
    // The remaining armour is kept per soldier in ArmorValue; the Armor object supplies the
    // maximum and the absorbing rule.
    if (Armor) ArmorValue = static_cast<float>(Armor->ArmorMax);
}

void SimpleBot::Start() {
    // Weapons come before Play, so that the brain's first round already finds the gun and the
    // grenade.
    PrepareWeapons();
    if (PlayOnStart) Play();
}

void SimpleBot::PrepareWeapons() {
    Humanoid* hub = Controlled.Get();
    if (!hub) return;
    HumanoidEquipController* equip = hub->EquipController.Get();
    _firstWeapon = GetWeaponInChilds(transform());
    if (equip && _firstWeapon) equip->ForceSelectWeapon(_firstWeapon.Get());
    ::Inventory* inventory = equip ? equip->Inventory.Get() : nullptr;
    // The grenade is registered only when slot 0 exists and is empty. Otherwise _grenadeWeapon is
    // not set here, and without it ActivateGrenadeState has no effect.
    if (inventory && inventory->IsValidSlot(0) && !inventory->IsSlotContainsItem(0)) {
        if (Weapon* grenade = FindGrenade(inventory->transform())) {
            _grenadeWeapon = grenade;
            inventory->SetToSlot(0, grenade, true);
            grenade->gameObject()->SetActive(true);
            SetGrenadeOwner(grenade, hub->transform());
        }
    }
}

Weapon* SimpleBot::GetWeaponInChilds(Transform* parent) {
    if (!parent) return nullptr;
    // Looks at direct children only and takes the first weapon in child order; one nested deeper
    // is not found.
    for (Transform* child : parent->children())
        if (auto* w = child->gameObject()->GetComponent<Weapon>()) return w;
    return nullptr;
}

void SimpleBot::SetAim(bool on) {
    Humanoid* hub = Controlled.Get();
    HumanoidIK* ik = hub ? hub->IK.Get() : nullptr;
    if (!ik) return;
    // The cover controller raises the aim while leaning out; off means no aim until it is raised again.
    if (!on) {
        ik->DisableLookAt();
        ik->TargetAimValue = 0;
        if (ik->Aim) ik->Aim->weight = 0;
    }
}

void SimpleBot::Play() {
    if (!_isAlive) return;
    SetAim(true);
    // A second Play while the brain runs changes nothing, so two brains never drive the same body.
    if (_brainCor.IsRunning()) return;
    _brainCor = StartRoutine(BrainIE());
}

void SimpleBot::Stop() {
    // Routines go first: a combat round still running could set Shooting or LookOut again after
    // they are cleared below.
    StopAllRoutines();
    Humanoid* hub = Controlled.Get();
    if (!hub) return;
    if (hub->Motion) hub->Motion->ForceStop();
    if (hub->Input) hub->Input->Shooting = false;
    // The stopped grenade routine can no longer finish its own clean-up, so the action is
    // cancelled, the weapon hidden and both flags cleared here. The soldier may be started again
    // with Play, and then begins with the gun.
    if (_grenadeState) {
        if (hub->WeaponController) hub->WeaponController->CancelMainAction();
        if (hub->EquipController) hub->EquipController->ForceHideWeapon(false);
        _grenadeState = false;
        _grenadeIsCocked = false;
    }
    SetAim(false);
    if (hub->Input) hub->Input->LookOut = false;
}

void SimpleBot::ActivateGrenadeState() {
    // Just a request: the throw happens in the next CombatIE round that is not fought from a
    // mounted weapon.
    if (_grenadeWeapon) _grenadeState = true;
}

void SimpleBot::ForceKill() {
    DamageData d;
    d.Type = DamageTypes::None;
    d.Value = _health + 1;
    d.HittedObject = transform();
    // Takes the same way as a shot, so armour, the damage event and the death check in OnDamage
    // apply here too.
    OnDamage(d);
}

Routine SimpleBot::BrainIE() {
    for (;;) {
        // Read again on each turn, since the character may have been destroyed during a wait.
        Humanoid* hub = Controlled.Get();
        if (!hub) co_return;
        HumanoidMotion* motion = hub->Motion.Get();
        HumanoidCombatController* combat = hub->CombatController.Get();
        // A go-to still waiting for the rig (a swap, a reload) has no motion target yet: issuing it again
        // every frame would restart it for ever.
        if (motion && !motion->Target && TargetPoint && !hub->IsGoing()) {
            // Leaving for a new point resets the entry mark, so the next shelter is searched for a
            // mounted weapon again.
            _onShelterEntered = false;
            if (hub->Input) hub->Input->LookOut = false;
            hub->GoTo(TargetPoint.Get());
            co_await Wait::NextFrame();
        } else if (combat && combat->IsEntered) {
            if (!_onShelterEntered) {
                _onShelterEntered = true;
                co_await GetStandWeaponIE();
            }
            co_await CombatIE();
            // CombatIE can return at once, for example without a target. This wait guarantees that
            // each turn of the loop gives up the frame; without it the loop could spin without
            // end.
            co_await Wait::NextFrame();
        } else {
            co_await Wait::NextFrame();
        }
    }
}

Routine SimpleBot::GetStandWeaponIE() {
    co_await Wait::NextFrame();
    Humanoid* hub = Controlled.Get();
    if (!hub || !hub->CombatController) co_return;
    auto [stand, weapon] = FindStand(hub->CombatController->TargetShelter.Get());
    if (!stand) co_return;
    _weaponStand = stand;
    // May be empty when the stand holds no weapon; StandCombatIE then falls back to timed fire,
    // because the magazine cast gives null.
    _standWeapon = weapon;
    if (weapon && hub->EquipController) hub->EquipController->ForceSelectWeapon(weapon);
}

void SimpleBot::RefreshTarget() {
    AttackTarget* current = EnemyTarget.Get();
    // An active target with the right tag is kept even if another has come nearer, so the soldier
    // does not swing between enemies from round to round.
    if (current && current->Active() && current->Tag == EnemyTag) return;
    AttackTarget* found = nullptr;
    if (AttackTargetsCollection::TryGetNearest(transform()->position(), found, SelfTarget.Get(), EnemyTag) && found) {
        EnemyTarget = found;
        if (_lookAtTarget) _lookAtTarget->Target = found->transform();
    } else {
        EnemyTarget = nullptr;
        // The look-at point is released together with the target, or the aim would go on following
        // an enemy that was given up.
        if (_lookAtTarget) _lookAtTarget->Target = nullptr;
    }
}

bool SimpleBot::IsTargetHidden() {
    Humanoid* target = nullptr;
    if (UseAttackTarget) {
        AttackTarget* enemy = EnemyTarget.Get();
        if (!enemy || !enemy->Active()) return true;
        Transform* parent = enemy->transform()->parent();
        // Only the direct parent of the attack target is asked for the character; when it has none
        // there, the target counts as hidden.
        target = parent ? parent->gameObject()->GetComponent<Humanoid>() : nullptr;
        if (!target) return true;
    } else {
        ForBotShootTarget* player = ForBotShootTarget::Instance();
        // With no player present the answer is false, so GunCombatIE fires one steady burst
        // instead of short ones.
        if (!player) return false;
        target = player->GetComponentInParent<Humanoid>(true);
        if (!target) return true;
    }
    HumanoidCombatController* combat = target->CombatController.Get();
    LookOutController* look = combat ? combat->LookOut.Get() : nullptr;
    // Hidden means not leaning out. A character without a combat or look-out controller therefore
    // counts as hidden as well.
    return !(look && look->IsLookOut);
}

void SimpleBot::MaybeReload(int chancePercent) {
    Humanoid* hub = Controlled.Get();
    HumanoidWeaponsController* weapons = hub ? hub->WeaponController.Get() : nullptr;
    if (!weapons) return;
    Weapon* held = weapons->SelectedWeapon.Get();
    if (!MagazineNotFull(dynamic_cast<IWeaponReloadable*>(held))) return;
    // With a chance of 30, draws from 0 to 29 reload and the rest leave the magazine as it is.
    if (Random::Range(0, 100) < chancePercent) weapons->Reload();
}

Routine SimpleBot::CombatIE() {
    if (UseAttackTarget) {
        RefreshTarget();
        // Ends the round without a shot; BrainIE calls again next frame and the search is
        // repeated.
        if (!EnemyTarget || !EnemyTarget->Active()) co_return;
    }
    // The mounted weapon comes first: while _weaponStand is set, a requested grenade stays pending
    // and is not thrown.
    if (_weaponStand) co_await StandCombatIE();
    else if (_grenadeState) co_await GrenadeCombatIE();
    else co_await GunCombatIE();
}

Routine SimpleBot::StandCombatIE() {
    Humanoid* hub = Controlled.Get();
    HumanoidInput* input = hub->Input.Get();
    LookOutController* look = hub->CombatController->LookOut.Get();
    input->LookOut = true;
    // A soldier without a look-out controller would never report leaning out, so a missing one
    // counts as ready.
    auto lookedOut = [look] { return !look || look->IsLookOut; };
    co_await Wait::Until(lookedOut);
    co_await Wait::Seconds(WaitTime(BeforeShootDelay, -0.15f, 0.15f));
    input->Shooting = true;
    auto* magazine = dynamic_cast<IWeaponReloadable*>(_standWeapon.Get());
    if (ShootAllBullets && magazine) {
        Ref<Weapon> stand = _standWeapon;
        // The magazine pointer belongs to the stand's weapon, so the Ref is tested before it is
        // used; if the weapon is destroyed during the wait, the firing ends instead of reading a
        // dead object. Capturing by reference works because the locals live in the routine's frame
        // until the wait is over.
        auto hasBullets = [&stand, magazine] { return stand && magazine->Bullets() > 0; };
        co_await Wait::While(hasBullets);
        input->Shooting = false;
    } else {
        co_await Wait::Seconds(WaitTime(ShootDuration, -0.15f, 0.15f));
        input->Shooting = false;
        HumanoidWeaponsController* weapons = hub->WeaponController.Get();
        auto* rifle = weapons ? dynamic_cast<Weapon_Rifle*>(weapons->SelectedWeapon.Get()) : nullptr;
        // Only a rifle that is not marked WithoutReload gets here, and MaybeReload still asks for
        // a magazine that is not full.
        if (rifle && !rifle->WithoutReload) MaybeReload(40);
    }
    co_await Wait::Seconds(WaitTime(AfterShootDelay, -0.15f, 0.25f));
    co_await Wait::Seconds(WaitTime(ShelterDuration, -0.15f, 0.3f));
}

Routine SimpleBot::GrenadeCombatIE() {
    Humanoid* hub = Controlled.Get();
    HumanoidInput* input = hub->Input.Get();
    HumanoidEquipController* equip = hub->EquipController.Get();
    Ref<Weapon> grenade = _grenadeWeapon;
    if (!grenade || !equip) {
        _grenadeState = false;
        co_return;
    }
    grenade->gameObject()->SetActive(true);
    // A refused switch (walking, switching locked, nothing left to throw) would leave the soldier waiting
    // for a throw that never comes: give the grenade up for this activation and fight on with the gun.
    if (!equip->SelectWeapon(grenade.Get()) && equip->SelectedWeapon() != grenade.Get()) {
        Log::Warning("Grenade not selected, throw skipped", gameObject());
        _grenadeState = false;
        co_return;
    }
    Ref<HumanoidEquipController> equipRef = equip;
    auto swapDone = [&equipRef] { return !equipRef || !equipRef->SwapAction; };
    co_await Wait::Until(swapDone);
    // The swap takes several frames, in which the grenade may be destroyed or another weapon
    // chosen. Pressing the trigger then would fire the wrong weapon, so the request is dropped.
    if (!grenade || !equipRef || equipRef->SelectedWeapon() != grenade.Get()) {
        _grenadeState = false;
        co_return;
    }
    input->Shooting = true;
    // From now until the end of the throw, Die lets the grenade go off in the hand. Before this
    // point a dying soldier's grenade does not explode.
    _grenadeIsCocked = true;
    co_await Wait::Seconds(StayWithGrenadeTime);
    // Letting go of the trigger is what asks for the throw; StayWithGrenadeTime is how long the
    // grenade is held ready.
    input->Shooting = false;
    // The throw comes with the animation; a grenade that left the hand without one (a cancelled release,
    // a forced switch) ends the wait as well.
    // The wait reads the routine's own locals through one reference, which the condition keeps in place
    // (copies of the counted references would not fit it and be built on the heap at every throw).
    struct ThrowWatch {
        const Ref<Weapon>& grenade;
        IWeaponThrow* thrower;
        const Ref<HumanoidEquipController>& equip;
    } watch{grenade, dynamic_cast<IWeaponThrow*>(grenade.Get()), equipRef};
    auto thrownOrGone = [&watch] {
        if (!watch.grenade || !watch.equip) return true;
        if (watch.thrower && watch.thrower->Throwed()) return true;
        // Another weapon in the hand ends the wait only after the swap has finished, so the next
        // round does not begin in the middle of one.
        return watch.equip->SelectedWeapon() != watch.grenade.Get() && !watch.equip->SwapAction;
    };
    co_await Wait::Until(thrownOrGone);
    // The rig may clear the throw flag in the frame it hides the grenade, so a grenade still owned after the
    // release counts as thrown.
    if (grenade) SimpleAnalyticsEvent::SendEvent("EnemyThrowedGrenade");
    _grenadeState = false;
    _grenadeIsCocked = false;
}

Routine SimpleBot::GunCombatIE() {
    Humanoid* hub = Controlled.Get();
    HumanoidInput* input = hub->Input.Get();
    HumanoidEquipController* equip = hub->EquipController.Get();
    HumanoidCombatController* combat = hub->CombatController.Get();
    LookOutController* look = combat->LookOut.Get();
    // After a throw the grenade or an empty hand may still be selected. The gun is brought back
    // while the soldier is down, below a look-out value of 0.1, and the round goes on when the
    // swap is done.
    if (_grenadeWeapon && equip && _firstWeapon && equip->SelectedWeapon() != _firstWeapon.Get()) {
        auto ducked = [look] { return !look || look->LookOutValue < 0.1f; };
        co_await Wait::Until(ducked);
        Ref<HumanoidEquipController> equipRef = equip;
        if (equipRef) equipRef->SelectWeapon(_firstWeapon.Get());
        auto swapDone = [&equipRef] { return !equipRef || !equipRef->SwapAction; };
        co_await Wait::Until(swapDone);
    }
    input->LookOut = true;
    auto lookedOut = [look] { return !look || look->IsLookOut; };
    co_await Wait::Until(lookedOut);
    co_await Wait::Seconds(WaitTime(BeforeShootDelay, -0.15f, 0.15f));
    // A hidden target is kept under short bursts; a visible one gets a single burst of
    // ShootDuration.
    if (BurstIfTargetHide && IsTargetHidden()) {
        float t = ShootDuration + Random::Range(-0.15f, 0.15f);
        while (t > 0) {
            input->Shooting = true;
            float i = Random::Range(BurstDelayRange.x, BurstDelayRange.y);
            co_await Wait::Seconds(i);
            input->Shooting = false;
            float p = Random::Range(AfterBurstShootDelayRange.x, AfterBurstShootDelayRange.y);
            co_await Wait::Seconds(p);
            // Each pass costs its burst, its pause and one frame. With t at 1, a burst of 0.2, a
            // pause of 0.3 and a frame of 0.02, t goes to 0.48 and then to -0.04, which makes two
            // bursts. The last one is not cut short when t runs out.
            t -= Time::deltaTime() + i + p;
        }
        input->Shooting = false;
    } else {
        input->Shooting = true;
        co_await Wait::Seconds(WaitTime(ShootDuration, -0.15f, 0.15f));
        input->Shooting = false;
    }
    MaybeReload(30);
    co_await Wait::Seconds(WaitTime(AfterShootDelay, -0.15f, 0.25f));
    // In a shelter of type Empty, or with no shelter, the soldier stays leaned out through the
    // pause; elsewhere it ducks until the next round raises LookOut again.
    if (combat->TargetShelter && combat->TargetShelter->Type != Shelter::ShelterType::Empty) input->LookOut = false;
    co_await Wait::Seconds(WaitTime(ShelterDuration, -0.15f, 0.3f));
}

void SimpleBot::OnDamage(DamageData damage) {
    if (!_isAlive) return;
    Transform* hit = damage.HittedObject.Get();
    HumanoidBodyPart* part = hit ? hit->gameObject()->GetComponent<HumanoidBodyPart>() : nullptr;
    // Armour acts before health: the subtraction, the event and Die below all work with the damage
    // as Absorb leaves it.
    if (Armor) Armor->Absorb(ArmorValue, damage, damage.Value, ArmorValue);
    _health -= damage.Value;
    if (Humanoid* hub = Controlled.Get(); hub && hub->Animation) hub->Animation->OnHit(Random::Range(0, 2));
    DamageEvent.Invoke(damage);
    // Anything below 1 is death: 10 health less 9.5 leaves 0.5, which is then set to 0, so the
    // final health event reports a clean zero.
    if (_health < 1) {
        _health = 0;
        // Cleared before Die, because the grenade going off in the hand or a listener may damage
        // this soldier again; that nested call then returns at the top and death runs once.
        _isAlive = false;
        Die(damage);
        // Raised only for the hit that kills, and after DeadEvent, which Die has already sent.
        if (damage.Type != DamageTypes::Explosion && damage.Type != DamageTypes::Fire && part &&
            part->PartType == HumanoidBodyPart::Head)
            HeadshotEvent.Invoke();
    }
    _healthChanged.Invoke(_health);
}

void SimpleBot::Die(const DamageData& damage) {
    if (_brainCor.IsRunning()) StopRoutine(_brainCor);
    // Nothing may press the trigger or move the body after this; the steps below undo what the
    // stopped routines left behind.
    StopAllRoutines();
    Humanoid* hub = Controlled.Get();
    HumanoidEquipController* equip = hub ? hub->EquipController.Get() : nullptr;
    // Only a cocked grenade explodes. One that is merely requested or still being drawn takes the
    // other branch, which ends the swap under way.
    if (_grenadeState && _grenadeIsCocked && _grenadeWeapon) {
        Weapon* grenade = _grenadeWeapon.Get();
        // Must come before Destroy and before the reference is cleared, as both would leave
        // nothing to set off.
        ExplodeInHand(grenade);
        // Destruction is deferred and every holder keeps a Ref, so the equip controller sees an empty hand.
        Destroy(grenade->gameObject());
        _grenadeWeapon = nullptr;
    } else if (equip) {
        equip->ForceEndCurrentSwap();
    }
    _grenadeState = false;
    _grenadeIsCocked = false;
    if (hub && hub->Motion) hub->Motion->ForceStop();
    if (hub && hub->Input) hub->Input->Shooting = false;
    SetAim(false);
    if (SelfTarget) SelfTarget->DisableTarget();
    if (RagDoll) KillRagdoll(RagDoll.Get(), damage);
    // Sent after the ragdoll has been given the hit. HelmetSimpleBot listens here and fixes an
    // unbroken helmet in place, while a helmet already shot off keeps flying.
    DeadEvent.Invoke(damage);
    if (hub && hub->Motion) hub->Motion->Disable();
}
