/*
 * Lists what an animator controller must offer to drive the humanoid rig: layers, states, typed
 * parameters and clip events. The configurator's Problems passes the list to AnimatorValidator.
 * State names and layers match the defaults of WeaponLayersConfigSO, so a change there has to be
 * repeated here.
 */
#include "characters/builder/HumanoidContract.h"

#include <utility>
#include <vector>

AnimatorContract HumanoidAnimatorContract() {
    AnimatorContract contract;
    // Seven layers are indices 0 to 6; the states required below lie on layer 0 and on layers 3 to
    // 5.
    contract.minimumLayerCount = 7;
    for (const char* st : {"Base Layer.Idle", "Base Layer.MoveMachine.MoveStart", "Base Layer.MoveMachine.MoveLoop", "In",
                           "Out", "Stay", "Sit", "Empty", "Idle"})
        contract.states.push_back({st, 0});
    // The weapon layers (empty hands, rifle, throwing) share one set of states.
    for (int layer = 3; layer < 6; ++layer)
        for (const char* st : {"None", "Idle", "Aim", "Shoot", "Reload", "Holster", "Equip", "EquipOutside", "HolsterOutside"})
            contract.states.push_back({st, layer});
    using T = AnimatorControllerParameterType;
    // Type belongs to the requirement as well as name: ShelterType is an integer, while
    // ShelterTypeF is a float.
    for (auto [n, t] : std::vector<std::pair<const char*, T>>{
             {"IsMove", T::Bool}, {"IsStopping", T::Bool}, {"MoveValue", T::Float}, {"ShelterType", T::Int},
             {"ShelterTypeF", T::Float}, {"ShelterDirection", T::Float}, {"Shelter", T::Bool}, {"LookOut", T::Bool},
             {"LookOutValue", T::Float}, {"ShelterForceExit", T::Trigger}, {"LookOutValueA", T::Float},
             {"LeftFootIK", T::Float}, {"RightFootIK", T::Float}, {"HitType", T::Float}, {"Hit", T::Trigger},
             {"IsEquiped", T::Bool}, {"EquipType", T::Int}, {"RecoilType", T::Int}, {"WeaponHoldDirection", T::Float},
             {"MoveEquipType", T::Float}, {"Shoot", T::Trigger}, {"Reload", T::Trigger}, {"ExitReloadLock", T::Bool}})
        contract.parameters.push_back({n, t});
    contract.events = {"Reload_Start", "Reload_End", "Throw"};
    return contract;
}
