#pragma once
// Moves weapons between the inventory slots and the hand: an animated switch timed by the weapon layer
// data, a forced switch at once, drops into the world, and the drop at death.
#include "platform/audio/Audio.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class Humanoid;
class Inventory;
class Weapon;

class HumanoidEquipController : public SceneComponent {
public:
    int LastSelectedSlot = -1;
    int SelectedSlot = -1;
    bool SwapAction = false;
    bool CanSwapWeapon = true;
    Ref<Humanoid> Owner;
    Ref<::Inventory> Inventory;
    bool BlockSwitchInMotion = true;
    SceneEvent<> StartSwapEvent;
    SceneEvent<int> PartialChangedEvent;
    SceneEvent<int> ChangedEvent;
    SceneEvent<int> ShowEvent;
    SceneEvent<> HideEvent;
    bool DropOnDead = true;
    float DropOnDeadProbability = 50;
    float DropOnDeadForceMin = 3;
    float DropOnDeadForce = 5;
    float DropOnDeadTorque = 20;
    // Played once on EquipAudio when a weapon is drawn from / put back into its slot; no source, no sound.
    Ref<AudioClip> ShowSound;
    Ref<AudioClip> HideSound;
    Ref<AudioSource> EquipAudio;

    void Start() override;

    bool CanSwitch() const;
    bool SelectWeapon(int slotIndex);
    bool SelectWeapon(Weapon* nextWeapon);
    bool SelectLastWeapon();
    void ForceSelectWeapon(Weapon* weapon);
    void ForceSelectWeapon(int slotIndex);
    void ForceHideWeapon(bool drop);
    void ForceEndCurrentSwap();
    void DropSelected(Vector3 velocity, Vector3 angularVelocity);
    void DropFromSlot(int slot, Vector3 velocity, Vector3 angularVelocity);
    int FindSlotWithWeapon() const;
    Weapon* SelectedWeapon() const;
    bool DroppedOnDeath() const { return _deathHandled; }

private:
    int SlotOf(const Weapon* w) const;
    void Grip(Weapon* w);
    void Release(Weapon* w);
    void PutBack(Weapon* w);
    Routine SwapWeaponIE(Weapon* next);
    Routine HideWeaponIE();
    Routine ShowWeaponIE(Weapon* w);
    void OnHealthChanged();
    void PlayEquipSound(AudioClip* clip);

    Ref<Weapon> _nextWeaponSwapBuffer;
    RoutineHandle _swapCor;
    bool _deathHandled = false;
};
