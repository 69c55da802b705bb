/*
 * Adds the arsenal side of a built level: weapons, their buttons, the revival offer, kill counting
 * and the scope mode. The work comes in two steps: the loadout only writes keys into the player's
 * equipment loader, while the rest needs the stops, the manager and the canvas to exist already.
 * Each placing helper creates objects, fills in component fields and then joins buttons and events
 * to them. The callbacks hold Ref handles and test them before use, so an event that arrives after
 * its target is gone does nothing. A helper that lacks something it needs returns without stopping
 * the others.
 */
#include "content/scenes/LevelBuilderArsenal.h"

#include "actors/hud/NearbyWeaponsScanner.h"
#include "actors/hud/PlayerRevivalScreen.h"
#include "actors/hud/SniperScopeUI.h"
#include "actors/player/KillSeriesController.h"
#include "actors/player/PlayerControllsUI.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/PlayerRevival.h"
#include "actors/player/PointerEventsRelay.h"
#include "actors/player/SniperCamera.h"
#include "actors/player/SniperControllsUI.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidCombatController.h"
#include "characters/Shelter.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/WeaponStand.h"
#include "combat/weapons/WeaponStandRecoil.h"
#include "content/scenes/LevelBuilder.h"
#include "content/templates/LevelCanvas.h"
#include "content/templates/MenuWidgets.h"
#include "frame/EventSOListener.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/ui/CanvasFader2.h"
#include "frame/ui/UIScreenView.h"
#include "levels/GameCanvas.h"
#include "levels/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

using namespace Vorn::UISystem;
namespace A = LevelArsenalNames;

namespace {
using MenuWidgets::Fill;

// A see-through colour draws nothing: the rect gets no image.
RectTransform* Box(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color) {
    // Callers that later fetch the Image of a box, as the crosshair and the target arrow do, must
    // pass a colour with alpha above 0, or there is no Image to fetch.
    return MenuWidgets::Box(name, parent, anchor, offset, size, color.a > 0 ? &color : nullptr);
}

constexpr Color Panel{0.08f, 0.09f, 0.11f, 0.65f};

Text* Label(Transform* parent, const std::string& text, int size) { return MenuWidgets::FillLabel("Label", parent, text, size); }

// The label is created even for an empty text, as with the pick-up buttons, which start blank.
Button* TextButton(const char* name, Transform* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                   const std::string& text, Color color = Panel) {
    RectTransform* r = Box(name, parent, anchor, offset, size, color);
    auto* b = r->gameObject()->AddComponent<Button>();
    Label(r->transform(), text, 36);
    return b;
}

UIScreenView* View(const char* name, Transform* screens) { return MenuWidgets::Screen(name, screens, false, 0.2f); }

// Null when the canvas has no root or the root has no "Screens" child; callers take that as
// nothing to place.
Transform* ScreensOf(const LevelCanvasParts& canvas) {
    return canvas.root ? canvas.root->transform()->Find("Screens") : nullptr;
}

// The revival offer: grey screen, a countdown, revive (spends the item) or give up.
void PlaceRevival(Humanoid* player, PlayerHealth* health, LevelManager* manager, const LevelCanvasParts& canvas) {
    Transform* screens = ScreensOf(canvas);
    // Checked before anything is created. If a piece is missing, DeferDeath further down stays
    // untouched, so no death is held back for an offer that cannot be shown.
    if (!player || !health || !canvas.controls || !screens) return;
    auto* flowObject = SceneObject::Create("PlayerRevival", manager ? manager->transform() : nullptr);
    auto* flow = flowObject->AddComponent<PlayerRevival>();
    flow->ItemForRevival = AssetRef<ItemDataSO>("Items/UsageItem_Revival");
    flow->Init(player);

    UIScreenView* view = View(A::RevivalView, screens);
    view->gameObject()->SetActive(false);
    RectTransform* controlsRoot = Fill("RevivalControlls", view->transform());
    // The group sits on this inner rect, not on the view, so the fader works on the title, dial
    // and buttons together, apart from the screen itself.
    auto* group = controlsRoot->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = controlsRoot->gameObject()->AddComponent<CanvasFader2>();
    fader->CanvasGroup = group;
    Box("Title", controlsRoot->transform(), {0.5f, 0.75f}, {0, 0}, {700, 90}, Color(0, 0, 0, 0));
    Label(controlsRoot->transform()->Find("Title"), "复活?", 64);
    RectTransform* timerBack = Box("Timer", controlsRoot->transform(), {0.5f, 0.55f}, {0, 0}, {200, 200}, Panel);
    // Created before the number, because later siblings draw on top: the seconds stay readable
    // over the dial.
    RectTransform* progress = Fill("Progress", timerBack->transform());
    auto* progressImage = progress->gameObject()->AddComponent<Image>();
    progressImage->color = Color(0.9f, 0.75f, 0.2f, 0.8f);
    progressImage->raycastTarget = false;
    // The time left to choose runs down round the dial, not as a plain square.
    progressImage->type = ImageType::Filled;
    progressImage->fillMethod = FillMethod::Radial360;
    progressImage->fillOrigin = 2;
    Text* timerText = Label(timerBack->transform(), "5", 72);
    // The two buttons mirror each other about the centre: they stand 440 apart and are 340 wide,
    // which leaves a gap of 100 between them.
    Button* revive = TextButton(A::Revive, controlsRoot->transform(), {0.5f, 0.3f}, {-220, 0}, {340, 120}, "复活",
                                Color(0.2f, 0.6f, 0.3f, 1));
    Button* giveUp = TextButton(A::GiveUp, controlsRoot->transform(), {0.5f, 0.3f}, {220, 0}, {340, 120}, "放弃");

    auto* screen = view->gameObject()->AddComponent<PlayerRevivalScreen>();
    screen->Controlls = canvas.controls;
    screen->Flow = flow;
    screen->RevivalControlls = fader;
    screen->TimerTextView = timerText;
    screen->TimerProgressView = progressImage;
    screen->ReviveButton = revive->gameObject();
    Ref<PlayerRevivalScreen> screenRef = screen;
    revive->onClick.AddListener(screen, [screenRef] { if (screenRef) screenRef->Revival(); });
    giveUp->onClick.AddListener(screen, [screenRef] { if (screenRef) screenRef->CancelRevival(); });
    canvas.controls->RevivalScreen = view;

    // The fall opens the offer instead of ending the level; a declined offer is the death that loses it.
    health->DeferDeath = true;
    Ref<PlayerRevival> flowRef = flow;
    Ref<PlayerControllsUI> controlsRef = canvas.controls;
    Ref<PlayerHealth> healthRef = health;
    // The flow receives the hit before the screen is asked for, so the revival has begun by the
    // time the offer shows. If the flow is gone, no screen opens either.
    health->LethalHitEvent.AddListener(flow, [flowRef, controlsRef](DamageData hit) {
        if (!flowRef) return;
        flowRef->BeginRevival(hit);
        if (controlsRef) controlsRef->ShowRevivalScreen();
    });
    // The other half of DeferDeath: the flow gives the hit back and the health confirms it.
    // Without this link a deferred death would stay unconfirmed after the player gives up.
    flow->DeadEvent.AddListener(flow, [healthRef](DamageData hit) { if (healthRef) healthRef->ConfirmDeath(hit); });
    flow->RevivalEndEvent.AddListener(flow, [controlsRef](bool revived) { if (controlsRef) controlsRef->OnRevivalEnd(revived); });
}

// The series knows nothing of the soldiers. It counts raises of the kill channel and ignores their
// text and values, so one raise is one OnKill, and an extra objective that announces its death
// there counts like a soldier.
void PlaceKillSeries(LevelManager* manager) {
    auto* o = SceneObject::Create("KillSeries", manager ? manager->transform() : nullptr);
    auto* series = o->AddComponent<KillSeriesController>();
    auto* listener = o->AddComponent<EventSOListener>();
    listener->Listen = AssetRef<EventSO>(LevelAssets::KillEvent);
    Ref<KillSeriesController> ref = series;
    listener->CallEvent.AddListener(listener, [ref](const std::string&, const EventValues*) { if (ref) ref->OnKill(); });
}

// Throw-back button (always) and pick-up buttons (when weapons lie around).
void PlaceScanner(const LevelArsenal& arsenal, const LevelCanvasParts& canvas) {
    if (!canvas.controls) return;
    Transform* hud = canvas.controls->transform();
    auto* scanner = hud->gameObject()->AddComponent<NearbyWeaponsScanner>();
    scanner->PlayerControlls = canvas.controls;
    scanner->Radius = 2.5f;
    // Decided from the layout's list, not from what ends up in the scene: a list whose keys all
    // prove unknown still gets the pick-up buttons.
    scanner->ScanAllWeapons = !arsenal.Pickups.empty();
    Button* back = TextButton(A::ThrowBack, hud, {1, 0}, {-520, 600}, {200, 200}, "扔回", Color(0.85f, 0.55f, 0.1f, 1));
    RectTransform* fill = Fill("Fuse", back->transform());
    auto* fuse = fill->gameObject()->AddComponent<Image>();
    fuse->color = Color(1, 0.2f, 0.1f, 0.5f);
    fuse->raycastTarget = false;
    // The fuse left drains from the top, under the caption: a plain overlay covered the whole button and
    // dimmed its caption whatever the fuse read.
    fuse->type = ImageType::Filled;
    fuse->fillMethod = FillMethod::Vertical;
    fuse->fillOrigin = 0;
    // TextButton has already added the caption, so the fuse would otherwise be the later sibling
    // and draw over it.
    fill->transform()->SetAsFirstSibling();
    scanner->GrenadeButton = back;
    scanner->GrenadeButtonProgress = fuse;
    Ref<NearbyWeaponsScanner> ref = scanner;
    back->onClick.AddListener(scanner, [ref] { if (ref) ref->OnClickGrenadeButton(); });
    if (scanner->ScanAllWeapons)
        for (int i = 0; i < 2; ++i) {
            // The buttons stack upwards: i = 0 sits at y 300 and i = 1 at y 440, and with a height
            // of 110 that leaves 30 between them. Their names become PickupButton0 and
            // PickupButton1, in the same order as in the scanner's list.
            Button* b = TextButton(A::PickupButton, hud, {0, 0}, {260, 300.0f + 140.0f * static_cast<float>(i)},
                                   {380, 110}, "");
            b->gameObject()->name += std::to_string(i);
            scanner->Buttons.emplace_back(b);
        }
}

void PlacePickups(const LevelArsenal& arsenal) {
    for (const LevelPickup& p : arsenal.Pickups) {
        ItemDataSO* data = nullptr;
        // The checks run left to right, so data is read only after a successful lookup. An item
        // without a template is treated like an unknown key: it is logged and skipped, and the
        // remaining pickups are still placed.
        if (!ItemsDatabase::GetFromKey(p.ItemKey, data) || !data || !data->ObjectTemplate) {
            Log::Error("Level pickup: unknown weapon " + p.ItemKey);
            continue;
        }
        SceneObject* w = Instantiate(*data->ObjectTemplate, p.Position, Quaternion::Euler(0, 90, 0));
        if (!w) continue;
        w->name = "Pickup_" + p.ItemKey;
        // Lying loose: a box the reach sweep sees, on the weapons layer so shots and bodies pass it.
        auto* box = w->AddComponent<BoxCollider>();
        // In the weapon's own frame the box is 0.9 long and centred at z 0.3, so it reaches from
        // -0.15 behind the origin to 0.75 ahead of it. The quarter turn given at creation lays
        // that long side along the world's x axis.
        box->size = {0.3f, 0.3f, 0.9f};
        box->center = {0, 0, 0.3f};
    }
}

void PlaceStands(const LevelArsenal& arsenal, const std::vector<Transform*>& stops, Humanoid* player) {
    for (const LevelStand& s : arsenal.Stands) {
        // Stops count from 0: with three stops, 0 to 2 are valid and 3 is skipped. This must come
        // before the indexing below, which has no check of its own.
        if (s.Stop < 0 || s.Stop >= static_cast<int>(stops.size())) {
            Log::Error("Level mounted gun at an unknown stop skipped");
            continue;
        }
        Transform* shelter = stops[static_cast<size_t>(s.Stop)]->Find("Shelter");
        if (!shelter) continue;
        auto* standObject = SceneObject::Create(A::MountedGun, shelter);
        auto* pivot = SceneObject::Create("Pivot", standObject->transform());
        // Local to the stand, which hangs under the stop's shelter, so the gun follows the way the
        // shelter faces. The default offset puts the pivot 1.1 up and 0.5 along z.
        pivot->transform()->SetLocalPosition(s.Offset);
        SceneObject* gun = Place("Weapons/MountedMG", pivot->transform());
        if (!gun) continue;
        auto* stand = standObject->AddComponent<WeaponStand>();
        stand->WeaponPivot = pivot->transform();
        stand->Target = gun->GetComponent<Weapon>();
        stand->AngleLimit = {25, 70};
        stand->BlockSwitch = true;
        auto* recoil = standObject->AddComponent<WeaponStandRecoil>();
        // The recoil moves the gun, while the stand is given the pivot above it. Keeping these on
        // parent and child lets the kick add to the pivot's pose instead of overwriting it. The
        // return speed is half the recoil speed.
        recoil->MovingPart = gun->transform();
        recoil->RecoilLocalOffset = {0, 0, -0.05f};
        recoil->RecoilSpeed = 20;
        recoil->ReturnSpeed = 10;
    }
    // Set once for the player, whatever the number of guns. A level without stands leaves the flag
    // as it was.
    if (!arsenal.Stands.empty() && player && player->CombatController) player->CombatController->AutoUseWeaponStand = true;
}

// The scope mode: a scope button on the HUD opens the sniper screen, which looks through its own camera.
void PlaceSniperMode(const LevelArsenal& arsenal, const LevelCanvasParts& canvas) {
    Transform* screens = ScreensOf(canvas);
    if (!canvas.controls || !screens) return;
    auto* holder = SceneObject::Create("SniperCameraHolder");
    holder->transform()->SetPosition(arsenal.SniperCameraPosition);
    auto* camObject = SceneObject::Create("SniperCamera", holder->transform());
    auto* cam = camObject->AddComponent<Camera>();
    // Cameras of higher depth draw later, so while it is on this one covers any camera of lower
    // depth.
    cam->depth = 5;
    cam->fieldOfView = 45;
    auto* hole = camObject->AddComponent<ImageEffect>("ScopeHole");
    camObject->SetActive(false);
    // This controller lives on the holder, not on the camera object, so switching the camera off
    // does not switch it off too.
    auto* sniperCamera = holder->AddComponent<SniperCamera>();
    sniperCamera->TargetCamera = cam;
    sniperCamera->CameraHolder = holder->transform();
    // The same value as the camera's own field of view, so the picture does not jump when the
    // controller takes over. Going from 45 to 12 magnifies about 3.9 times (tan 22.5° / tan 6°).
    sniperCamera->DefaultFov = 45;
    sniperCamera->ScopedFov = 12;
    sniperCamera->HorizontalRange = {-50, 50};
    sniperCamera->VerticalRange = {-15, 15};

    UIScreenView* view = View(A::SniperView, screens);
    view->gameObject()->SetActive(false);
    // The alpha of 0.01 is deliberate: at 0 Box would add no image, and the zone needs one to
    // receive drags. It is created first so that the buttons made later lie above it and get their
    // own touches.
    RectTransform* zone = Box(A::SniperZone, view->transform(), {0.5f, 0.5f}, {0, 0}, {1920, 1080}, Color(0, 0, 0, 0.01f));
    // A bare rect for the scope to measure by: with alpha 0 it has no image and so cannot block
    // drags meant for the zone. The same goes for SafeZone below.
    RectTransform* lens = Box("Scope", view->transform(), {0.5f, 0.5f}, {0, 0}, {760, 760}, Color(0, 0, 0, 0));
    RectTransform* crosshair = Box("SniperCrosshair", view->transform(), {0.5f, 0.5f}, {0, 0}, {24, 24},
                                   Color(0.9f, 0.1f, 0.1f, 0.9f));
    // The crosshair lies over the drag zone and must let touches through, or a drag begun on it
    // would not reach the zone. The arrow is treated alike.
    crosshair->GetComponent<Image>()->raycastTarget = false;
    RectTransform* safe = Box("SafeZone", view->transform(), {0.5f, 0.5f}, {0, 0}, {700, 700}, Color(0, 0, 0, 0));
    RectTransform* arrow = Box("TargetPointer", view->transform(), {0.5f, 0.5f}, {0, 300}, {40, 80},
                               Color(1, 0.8f, 0.1f, 0.9f));
    arrow->GetComponent<Image>()->raycastTarget = false;
    Button* shot = TextButton(A::SniperShot, view->transform(), {1, 0}, {-220, 260}, {260, 260}, "开火",
                              Color(0.82f, 0.24f, 0.2f, 1));
    Button* exit = TextButton(A::SniperExit, view->transform(), {0, 1}, {200, -120}, {260, 110}, "退出");

    auto* scope = view->gameObject()->AddComponent<SniperScopeUI>();
    scope->ScopeBack = hole;
    scope->Scope = lens;
    auto* pointer = view->gameObject()->AddComponent<SniperTargetPointer>();
    pointer->SafeZone = safe;
    pointer->Pointer = arrow->GetComponent<Image>();
    pointer->SniperCamera = cam;
    scope->TargetPointer = pointer;
    auto* controls = view->gameObject()->AddComponent<SniperControllsUI>();
    controls->CrosshairView = crosshair;
    controls->SniperScope = scope;
    controls->SniperCameraController = sniperCamera;
    controls->ActiveScreen = view;
    controls->UnactiveScreen = canvas.controls->ControllsScreen;
    controls->_gameCanvas = canvas.canvas;

    Ref<SniperControllsUI> c = controls;
    Ref<SceneObject> camRef = camObject;
    auto* zoneRelay = zone->gameObject()->AddComponent<PointerEventsRelay>();
    // Passes the movement since the last event, not the finger's position, so a drag may begin
    // anywhere in the zone without the aim leaping there.
    zoneRelay->Drag.AddListener(controls, [c](PointerEventData& e) { if (c) c->UpdateCrosshairZone(e.delta); });
    shot->onClick.AddListener(controls, [c] { if (c) c->DownSingleShot(); });
    exit->onClick.AddListener(controls, [c, camRef] {
        if (camRef) camRef->SetActive(false);
        if (c) c->SetScopeState(false);
    });
    // Parented to the ordinary controls, since the sniper view is inactive until this button opens
    // it.
    Button* scopeButton = TextButton(A::ScopeButton, canvas.controls->transform(), {1, 0}, {-220, 560}, {240, 120}, "瞄准镜");
    // The camera is switched on before the scope state changes, so SetScopeState(true) runs with
    // an active camera. The exit button turns the same two switches the other way.
    scopeButton->onClick.AddListener(controls, [c, camRef] {
        if (camRef) camRef->SetActive(true);
        if (c) c->SetScopeState(true);
    });
}
}  // namespace

void ApplyLevelLoadout(const LevelArsenal& arsenal, SceneObject* player) {
    // An empty list means the level has no loadout of its own, and the loader keeps its settings.
    if (arsenal.Loadout.empty() || !player) return;
    auto* loader = player->GetComponentInChildren<PlayerEquipmentLoader>(true);
    if (!loader) return;
    std::string* keys[4] = {&loader->KeyFirst, &loader->KeySecond, &loader->KeyGrenade1, &loader->KeyGrenade2};
    // The position in the list picks the slot: a list of three sets the first, the second and the
    // first grenade key and leaves KeyGrenade2 as it was. Entries past the fourth are ignored.
    for (size_t i = 0; i < 4 && i < arsenal.Loadout.size(); ++i) *keys[i] = arsenal.Loadout[i];
    loader->LoadSource = PlayerEquipmentLoader::LoadSources::Keys;
    loader->OverrideFromUserData = true;
}

// The scope mode alone is behind a flag; the lists decide for themselves, as an empty one places
// nothing. The scanner may come before the pickups because it is set up from the arsenal's list,
// not from the placed objects.
void PlaceLevelArsenal(const LevelArsenal& arsenal, const std::vector<Transform*>& stops, Humanoid* player,
                       PlayerHealth* health, LevelManager* manager, const LevelCanvasParts& canvas) {
    PlaceRevival(player, health, manager, canvas);
    PlaceKillSeries(manager);
    PlaceScanner(arsenal, canvas);
    PlacePickups(arsenal);
    PlaceStands(arsenal, stops, player);
    if (arsenal.SniperMode) PlaceSniperMode(arsenal, canvas);
}
