#pragma once
// Maps a weapon to its animator layer, switches layers on and off, and reports what the current weapon
// layer is doing.
#include <string>

#include "platform/animation/Animation.h"
#include "platform/core/Object.h"

class Weapon;
class WeaponLayersConfigSO;

class WeaponLayersHandler : public SceneComponent {
public:
    struct LayerData {
        std::string Name;
        int Offset = 0;
        float GripTime = 0;
        float EquipTime = 0;
        float HideTime = 0;
        float HideHandDownTime = 0;
    };
    enum class LayerState { Transition = 0, Idle = 1, Aimed = 2, Shoot = 3, Reload = 4, ChangeWeapon = 5 };

    int CurrentLayer = -1;
    Ref<Animator> GetAnimator;
    LayerState State = LayerState::Idle;
    Ref<WeaponLayersConfigSO> Config;

    void Awake() override;
    // After the animators, so that everything in the next frame sees the state they left.
    void LateUpdate() override;
    void UpdateState();

    LayerData GetLayerForWeapon(const Weapon* weapon) const;
    int GetLayerIndexForWeapon(const Weapon* weapon) const;
    int LayersOffset() const;

    void EnableLayer(int layerIndex);
    void EnableLayer();
    void EnableLayer(const Weapon* weapon);
    void DisableLayer(int layerIndex);
    void DisableLayer();
    void DisableLayer(const Weapon* weapon);

private:
    int _idle = 0, _aimed = 0, _shoot = 0, _reload = 0, _change[4] = {0, 0, 0, 0};
};
