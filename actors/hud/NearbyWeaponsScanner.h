#pragma once
// Looks around the player every frame: a button for each loose weapon within reach, and a throw-back button
// that fills as the fuse of an enemy grenade landed within reach runs.
#include <array>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"

class Button;
class Humanoid;
class Image;
class PlayerControllsUI;
class ReturnPTPGrenade;
class Weapon;

class NearbyWeaponsScanner : public SceneComponent {
public:
    Ref<PlayerControllsUI> PlayerControlls;
    int Layers = LayerMask::DefaultRaycastLayers;
    float Radius = 2;
    std::vector<Ref<Button>> Buttons;
    Ref<Button> GrenadeButton;
    Ref<Image> GrenadeButtonProgress;
    bool ScanAllWeapons = false;

    void Awake() override;
    void Update() override;
    void OnSelectNearbyWeapon(int index);
    void OnClickGrenadeButton();
    Humanoid* Player() const;
    ReturnPTPGrenade* NearbyReturnGrenade() const { return _nearbyReturnGrenade.Get(); }
    Weapon* NearbyWeapon(int index) const;

private:
    void Show(Button* b, bool show);
    std::array<RaycastHit, 4> _hits{};
    std::vector<Ref<Weapon>> _nearbyWeapons;
    Ref<ReturnPTPGrenade> _nearbyReturnGrenade;
};
