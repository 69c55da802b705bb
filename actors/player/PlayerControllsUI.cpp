/*
 * Turns pointer input, the selected weapon and the list of shoot targets into one world aim point,
 * which drives both the player's look-at point and the crosshair. Each frame Update sets the input
 * flags and draws the crosshair, then either picks a target under a dragged crosshair or, when
 * combat is ready, aims by itself. Pointer handlers and the weapon's shots move the same aim state
 * between frames. Awake subscribes to equipment, inventory and weapon events, and OnDestroy
 * removes those listeners.
 */
#include "actors/player/PlayerControllsUI.h"

#include <string>

#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/hud/PlayerInventorySlotGrenadeView.h"
#include "actors/targets/PlayerShootTargets.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidMotion.h"
#include "characters/HumanoidWeaponsController.h"
#include "characters/Inventory.h"
#include "combat/damage/IHealth.h"
#include "combat/weapons/IWeaponReloadable.h"
#include "combat/weapons/IWeaponThrow.h"
#include "combat/weapons/Weapon.h"
#include "combat/weapons/WeaponDataSO.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/PlayerEquipmentData.h"
#include "levels/GameCanvas.h"
#include "platform/ui/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"

namespace {
constexpr float NearHitDistance = 4;
constexpr float MissDistance = 100;
constexpr float AutoAimSpeed = 6.5f;

Vector2 Xy(Vector3 v) { return {v.x, v.y}; }
}  // namespace

// ---- set-up

void PlayerControllsUI::Awake() {
    if (RectTransform* area = CancelThrowArea.Get()) area->gameObject()->SetActive(false);
    _gameCanvas = GetComponentInParent<GameCanvas>(true);
    _parentCanvasScaler = GetComponentInParent<CanvasScaler>(true);
    _shootTargets = FindObjectOfType<PlayerShootTargets>(true);
    Humanoid* player = Player();
    if (HumanoidEquipController* equip = player ? player->EquipController.Get() : nullptr) {
        // Remembers the object subscribed to, so that OnDestroy removes the tokens from it and not
        // from whatever Player() returns by then.
        _equip = equip;
        _changedToken = equip->ChangedEvent.AddListener(this, [this](int) { OnEquipmentChanged(); });
        _partialEquipToken = equip->PartialChangedEvent.AddListener(this, [this](int) { OnEquipmentChanged(); });
        // The crosshair and the shot listener follow this event only; ChangedEvent refreshes just
        // the buttons.
        _partialWeaponToken = equip->PartialChangedEvent.AddListener(this, [this](int) { OnWeaponSelected(); });
        if (::Inventory* inv = equip->Inventory.Get()) {
            _inventory = inv;
            _inventoryToken = inv->UpdateEvent.AddListener(this, [this] { RefreshAidKit(); });
        }
    }
    // Run once by hand, so that buttons and crosshair match the equipment before the first event
    // arrives.
    OnEquipmentChanged();
    OnWeaponSelected();
    RefreshAidKit();
}

void PlayerControllsUI::Start() { mainCamera = Camera::main(); }

// Disabling counts as letting go, or the shooting input and the drag would still be set when the
// object is enabled again.
void PlayerControllsUI::OnDisable() { UpShootButton(); }

void PlayerControllsUI::OnDestroy() {
    UnsubscribeWeapon();
    if (auto* equip = dynamic_cast<HumanoidEquipController*>(_equip.Get())) {
        equip->ChangedEvent.RemoveListener(_changedToken);
        equip->PartialChangedEvent.RemoveListener(_partialEquipToken);
        equip->PartialChangedEvent.RemoveListener(_partialWeaponToken);
    }
    if (auto* inv = dynamic_cast<::Inventory*>(_inventory.Get())) inv->UpdateEvent.RemoveListener(_inventoryToken);
}

Humanoid* PlayerControllsUI::Player() const {
    GameCanvas* canvas = _gameCanvas.Get();
    return canvas ? canvas->Player.Get() : nullptr;
}

// Falls back to the current main camera before Start has run or when the stored one is gone.
Camera* PlayerControllsUI::MainCamera() const {
    if (Camera* c = mainCamera.Get()) return c;
    return Camera::main();
}

// Without a player, distances are measured from the world origin.
Vector3 PlayerControllsUI::PlayerPosition() const {
    Humanoid* player = Player();
    return player ? player->transform()->position() : Vector3{};
}

float PlayerControllsUI::ScalerScale() const {
    CanvasScaler* scaler = _parentCanvasScaler.Get();
    return scaler ? scaler->transform()->localScale().x : 1.0f;
}

// ---- the frame

void PlayerControllsUI::Update() {
    Humanoid* player = Player();
    HumanoidWeaponsController* weapons = player ? player->WeaponController.Get() : nullptr;
    if (HumanoidInput* input = player ? player->Input.Get() : nullptr) {
        // The flags are cleared in each frame without shooting input but set only with a selected
        // weapon; input without a weapon leaves them as they were.
        if (!_shootingInput) {
            input->LookOut = false;
            input->Shooting = false;
        } else if (weapons && weapons->SelectedWeapon) {
            input->LookOut = true;
            input->Shooting = true;
        }
    }
    // Passes on what the handlers did since the last frame; the second call at the end passes on
    // this frame's aiming.
    WriteLookAtPoint();
    if (Camera* cam = MainCamera(); cam && CrosshairRoot) {
        Vector3 s = cam->WorldToScreenPoint(_crosshairTargetWorldPosition);
        CrosshairRoot->SetPosition({s.x, s.y, 0});
    }
    HumanoidCombatController* combat = player ? player->CombatController.Get() : nullptr;
    const bool ready = combat && combat->IsReady;
    if (RectTransform* zone = CrosshairZone.Get()) zone->gameObject()->SetActive(ready);
    if (!ready) ResetCrosshairToCenter();
    // A drag comes before automatic aiming, so the crosshair is not pulled away from the player's
    // finger or mouse.
    if (_crosshairIsDragging) SelectTargetAtCrosshair();
    else if (ready) AutoAim();
    WriteLookAtPoint();
}

void PlayerControllsUI::WriteLookAtPoint() {
    Humanoid* player = Player();
    HumanoidIK* ik = player ? player->IK.Get() : nullptr;
    if (Transform* look = ik ? ik->LookAtPoint.Get() : nullptr) look->SetPosition(_crosshairTargetWorldPosition);
}

// ---- crosshair ray rules

Vector3 PlayerControllsUI::CalculateCrosshairWorldTarget(Vector2 screenPoint) const {
    Camera* cam = MainCamera();
    // Without a camera the aim stays where it was.
    if (!cam) return _crosshairTargetWorldPosition;
    const Ray ray = cam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
    RaycastHit hit;
    // The mask is inverted, so the ray hits everything outside IgnoredLayer, and triggers do not
    // stop it.
    if (Physics::Raycast(ray, hit, Physics::Unlimited, ~IgnoredLayer, QueryTriggerInteraction::Ignore)) {
        // Cover right in front of the player would turn the aim inward: aim past it instead.
        if (Vector3::Distance(hit.point, PlayerPosition()) < NearHitDistance) return ray.GetPoint(NearHitDistance);
        return hit.point;
    }
    return ray.GetPoint(MissDistance);
}

Vector3 PlayerControllsUI::CalculateCrosshairWorldTarget(const Ray& ray) const {
    RaycastHit hit;
    if (Physics::Raycast(ray, hit, Physics::Unlimited, ~IgnoredLayer, QueryTriggerInteraction::Ignore)) return hit.point;
    return ray.GetPoint(MissDistance);
}

// Callers set _crosshairScreenPointPosition first; this only brings the world point in line with
// it.
void PlayerControllsUI::CalculateCrosshairWorldTarget() {
    _crosshairTargetWorldPosition = CalculateCrosshairWorldTarget(_crosshairScreenPointPosition);
}

// Casts no ray: the aim is simply a point MissDistance ahead of the screen centre.
void PlayerControllsUI::ResetCrosshairToCenter() {
    _crosshairScreenPointPosition = {Screen::width() * 0.5f, Screen::height() * 0.5f};
    if (Camera* cam = MainCamera())
        _crosshairTargetWorldPosition =
            cam->ScreenPointToRay({_crosshairScreenPointPosition.x, _crosshairScreenPointPosition.y, 0}).GetPoint(MissDistance);
}

// ---- pointer handlers

void PlayerControllsUI::UpShootButton() { Release(Input::mousePosition()); }

void PlayerControllsUI::Release(Vector2 pointer) {
    RectTransform* area = CancelThrowArea.Get();
    // Letting go over the cancel area calls off the weapon's action. This comes before
    // _shootingInput is cleared, so the cancel is in place before Update drops the Shooting flag.
    if (area && area->gameObject()->activeInHierarchy() && Contains(area, pointer))
        if (Humanoid* player = Player(); player && player->WeaponController) player->WeaponController->CancelMainAction();
    _crosshairIsDragging = false;
    _shootingInput = false;
    _crosshairPumpValue = 0;
}

// Only notes where the press began; UpdateSlowCrosshairZone decides when it has become a drag.
void PlayerControllsUI::UpdateCrosshairZoneDown(const PointerEventData& e) {
    _crosshairIsDragging = false;
    _crosshairStartDragPosition = e.position;
}

// The rect size is in canvas units and is scaled to pixels first. A 400 by 200 zone centred on
// (800, 400) at scale 0.5 allows x from 700 to 900 and y from 350 to 450, so (950, 300) becomes
// (900, 350).
Vector2 PlayerControllsUI::ClampToZone(Vector2 p) const {
    RectTransform* zone = CrosshairZone.Get();
    if (!zone) return p;
    const Vector2 c = Xy(zone->position());
    const Vector2 size = zone->rect().size();
    const float scale = ScalerScale();
    const float hw = size.x * 0.5f * scale, hh = size.y * 0.5f * scale;
    return {Mathf::Clamp(p.x, c.x - hw, c.x + hw), Mathf::Clamp(p.y, c.y - hh, c.y + hh)};
}

void PlayerControllsUI::UpdateCrosshairZone(const PointerEventData& e, float sensitivity) {
    // Moves on from where the crosshair is drawn, not from the pointer, so the crosshair does not
    // jump to the finger.
    const Vector2 from = CrosshairRoot ? Xy(CrosshairRoot->position()) : _crosshairScreenPointPosition;
    _crosshairScreenPointPosition = ClampToZone(from + e.delta * sensitivity);
    CalculateCrosshairWorldTarget();
}

void PlayerControllsUI::UpdateSlowCrosshairZone(const PointerEventData& e) {
    if (_crosshairIsDragging) {
        UpdateCrosshairZone(e, CrosshairSlowSensitivity);
        return;
    }
    // The threshold is in inches, to feel alike on all screens: 0.1 at 160 dpi is 16 pixels. The
    // move that crosses it only starts the drag; the crosshair follows from the next one on.
    if (Vector2::Distance(e.position, _crosshairStartDragPosition) > CrosshairSlowDragThreshold * Screen::dpi()) {
        _crosshairIsDragging = true;
        if (CrosshairRoot) _crosshairScreenPointPosition = Xy(CrosshairRoot->position());
    }
}

void PlayerControllsUI::DownReloadButton() {
    Humanoid* player = Player();
    if (!player || !player->WeaponController) return;
    // A reload is refused while the player is moving.
    if (player->Motion && player->Motion->IsMoving) return;
    player->WeaponController->Reload();
}

void PlayerControllsUI::OnAIDKitUse() {
    ItemDataSO* item = nullptr;
    Humanoid* player = Player();
    IHealth* health = player ? player->Health() : nullptr;
    // A kit is not spent on a dead player: the health setter cannot bring one back.
    if (health && health->IsAlive() && ItemsDatabase::GetFromKey(AidKitKey, item) && item &&
        PlayerEquipmentData::GetItemCount(AidKitKey) > 0) {
        const StaticParameter* heal = item->GetStaticParameter("Health");
        const int amount = heal ? heal->GetValue<int>() : 0;
        // Health rises only if the kit was really taken from the stock.
        if (PlayerEquipmentData::TryUseItem(AidKitKey, 1)) health->SetHealth(health->Health() + static_cast<float>(amount));
    }
    RefreshAidKit();
}

void PlayerControllsUI::ShowRevivalScreen() {
    if (auto* screen = RevivalScreen.Get()) screen->Show();
}

void PlayerControllsUI::Activate() {
    auto* screen = ControllsScreen.Get();
    if (!screen) return;
    screen->Show();
    if (CanvasGroup* group = screen->CanvGroup()) group->blocksRaycasts = true;
}

void PlayerControllsUI::Deactivate() {
    // Otherwise Update would go on picking targets at the crosshair after the screen is hidden.
    _crosshairIsDragging = false;
    if (auto* screen = ControllsScreen.Get()) screen->Hide(true);
}

// Takes corners 0 and 2 as lower left and upper right, which holds for a rect that is not rotated.
// Points on the edge count as inside.
bool PlayerControllsUI::Contains(const RectTransform* rect, Vector2 p) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return p.x >= corners[0].x && p.x <= corners[2].x && p.y >= corners[0].y && p.y <= corners[2].y;
}

// ---- targets

void PlayerControllsUI::SelectTargetAtCrosshair() {
    PlayerShootTargets* list = _shootTargets.Get();
    Camera* cam = MainCamera();
    RectTransform* area = AutoSelectTargetArea.Get();
    if (!list || !cam || !area) return;
    const Vector2 centre = Xy(area->position());
    ForPlayerShootTarget* found = nullptr;
    float best = 0;
    for (const auto& ref : list->Targets) {
        ForPlayerShootTarget* t = ref.Get();
        if (!t || !t->Active()) continue;
        const Vector3 s = cam->WorldToScreenPoint(t->AimTransform()->position());
        if (s.z < 0 || !Contains(area, Xy(s))) continue;  // behind the camera its projection is mirrored
        // Without the near filter the first match in list order wins; with it, the one closest to
        // the centre of the area.
        if (!AutoSelectUseNearFilter) {
            found = t;
            break;
        }
        const float d = Vector2::Distance(Xy(s), centre);
        // The test for no find yet is what makes the starting value of best harmless. On equal
        // distance the earlier target stays.
        if (!found || d < best) {
            found = t;
            best = d;
        }
    }
    // With nothing in the area the earlier selection stays, whoever made it.
    if (!found) return;
    _targetSelectedFromUser = true;
    Select(found);
}

void PlayerControllsUI::AutoAim() {
    ForPlayerShootTarget* selected = _selectedTarget.Get();
    // A target picked by the user is held while it is active. Once it is gone, the selection is
    // dropped and the choice below is free again.
    if (_targetSelectedFromUser && (!selected || !selected->Active())) {
        _selectedTarget.Reset();
        selected = nullptr;
    }
    if (!selected || !selected->Active() || !_targetSelectedFromUser) ChooseNearTarget();
    selected = _selectedTarget.Get();
    if (selected && selected->Active() && selected->AutoAiming) MoveCrosshairToTarget(selected);
}

// Picks a target by distance from the player, but favours the one already held so that the aim
// does not flicker between two at similar range.
void PlayerControllsUI::ChooseNearTarget() {
    Humanoid* player = Player();
    HumanoidWeaponsController* weapons = player ? player->WeaponController.Get() : nullptr;
    HumanoidCombatController* combat = player ? player->CombatController.Get() : nullptr;
    // With a throw weapon in hand and the player leaning out, the target is not switched.
    if (weapons && weapons->IsThrowType() && combat && combat->LookOut && combat->LookOut->IsLookOut) return;
    PlayerShootTargets* list = _shootTargets.Get();
    if (!list || list->Targets.empty()) return;
    const Vector3 from = PlayerPosition();
    ForPlayerShootTarget* held = _selectedTarget.Get();
    if (held && !held->Active()) held = nullptr;
    float heldDistance = held ? Vector3::Distance(from, held->transform()->position()) : 0.0f;
    for (const auto& ref : list->Targets) {
        ForPlayerShootTarget* t = ref.Get();
        if (!t || !t->Active()) continue;
        const float d = Vector3::Distance(from, t->transform()->position());
        // A rival must be closer by more than the threshold. With a threshold of 2, nothing held
        // and targets at 10, 9, 7 and 6, the loop takes 10, passes 9, takes 7 and passes 6, so the
        // result need not be the very nearest.
        if (!held || d + SelectNearThresholdDistance < heldDistance) {
            held = t;
            heldDistance = d;
        }
    }
    if (!held) return;
    // Marks the choice as automatic, so AutoAim looks again next frame.
    _targetSelectedFromUser = false;
    Select(held);
}

void PlayerControllsUI::Select(ForPlayerShootTarget* target) {
    if (!target || !target->Active()) return;
    ForPlayerShootTarget* current = _selectedTarget.Get();
    // The same target again is not told again: its selection events fire once per choice.
    if (current == target && target->IsSelected) return;
    // The old target is told before the new one, so the two are not selected at once.
    if (current && current != target) current->DeselectTarget();
    _selectedTarget = target;
    target->SelectTarget();
}

void PlayerControllsUI::MoveCrosshairToTarget(ForPlayerShootTarget* target) {
    Camera* cam = MainCamera();
    if (!cam) return;
    Vector3 s = cam->WorldToScreenPoint(target->AimTransform()->position());
    // A target outside the view is aimed at through the nearest screen edge.
    s.x = Mathf::Clamp(s.x, 0.0f, static_cast<float>(Screen::width()));
    s.y = Mathf::Clamp(s.y, 0.0f, static_cast<float>(Screen::height()));
    Ray ray = cam->ScreenPointToRay({s.x, s.y, 0});
    // Recoil is a height in world units: the ray's origin is raised by it and projected back,
    // which gives the raised point in pixels.
    const Vector3 raised = cam->WorldToScreenPoint(ray.origin + Vector3::up() * _crosshairPumpValue);
    const Vector3 goal = CalculateCrosshairWorldTarget(Xy(raised));
    // Closes a share of the gap per frame, 0.13 of it at 0.02 seconds. The clamp keeps a long
    // frame from overshooting the goal.
    _crosshairTargetWorldPosition =
        Vector3::Lerp(_crosshairTargetWorldPosition, goal, Mathf::Clamp01(Time::deltaTime() * AutoAimSpeed));
}

// ---- weapon

void PlayerControllsUI::OnShoot() {
    // With a height of 0.02 and a maximum of 0.05, shots raise the value to 0.02, 0.04 and 0.05,
    // and further ones change nothing. Both are 0 without a weapon.
    if (_crosshairPumpValue >= _crosshairPumpHeightMax) return;
    _crosshairPumpValue = Mathf::Clamp(_crosshairPumpValue + _crosshairPumpHeight, 0.0f, _crosshairPumpHeightMax);
    // Automatic aiming adds the pump value itself in MoveCrosshairToTarget; during a drag that
    // does not run, so the screen point is raised here by one step.
    if (!_crosshairIsDragging) return;
    Camera* cam = MainCamera();
    if (!cam || !CrosshairRoot) return;
    const Vector3 root = CrosshairRoot->position();
    const Ray ray = cam->ScreenPointToRay({root.x, root.y, 0});
    const Vector3 raised = cam->WorldToScreenPoint(ray.origin + Vector3::up() * _crosshairPumpHeight);
    _crosshairScreenPointPosition = ClampToZone(Xy(raised));
    CalculateCrosshairWorldTarget();
}

// Does no harm when no weapon is subscribed. Only some weapons can reload, hence the cast before
// the second token is used.
void PlayerControllsUI::UnsubscribeWeapon() {
    if (Weapon* old = _selectedWeapon.Get()) {
        old->ShootEvent.RemoveListener(_shootToken);
        if (auto* r = dynamic_cast<IWeaponReloadable*>(old)) r->StartReloadEvent.RemoveListener(_reloadToken);
    }
    _shootToken = _reloadToken = 0;
    _selectedWeapon.Reset();
    _selectedWeaponReloadable = false;
}

// Rebuilds the crosshair and moves the shot and reload listeners over to the weapon now in hand.
void PlayerControllsUI::OnWeaponSelected() {
    Humanoid* player = Player();
    HumanoidEquipController* equip = player ? player->EquipController.Get() : nullptr;
    Weapon* weapon = equip ? equip->SelectedWeapon() : nullptr;

    // Only a crosshair made for a weapon goes; the default one is kept and shown again.
    if (CrosshairView* custom = Crosshair.Get(); custom && custom != DefaultCrosshair.Get()) Destroy(custom->gameObject());
    Crosshair.Reset();
    // A weapon on a stand, a key unknown to the catalogue, an entry without a crosshair or a name
    // without a template all leave custom null, and the default crosshair is shown.
    WeaponDataSO* data = nullptr;
    const ObjectTemplate* custom = nullptr;
    if (weapon && !weapon->WeaponOnStand && ItemsDatabase::GetFromKey(weapon->Key, data) && data && !data->Crosshair.empty())
        custom = TemplateRegistry::Find(data->Crosshair);
    CrosshairView* def = DefaultCrosshair.Get();
    if (custom && def) {
        def->gameObject()->SetActive(false);
        // The default crosshair is needed even here, as its parent takes the new one.
        SceneObject* o = Instantiate(*custom, def->transform()->parent());
        Crosshair = o ? o->GetComponentInChildren<CrosshairView>(true) : nullptr;
        if (Crosshair) Crosshair->SetWeapon(weapon);
    } else if (def) {
        def->gameObject()->SetActive(true);
        def->SetWeapon(weapon);
    }

    // Must come before the new subscription, because it also clears _selectedWeapon and both
    // tokens.
    UnsubscribeWeapon();
    _crosshairPumpHeight = _crosshairPumpHeightMax = 0;
    if (!weapon) return;
    _selectedWeapon = weapon;
    _shootToken = weapon->ShootEvent.AddListener(this, [this] { OnShoot(); });
    if (auto* r = dynamic_cast<IWeaponReloadable*>(weapon)) {
        _selectedWeaponReloadable = true;
        // Starting a reload drops the recoil built up so far.
        _reloadToken = r->StartReloadEvent.AddListener(this, [this] { _crosshairPumpValue = 0; });
    }
    _crosshairPumpHeight = weapon->RecoilPumpHeight;
    _crosshairPumpHeightMax = weapon->RecoilPumpMax;
}

void PlayerControllsUI::OnEquipmentChanged() {
    Humanoid* player = Player();
    HumanoidEquipController* equip = player ? player->EquipController.Get() : nullptr;
    Weapon* weapon = equip ? equip->SelectedWeapon() : nullptr;
    // The cast of a null weapon gives null, so with empty hands both the reload button and the
    // cancel area are hidden.
    if (Button* reload = ReloadButton.Get()) reload->gameObject()->SetActive(dynamic_cast<IWeaponReloadable*>(weapon) != nullptr);
    if (RectTransform* area = CancelThrowArea.Get()) area->gameObject()->SetActive(dynamic_cast<IWeaponThrow*>(weapon) != nullptr);
}

void PlayerControllsUI::RefreshAidKit() {
    PlayerInventorySlotGrenadeView* button = AIDKitButton.Get();
    if (!button) return;
    Humanoid* player = Player();
    HumanoidEquipController* equip = player ? player->EquipController.Get() : nullptr;
    ::Inventory* inv = equip ? equip->Inventory.Get() : nullptr;
    // The loader is looked up on the inventory's own object.
    PlayerEquipmentLoader* loader = inv ? inv->GetComponent<PlayerEquipmentLoader>() : nullptr;
    const bool show = loader && loader->ActiveItem1;
    // Visibility depends on ActiveItem1 and not on the stock, so the button can stay on screen
    // showing 0.
    button->gameObject()->SetActive(show);
    if (show && button->Bullets) button->Bullets->SetText(std::to_string(PlayerEquipmentData::GetItemCount(AidKitKey)));
}
