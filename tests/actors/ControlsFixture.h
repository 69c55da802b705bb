/*
 * Synthetic pointers enter through Input, hit the HUD's images and pass through the relays to
 * PlayerControllsUI, which acts on the rig's player. SetUp builds in order of need: screen,
 * catalogue and singletons, then camera and rig, and the HUD last because it refers to the rig.
 * Tests use the helpers to equip the rifle, place targets and drag fingers, stepping the engine so
 * that each input is processed.
 */
#pragma once
// A level HUD built in code: the player rig in front of a main camera, the in-level canvas with the fire
// control, crosshair zone, crosshair, auto-select area, cancel-throw area and the aid-kit button, all
// driven by synthetic pointers through the event system.
#include "ActorsFixture.h"
#include "PlayerRig.h"
#include "TestCatalogue.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/hud/PlayerInventorySlotGrenadeView.h"
#include "actors/targets/PlayerShootTargets.h"
#include "actors/player/PointerEventsRelay.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/HumanoidWeaponsController.h"
#include "content/scenes/FrameSingletons.h"
#include "content/templates/TemplateRifle.h"
#include "levels/GameCanvas.h"
#include "platform/ui/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Screen.h"
#include "platform/ui/Ui.h"

class ControlsTest : public ActorsTest {
protected:
    // Separate ids let a test hold fire with one finger while the other aims.
    static constexpr int FireFinger = 0, AimFinger = 1;
    // Screen pixels on the 1000 by 800 screen. The zone spans x from 200 to 800 and the fire
    // button from 825 to 975, so a press lands on one or the other, not both.
    const Vector2 firePoint{900, 150}, zoneCentre{500, 400};
    PlayerRig rig;
    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    PlayerControllsUI* controls = nullptr;
    PlayerShootTargets* targets = nullptr;
    RectTransform *zone = nullptr, *crosshair = nullptr, *selectArea = nullptr, *cancelArea = nullptr;
    PlayerInventorySlotGrenadeView* aidButton = nullptr;
    TemplateRifle* rifle = nullptr;

    void SetUp() override {
        ActorsTest::SetUp();
        // Reset has to come first, since it would undo the size and density set next.
        Screen::Reset();
        Screen::SetSize(1000, 800);
        Screen::SetDpi(160);
        InstallTestCatalogue();
        PlaceFrameSingletons();
        targets = SceneObject::Create("ShootTargets")->AddComponent<PlayerShootTargets>();

        auto* camObject = SceneObject::Create("Camera");
        camObject->tag = "MainCamera";
        camObject->transform()->SetPosition({0, 1.5f, 0});
        camera = camObject->AddComponent<Camera>();

        rig = MakePlayerRig();
        rifle = Instantiate("Rifle")->GetComponent<TemplateRifle>();
        rifle->RecoilPumpHeight = 0.1f;
        rifle->RecoilPumpMax = 0.25f;
        // Slot 0 is the one SelectRifle asks for, so the two must change together.
        rig.inventory->SetToSlot(0, rifle, true);
        {
            // Keeps the loader from waking before its source is set to Keys, so it cannot fill the
            // inventory from its default source and disturb the rifle placed above.
            CreationBatch batch;
            auto* loader = rig.inventory->gameObject()->AddComponent<PlayerEquipmentLoader>();
            loader->LoadSource = PlayerEquipmentLoader::LoadSources::Keys;  // no keys: fills nothing
            loader->Inventory = rig.inventory;
        }
        BuildHud();
        Engine::RunFrames(1);
    }

    // The centre is a world position, in screen pixels whatever the parent, while the size is in
    // canvas units and grows with the canvas scale. Pass graphic for rects that must catch
    // pointers. The crosshair goes without, so a finger on it still reaches the zone behind.
    RectTransform* Box(const char* name, Transform* parent, Vector2 centre, Vector2 size, bool graphic) {
        RectTransform* r = RectTransform::Create(name, parent);
        r->SetSizeDelta(size);
        r->SetPosition({centre.x, centre.y, 0});
        if (graphic) r->gameObject()->AddComponent<Image>();
        return r;
    }

    void BuildHud(float scale = 1) {
        // The canvas settles its root (centre of the screen, scaled) first, so rects placed below land
        // where they are put.
        auto* canvasObject = SceneObject::Create("GameCanvas");
        canvas = canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->scaleFactor = scale;
        canvas->UpdateRootRect();
        // Opened only after the root rect has settled. It stays open to the end of the function,
        // so the controls wake with all their rects and the relays with their listeners.
        CreationBatch batch;
        auto* game = canvasObject->AddComponent<GameCanvas>();
        game->Player = rig.hub;
        Transform* root = canvasObject->transform();

        RectTransform* hud = Box("PlayerControlls", root, {500, 400}, {1000, 800}, false);
        zone = Box("CrosshairZone", hud->transform(), zoneCentre, {600, 400}, true);
        RectTransform* fire = Box("Fire", hud->transform(), firePoint, {150, 150}, true);
        crosshair = Box("CrosshairRoot", hud->transform(), {500, 400}, {40, 40}, false);
        // A child of the crosshair, so the selection square moves with it and stays centred on it.
        selectArea = Box("AutoSelectTargetArea", crosshair->transform(), {500, 400}, {100, 100}, false);
        cancelArea = Box("CancelThrowArea", hud->transform(), {900, 500}, {150, 100}, true);
        RectTransform* aid = Box("AIDKit", hud->transform(), {100, 100}, {80, 80}, true);
        aidButton = aid->gameObject()->AddComponent<PlayerInventorySlotGrenadeView>();
        auto* count = RectTransform::Create("Count", aid->transform())->gameObject()->AddComponent<Text>();
        aidButton->Bullets = count;

        controls = hud->gameObject()->AddComponent<PlayerControllsUI>();
        controls->CrosshairZone = zone;
        controls->CrosshairRoot = crosshair;
        controls->AutoSelectTargetArea = selectArea;
        controls->CancelThrowArea = cancelArea;
        controls->AIDKitButton = aidButton;

        // The scene wiring: fire down/up, zone down and drag.
        auto* fireRelay = fire->gameObject()->AddComponent<PointerEventsRelay>();
        // The handlers capture the fixture and look up controls when the event arrives, so the
        // order of assignment here does not matter, but the HUD must not be used after the fixture
        // is gone.
        fireRelay->Down.AddListener([this](PointerEventData&) { controls->DownShootButton(); });
        fireRelay->Up.AddListener([this](PointerEventData& e) { controls->UpShootButton(e); });
        auto* zoneRelay = zone->gameObject()->AddComponent<PointerEventsRelay>();
        zoneRelay->Down.AddListener([this](PointerEventData& e) { controls->UpdateCrosshairZoneDown(e); });
        zoneRelay->Drag.AddListener([this](PointerEventData& e) {
            // Read on every drag event, so a test can switch between the two handlers in the
            // middle of a drag.
            if (slowDrag) controls->UpdateSlowCrosshairZone(e);
            else controls->UpdateCrosshairZone(e);
        });
    }

    void SelectRifle() {
        rig.hub->EquipController->ForceSelectWeapon(0);
        // Gives the forced selection a frame to take effect before the test goes on.
        Engine::RunFrames(1);
    }
    void Ready(bool ready) { rig.hub->CombatController->IsReady = ready; }
    ForPlayerShootTarget* Target(const char* name, Vector3 at) {
        auto* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        return o->AddComponent<ForPlayerShootTarget>();
    }
    // The crosshair's world position is already in pixels, so it compares directly with finger
    // positions.
    Vector2 CrosshairScreen() const {
        Vector3 p = crosshair->position();
        return {p.x, p.y};
    }
    // Moves a finger in steps of `step` px per frame.
    void DragFinger(int id, Vector2 from, Vector2 to, int steps) {
        // Here steps is the number of frames. Counting from 1 skips the start point and ends
        // exactly on the last one: from x = 500 to 600 in 4 steps gives 525, 550, 575 and 600. The
        // finger must already be down, as this only moves it.
        for (int i = 1; i <= steps; ++i) {
            Input::SimulatePointerMove(id, Vector2::Lerp(from, to, float(i) / steps));
            Engine::Step();
        }
    }

    bool slowDrag = false;
};
