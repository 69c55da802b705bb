/*
 * Turns a LevelLayout into a playable scene, and selects the mission that a level belongs to.
 * BuildLevel makes one wave per route stop, sorts enemies and extra objectives into the waves,
 * switches off all but the first, and then adds the level frame, camera and canvas. In play,
 * control passes through events: the initializer starts the first wave, a cleared wave calls its
 * sendOn function, and that moves the player and starts the next one. Callbacks hold Ref handles
 * because they run long after the build has returned. The wave index equals the route index
 * throughout, and layout.Wire runs last, when all the parts exist.
 */
#include "content/scenes/LevelBuilder.h"

#include <functional>
#include <memory>

#include "actors/player/PlayerHealth.h"
#include "actors/targets/PlayerShootTargets.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/cameras/CameraOffsetContainer.h"
#include "actors/cameras/GameCamera.h"
#include "actors/cameras/MainCamera.h"
#include "actors/cameras/ShelterCameraOffsets.h"
#include "characters/helpers/DelayedEvent.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/HumanoidMotion.h"
#include "characters/Inventory.h"
#include "characters/WayPoint.h"
#include "combat/effects/BulletImpactsManager.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/GrenadeStock.h"
#include "combat/weapons/Weapon_PTPGrenade.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "content/scenes/FrameSingletons.h"
#include "content/scenes/LevelPresentation.h"
#include "content/scenes/LoadScreenOverlay.h"
#include "content/templates/LevelCanvas.h"
#include "frame/EventSO.h"
#include "frame/EventSOListener.h"
#include "frame/ui/CanvasFader.h"
#include "frame/ui/PopupContainer.h"
#include "levels/ConditionsController.h"
#include "levels/DynamicRewardModule_Headshots.h"
#include "levels/DynamicRewardModule_Kills.h"
#include "levels/GameCanvas.h"
#include "levels/LevelInfoSO.h"
#include "levels/LevelInitializer.h"
#include "levels/LevelManager.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/core/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/core/Routine.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/render/Rendering.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"
#include "services/LevelAnalytics.h"

namespace {
// Cover is walkable as well as ground, so both count as walkable colliders when the navigation
// mesh is baked.
SceneObject* Block(const char* name, const LevelBlock& b, Transform* parent) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(b.Center);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = b.Size;
    c->walkable = true;
    // Ground and cover are concrete to the impact effects and sounds.
    static auto concrete = std::make_shared<PhysicMaterial>("Concrete");
    // The material is created on the first call and shared by all later blocks, also those of
    // levels built afterwards.
    c->sharedMaterial = concrete;
    // The name picks the colour: "Ground" gets the ground colour and any other name the cover
    // colour.
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Cube, b.Size,
                          std::string(name) == "Ground" ? PrimitiveVisuals::Ground : PrimitiveVisuals::Cover);
    return o;
}

// A way point facing `forward` with its cover spot as a child.
WayPoint* Stop(const char* name, Vector3 at, Vector3 forward, Shelter::ShelterType type, Shelter::DirectionType side,
               Transform* parent) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->transform()->SetRotation(Quaternion::LookRotation(forward, Vector3::up()));
    auto* point = o->AddComponent<WayPoint>();
    // BuildLevel looks this child up by the name "Shelter" to add the camera offsets, so both
    // places must change together.
    auto* shelterObject = SceneObject::Create("Shelter", o->transform());
    auto* shelter = shelterObject->AddComponent<Shelter>();
    shelter->Type = type;
    shelter->Direction = side;
    return point;
}

// A camera offset pair: where the camera sits behind the anchor normally and while leaning out.
CameraOffsetContainer* Offsets(const char* name, Transform* parent, Vector3 def, Vector3 shoot) {
    auto* o = SceneObject::Create(name, parent);
    auto* c = o->AddComponent<CameraOffsetContainer>();
    // The offsets are local, and a negative z lies behind the anchor. The camera looks down 7
    // degrees normally and 5 while leaning out.
    auto* d = SceneObject::Create("DefaultOffset", o->transform())->transform();
    d->SetLocalPosition(def);
    d->SetLocalEulerAngles({7, 0, 0});
    auto* s = SceneObject::Create("ShootOffset", o->transform())->transform();
    s->SetLocalPosition(shoot);
    s->SetLocalEulerAngles({5, 0, 0});
    c->DefaultOffset = d;
    c->ShootOffset = s;
    return c;
}

// Sends the player on and starts the next wave when a wave is cleared.
struct Wave {
    // One stop of the route with what must be cleared there. Besides soldiers, the list also takes
    // the objects placed by the layout's extras.
    WayPoint* point = nullptr;
    std::vector<SceneObject*> soldiers;
};

// Wakes the wave, then gives each grenade carrier its own timer. Called from sendOn for later
// waves and from the initializer's start event for the first, so the grenade delay counts from the
// wave's start and not from the scene's build.
void StartWave(const Wave& wave, float grenadeDelay) {
    for (SceneObject* s : wave.soldiers) s->SetActive(true);
    // Soldiers carrying a grenade may throw it once the wave has been fighting a while.
    for (SceneObject* s : wave.soldiers) {
        auto* bot = s->GetComponent<SimpleBot>();
        // Extras may have no SimpleBot, and most of the timer's work makes no sense for a bot
        // without a grenade weapon, so both are passed over.
        if (!bot || !bot->GrenadeWeapon()) continue;
        Ref<SimpleBot> armed = bot;
        auto* timer = s->AddComponent<DelayedEvent>();
        timer->Delay = grenadeDelay;
        // The bot may be dead or gone when the delay runs out, so the callback checks both before
        // it acts.
        timer->CallEvent.AddListener(bot, [armed] {
            if (armed && armed->IsAlive()) armed->ActivateGrenadeState();
        });
        timer->Call();
    }
}
}  // namespace

// Fills in what follows from the name: "Level_2" gives the asset "Levels/Level_2". The caller adds
// the route, blocks and enemies, and BuildLevel needs at least one stop in the route.
LevelLayout LevelLayoutOf(const std::string& sceneName) {
    LevelLayout l;
    l.SceneName = sceneName;
    l.LevelAsset = "Levels/" + sceneName;
    l.PlayerSpawn = {0, 0, -2};
    return l;
}

void BuildLevel(const LevelLayout& layout) {
    CombatLayers::Setup();
    PlaceFrameSingletons();
    LoadScreen* loader = PlaceLoadScreen();

    auto* fx = SceneObject::Create("BulletImpactsManager");
    fx->AddComponent<BulletImpactsManager>()->Impacts = AssetRef<ImpactFxSO>("Combat/ImpactFx");
    PlaceImpactSounds(fx);

    auto* sun = SceneObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();

    // Ground and cover, then the navigation mesh over them.
    auto* world = SceneObject::Create("World");
    for (const LevelBlock& b : layout.Ground) Block("Ground", b, world->transform());
    for (const LevelBlock& b : layout.Cover) Block("Cover", b, world->transform());
    // The colliders join the physics world with their creation hooks, after this recipe returns: bake
    // once the scene is built (the agents re-place themselves on the new mesh).
    static ListenerToken s_bakeToken = 0;
    // Drops a listener left by an earlier build whose bake has not run, so at most one bake is
    // waiting. On the first build the token is still 0.
    SceneManager::sceneLoaded().RemoveListener(s_bakeToken);
    // Copied because the listener runs after this function has returned, when the layout may no
    // longer exist.
    const std::string sceneName = layout.SceneName;
    s_bakeToken = SceneManager::sceneLoaded().AddListener([sceneName](Scene*) {
        // The listener removes itself before baking; otherwise each later scene load would bake
        // again.
        SceneManager::sceneLoaded().RemoveListener(s_bakeToken);
        s_bakeToken = 0;
        if (!NavMesh::BakeFromColliders()) Log::Error("Level " + sceneName + ": navigation mesh not baked");
    });

    // Holds back the creation hooks until this function ends, so components wake with the fields
    // and links that are set on them further down.
    CreationBatch batch;

    // Camera offsets: one default pair and one per cover pose.
    auto* offsetsRoot = SceneObject::Create("CameraOffsets");
    // Close behind the shoulder on the side the player leans out to, so the enemies read as figures.
    CameraOffsetContainer* defaultOffsets = Offsets("Default", offsetsRoot->transform(), {0.9f, 0.5f, -2.8f}, {0.85f, 0.5f, -2.1f});
    // Leaning left carries the camera from 0.9 right of the anchor to 1.0 left of it, so it looks
    // past the cover's open side. StayRight is the mirror image.
    CameraOffsetContainer* stayLeft = Offsets("StayLeft", offsetsRoot->transform(), {0.9f, 0.45f, -2.6f}, {-1.0f, 0.45f, -2.0f});
    CameraOffsetContainer* stayRight = Offsets("StayRight", offsetsRoot->transform(), {-0.9f, 0.45f, -2.6f}, {1.0f, 0.45f, -2.0f});
    CameraOffsetContainer* sit = Offsets("Sit", offsetsRoot->transform(), {0.9f, 0.35f, -2.6f}, {0.85f, 0.5f, -2.0f});
    // Over the wall: the player rises behind it, the camera over the right shoulder.
    CameraOffsetContainer* up = Offsets("Up", offsetsRoot->transform(), {0.9f, 0.5f, -2.8f}, {0.85f, 0.5f, -2.1f});

    // The player and the route.
    SceneObject* playerObject = Place("Player");
    if (!playerObject) {
        Log::Error("Level " + layout.SceneName + ": no player template");
        return;
    }
    playerObject->transform()->SetPosition(layout.PlayerSpawn);
    ApplyLevelLoadout(layout.Arsenal, playerObject);
    auto* player = playerObject->GetComponent<Humanoid>();
    // May be null; the listener for the player's death is added only when the component is there.
    auto* playerHealth = playerObject->GetComponent<PlayerHealth>();
    SceneObject::Create("ShootTargets")->AddComponent<PlayerShootTargets>();

    auto* route = SceneObject::Create("Route");
    std::vector<Wave> waves;
    // All stops face along +z. A wave is added for each stop, also for one without enemies, which
    // keeps waves[i] matched to Route[i].
    for (size_t i = 0; i < layout.Route.size(); ++i) {
        const LevelStop& s = layout.Route[i];
        WayPoint* point = Stop(("WayPoint_" + std::to_string(i)).c_str(), s.Position, Vector3::forward(), s.Type, s.Side,
                               route->transform());
        auto* cameraOffsets = point->transform()->Find("Shelter")->gameObject()->AddComponent<ShelterCameraOffsets>();
        cameraOffsets->StayLeft = stayLeft;
        cameraOffsets->StayRight = stayRight;
        // The sitting pose uses one offset pair for both sides, so the camera stays over the right
        // shoulder whichever way the cover opens.
        cameraOffsets->SitLeft = sit;
        cameraOffsets->SitRight = sit;
        cameraOffsets->Stay = up;
        waves.push_back({point, {}});
    }
    if (waves.empty()) {
        Log::Error("Level " + layout.SceneName + ": no route");
        return;
    }

    // The channels and modules that count kills and headshots.
    EventSO* killChannel = Resources::Load<EventSO>(LevelAssets::KillEvent);
    EventSO* headshotChannel = Resources::Load<EventSO>(LevelAssets::HeadshotEvent);

    auto* enemiesRoot = SceneObject::Create("Enemies");
    std::vector<Ref<SceneObject>> allEnemies;
    // A single kind is enough for the whole level, because all throwers get their weapon from the
    // same "Combat/BotGrenadeWeapon" template.
    ObjectTemplate grenadeKind;
    size_t grenadeThrowers = 0;
    for (size_t i = 0; i < layout.Enemies.size(); ++i) {
        const LevelEnemy& e = layout.Enemies[i];
        // The index is checked while it is still signed, since the casts below would turn -1 into
        // a huge number. With three stops, 0 to 2 are accepted, and an enemy of stop 3 is logged
        // and left out.
        if (e.Stop < 0 || e.Stop >= static_cast<int>(waves.size())) {
            Log::Error("Level " + layout.SceneName + ": enemy of an unknown stop skipped");
            continue;
        }
        // The direction from the cover to the player's stop, flattened so that the soldier stands
        // upright. A stop at {0, 0, 10} and a cover at {3, 1, 14} give {-3, -1, -4}, then {-3, 0,
        // -4}, normalized to {-0.6, 0, -0.8}.
        Vector3 toPlayer = waves[static_cast<size_t>(e.Stop)].point->transform()->position() - e.Cover;
        toPlayer.y = 0;
        WayPoint* cover = Stop(("EnemyCover_" + std::to_string(i)).c_str(), e.Cover, toPlayer.normalized(), e.Type,
                               e.Side, enemiesRoot->transform());
        SceneObject* soldier = Place(e.Helmet ? "EnemySoldierHelmet" : "EnemySoldier", enemiesRoot->transform());
        if (!soldier) continue;
        soldier->name = "EnemySoldier_" + std::to_string(i);
        soldier->transform()->SetPosition(e.Spawn);
        soldier->transform()->SetRotation(Quaternion::LookRotation(toPlayer.normalized(), Vector3::up()));
        auto* bot = soldier->GetComponent<SimpleBot>();
        // The soldier is placed at Spawn but gets the cover as its target point, so the two
        // positions can differ.
        bot->TargetPoint = cover;
        // Current and maximum health get the same value, so the soldier begins at full health.
        bot->SetHealth(e.Health);
        bot->SetMaxHealth(e.Health);
        // The cast gives null for another kind of weapon or none, and such a soldier keeps the
        // damage of its template.
        if (auto* rifle = dynamic_cast<Weapon_Rifle*>(SimpleBot::GetWeaponInChilds(soldier->transform()))) rifle->Damage = e.Damage;
        // Each step may fail: without an equip controller, an inventory, the template or the
        // weapon component, the soldier fights without a grenade and is not counted as a thrower.
        if (e.Grenade)
            if (Inventory* inv = bot->Controlled->EquipController ? bot->Controlled->EquipController->Inventory.Get() : nullptr)
                if (SceneObject* g = Place("Combat/BotGrenadeWeapon", inv->transform()))
                    if (auto* w = g->GetComponent<Weapon_PTPGrenade>()) {
                        w->Prepare();
                        // A grenade in hand for every thrower, built now so that the fight builds none.
                        grenadeKind = w->EjectedTemplate;
                        ++grenadeThrowers;
                    }
        // Deaths and headshots feed the reward modules through their channels.
        bot->DeadEvent.AddListener(bot, [killChannel](DamageData) {
            if (killChannel) killChannel->Call();
        });
        bot->HeadshotEvent.AddListener(bot, [headshotChannel] {
            if (headshotChannel) headshotChannel->Call();
        });
        BindWhizzes(playerObject, soldier);
        // Each soldier is listed twice: in its wave, which decides when the player moves on, and
        // in allEnemies, which decides when the level is won.
        waves[static_cast<size_t>(e.Stop)].soldiers.push_back(soldier);
        allEnemies.push_back(soldier);
    }
    // Reserves one grenade per thrower, so three throwers give three. With no throwers grenadeKind
    // was never filled, hence the test.
    if (grenadeThrowers > 0) GrenadeStock::Reserve(grenadeKind, grenadeThrowers);
    for (size_t i = 0; i < layout.Extras.size(); ++i) {
        const LevelExtra& x = layout.Extras[i];
        if (x.Stop < 0 || x.Stop >= static_cast<int>(waves.size()) || !x.Place) {
            Log::Error("Level " + layout.SceneName + ": objective of an unknown stop skipped");
            continue;
        }
        // The extra makes its own object, which then joins the wave and the win list just as a
        // soldier does. A null result adds nothing to either.
        SceneObject* o = x.Place(enemiesRoot->transform());
        if (!o) continue;
        waves[static_cast<size_t>(x.Stop)].soldiers.push_back(o);
        allEnemies.push_back(o);
    }
    // Later waves wait out of sight until the player is sent to their stop.
    for (size_t w = 1; w < waves.size(); ++w)
        for (SceneObject* s : waves[w].soldiers) s->SetActive(false);

    // The level frame.
    auto* levelObject = SceneObject::Create("LevelManager");
    auto* manager = levelObject->AddComponent<LevelManager>();
    manager->Player = player;
    manager->CurrentLevel = AssetRef<LevelInfoSO>(layout.LevelAsset);
    manager->MenuSceneName = "MainMenu";
    manager->Loader = loader;
    manager->StartEvent = AssetRef<EventSO>(LevelAssets::StartEvent);
    manager->WinEvent = AssetRef<EventSO>(LevelAssets::WinEvent);
    manager->FailEvent = AssetRef<EventSO>(LevelAssets::FailEvent);

    auto* kills = SceneObject::Create("KillsReward", levelObject->transform())->AddComponent<DynamicRewardModule_Kills>();
    kills->Item = AssetRef<RewardItemSO>(LevelAssets::Money);
    kills->Listen = AssetRef<EventSO>(LevelAssets::KillEvent);
    kills->PerHeadCount = 5;
    auto* headshots = SceneObject::Create("HeadshotsReward", levelObject->transform())->AddComponent<DynamicRewardModule_Headshots>();
    headshots->Item = AssetRef<RewardItemSO>(LevelAssets::Gold);
    headshots->Listen = AssetRef<EventSO>(LevelAssets::HeadshotEvent);
    manager->RewardModules = {kills, headshots};

    // The black overlay the level opens with.
    RectTransform* overlay = RectTransform::Create("LevelOverlay");
    overlay->gameObject()->AddComponent<Canvas>()->sortingOrder = 900;
    auto* overlayGroup = overlay->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* black = RectTransform::Create("Black", overlay->transform());
    black->SetAnchors({0, 0}, {1, 1});
    black->SetSizeDelta({0, 0});
    black->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 1);
    auto* fader = overlay->gameObject()->AddComponent<CanvasFader>();
    fader->CanvasGroup = overlayGroup;
    fader->FadeSpeed = 2;
    manager->Fader = fader;

    auto* initializer = levelObject->AddComponent<LevelInitializer>();
    initializer->StartWayPoint = waves.front().point;
    initializer->UseTeleport = false;
    initializer->AutoStart = true;
    initializer->StartDelay = 1;

    // Objectives: every soldier dead wins; each cleared wave sends the player to the next stop.
    auto* objectives = SceneObject::Create("Objectives", levelObject->transform())->AddComponent<ConditionsController>();
    // This list spans all waves, including those still switched off, while each "Wave_" controller
    // below holds just its own.
    objectives->Conditions = allEnemies;
    Ref<LevelManager> managerRef = manager;
    objectives->OnComplete.AddListener(manager, [managerRef] { managerRef->LevelEnd(true); });
    const float grenadeDelay = layout.GrenadeDelay;
    // Starts with functions that do nothing, and the loop replaces all but the last. With three
    // stops, entries 0 and 1 send the player on, and calling entry 2 is harmless.
    std::vector<std::function<void()>> sendOn(waves.size(), [] {});
    for (size_t w = 0; w + 1 < waves.size(); ++w) {
        Ref<Humanoid> who = player;
        Ref<WayPoint> next = waves[w + 1].point;
        Wave nextWave = waves[w + 1];
        // Held as Refs because soldiers may be gone before their wave starts; the callback skips
        // the empty ones.
        std::vector<Ref<SceneObject>> nextSoldiers(nextWave.soldiers.begin(), nextWave.soldiers.end());
        // The function is copied into the event and into LevelParts. Sharing the flag through a
        // pointer lets all the copies see that the player was already sent, where a plain bool
        // would be separate in each copy and could start the wave twice.
        auto sent = std::make_shared<bool>(false);
        sendOn[w] = [who, next, nextSoldiers, grenadeDelay, sent] {
            if (*sent || !who || !next) return;
            IHealth* h = who->Health();
            // A dead player is not sent on. The flag is set after these checks, so a refused call
            // does not use up the one allowed. A player without a health object counts as alive.
            if (h && !h->IsAlive()) return;
            *sent = true;
            // A scripted scene may have walked the player there already.
            if (!who->Motion || who->Motion->Target.Get() != next.Get()) who->GoTo(next.Get());
            Wave wave;
            for (const auto& s : nextSoldiers)
                if (s) wave.soldiers.push_back(s.Get());
            StartWave(wave, grenadeDelay);
        };
        // A scripted stop gets no controller, so clearing its soldiers does not move the player.
        // Its script receives sendOn[w] through LevelParts and calls it when the scene is over.
        if (w < layout.Route.size() && layout.Route[w].Scripted) continue;
        auto* waveObjectives =
            SceneObject::Create("Wave_" + std::to_string(w), levelObject->transform())->AddComponent<ConditionsController>();
        for (SceneObject* s : waves[w].soldiers) waveObjectives->Conditions.push_back(s);
        waveObjectives->OnComplete.AddListener(manager, sendOn[w]);
    }
    {
        // The first wave was not switched off, so activating it again changes little; what
        // StartWave adds here is the grenade timers, counted from the level's start event. The
        // player needs no sending, as the initializer already has the first stop.
        Wave first = waves.front();
        std::vector<Ref<SceneObject>> firstSoldiers(first.soldiers.begin(), first.soldiers.end());
        initializer->StartEvent.AddListener(manager, [firstSoldiers, grenadeDelay] {
            Wave wave;
            for (const auto& s : firstSoldiers)
                if (s) wave.soldiers.push_back(s.Get());
            StartWave(wave, grenadeDelay);
        });
    }

    // The player's death loses the level.
    if (playerHealth)
        playerHealth->DeadEvent.AddListener(manager, [managerRef](DamageData) { managerRef->LevelEnd(false); });

    // Camera: the level camera follows the target on the player, offset by the cover pose.
    auto* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    // Starts the camera near the player, so that following does not begin with a sweep from the
    // origin. The usual spawn {0, 0, -2} gives {0.7, 2.1, -5.2}.
    cameraObject->transform()->SetPosition(layout.PlayerSpawn + Vector3{0.7f, 2.1f, -3.2f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 36;
    auto* mainCamera = cameraObject->AddComponent<MainCamera>();
    mainCamera->GetCamera = camera;
    // Follows the camera target closely: the lean-out and the cover changes show at once, smoothed.
    mainCamera->FollowDamping = 8;
    auto* gameCamera = cameraObject->AddComponent<GameCamera>();
    gameCamera->Camera = mainCamera;
    gameCamera->Player = player;
    gameCamera->DefaultCameraOffsets = defaultOffsets;
    PlaceCameraFeel(gameCamera);

    // The in-level canvas and the channel wiring of its screens.
    LevelCanvasParts canvas = PlaceLevelCanvas(player);
    Ref<GameCanvas> game = canvas.canvas;
    // Each call makes its own listener object and drops the event's arguments. The start, win and
    // fail channels are used twice, for the canvas and for the analytics, so two objects share
    // each name.
    auto listen = [&](const char* channel, std::function<void()> action) {
        auto* l = SceneObject::Create(std::string("Listener_") + channel, levelObject->transform())->AddComponent<EventSOListener>();
        l->Listen = AssetRef<EventSO>(channel);
        l->CallEvent.AddListener(l, [action](const std::string&, const EventValues*) { action(); });
    };
    listen(LevelAssets::StartEvent, [game] { if (game) game->OnStartGame(); });
    listen(LevelAssets::WinEvent, [game] { if (game) game->OnWin(); });
    listen(LevelAssets::FailEvent, [game] { if (game) game->OnFail(); });

    std::vector<Transform*> stops;
    for (const Wave& w : waves) stops.push_back(w.point->transform());
    PlaceLevelArsenal(layout.Arsenal, stops, player, playerHealth, manager, canvas);

    // Level analytics: the win channel is raised before the level's progress moves on.
    Ref<OrvantisSDK::LevelAnalytics> levelAnalytics = levelObject->AddComponent<OrvantisSDK::LevelAnalytics>();
    listen(LevelAssets::StartEvent, [levelAnalytics] { if (levelAnalytics) levelAnalytics->StartLevelEvent(); });
    listen(LevelAssets::WinEvent, [levelAnalytics] { if (levelAnalytics) levelAnalytics->WinEvent(); });
    listen(LevelAssets::FailEvent, [levelAnalytics] { if (levelAnalytics) levelAnalytics->LoseEvent(); });

    // Dialogs (offers) need a container.
    RectTransform* popups = RectTransform::Create("Popups", canvas.root->transform());
    popups->SetAnchors({0, 0}, {1, 1});
    popups->SetSizeDelta({0, 0});
    popups->gameObject()->AddComponent<PopupContainer>();

    // Optional hook for a level's own scripted scenes. It comes last so that it can use the
    // finished stops, enemies and manager.
    if (layout.Wire) {
        LevelParts parts;
        parts.Player = player;
        parts.Manager = manager;
        parts.Initializer = initializer;
        for (const Wave& w : waves) parts.Stops.push_back(w.point);
        parts.Enemies = enemiesRoot->transform();
        // Indexed like Stops: SendOn[0] takes the player from the first stop to the second.
        parts.SendOn = sendOn;
        layout.Wire(parts);
    }
}

// Makes the selected mission and its level index agree with the given level, as when a level scene
// is opened directly. If an asset is missing or the level is not in the mission, it logs an error
// and leaves the selection alone.
void SelectMissionOf(const char* missionAsset, const char* levelAsset) {
    MissionSO* mission = Resources::Load<MissionSO>(missionAsset);
    LevelInfoSO* level = Resources::Load<LevelInfoSO>(levelAsset);
    if (!mission || !level) {
        Log::Error(std::string("The level's mission or the level is missing: ") + missionAsset + ", " + levelAsset);
        return;
    }
    int index = -1;
    // Levels are compared by pointer, so this relies on both references leading to the same loaded
    // object. The search does not stop at a match: a level listed at 0 and 2 gives 2.
    for (int i = 0; i < mission->LevelCount(); ++i)
        if (mission->Levels[static_cast<size_t>(i)].Get() == level) index = i;
    if (index < 0) {
        Log::Error(level->SceneName + " is not a level of " + mission->Key);
        return;
    }
    if (MissionController::Selected.Get() != mission) {
        Log::Info("Mission " + mission->Key + " selected for " + level->SceneName);
        MissionController::Selected = mission;
    }
    // Written only when it differs, so a level reached in the normal way leaves the mission's
    // progress untouched.
    if (mission->LevelIndex() != index) mission->LevelIndex(index);
}
