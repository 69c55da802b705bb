// A developer range for the stand-alone gun and the image effects: a gunner fires bursts at a wall while
// the crosshair on the screen spreads and settles, a figure dissolves above a rising fade line, and the
// camera's night vision comes on after a few seconds.
#include <cmath>

#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"
#include "combat/CombatLayers.h"
#include "combat/effects/BulletImpactsManager.h"
#include "combat/effects/DiffuseFadeController.h"
#include "combat/effects/NightVisionImageEffect.h"
#include "combat/weapons/DynamicCrosshair.h"
#include "combat/weapons/Gun.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/FrameSingletons.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"

namespace PV = PrimitiveVisuals;

namespace {
// Drives the range: bursts on the gun, the fade line's climb, night vision after four seconds.
class GunRangeDriver : public SceneComponent {
public:
    // Update checks each of these three references on its own, so the range keeps running the
    // other parts when one is empty.
    Ref<Gun> Target;
    Ref<NightVisionImageEffect> Vision;
    Ref<DiffuseFadeController> Figure;
    // Counting from Start makes the cycles in Update begin at zero, however long the program has
    // been running.
    void Start() override { _start = Time::time(); }
    void Update() override {
        const float t = Time::time() - _start;
        if (Gun* g = Target.Get()) {
            // The trigger is held for the first 0.6 seconds of each 1.4-second cycle: at t = 3.0
            // the remainder is 0.2 and the gun fires, at t = 2.2 it is 0.8 and the gun rests.
            g->ShootingInput = std::fmod(t, 1.4f) < 0.6f;
            // The reload is asked for before the count reaches zero, and again on each frame that
            // still finds fewer than five rounds.
            if (g->BulletsCount < 5) g->Reload(g->BulletsMax);
        }
        if (NightVisionImageEffect* v = Vision.Get()) v->SetActive(t > 4);
        if (DiffuseFadeController* f = Figure.Get()) {
            // The line climbs from 0.2 to just under 2.2 in four seconds, then drops back: t = 3
            // gives 1.7 and t = 5 gives 0.7. UpdateMaterial comes after this, so it works with the
            // new height.
            f->Height = 0.2f + std::fmod(t * 0.5f, 2.0f);
            f->UpdateMaterial();
        }
    }

private:
    float _start = 0;
};

// The collider and the cube take the same size, so what is seen matches what can be hit.
SceneObject* Block(const char* name, Vector3 at, Vector3 size, Color color) {
    auto* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    PV::Add(o->transform(), PrimitiveType::Cube, size, color);
    return o;
}

// Both anchors sit at the parent's centre, so the size delta is the bar's actual size and
// positions count from that centre. The image takes no raycasts, which keeps the crosshair from
// catching pointer input.
RectTransform* Bar(Transform* parent, const char* name, Vector2 size) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetSizeDelta(size);
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = Color(0.95f, 0.95f, 0.9f, 0.95f);
    image->raycastTarget = false;
    return r;
}

void BuildGunRange() {
    CombatLayers::Setup();
    PlaceFrameSingletons();
    SceneObject::Create("BulletImpactsManager")->AddComponent<BulletImpactsManager>()->Impacts =
        AssetRef<ImpactFxSO>("Combat/ImpactFx");
    auto* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, 30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;

    // A centre at -0.5 with a height of 1 puts the top at y = 0, where the gunner stands. The
    // crates' centres are likewise half their heights above it.
    Block("Floor", {0, -0.5f, 10}, {16, 1, 30}, PV::Ground)->GetComponent<BoxCollider>()->walkable = true;
    Block("Wall", {0, 2, 18}, {16, 5, 1}, PV::Cover);
    Block("Crate", {-3, 0.5f, 10}, {1, 1, 1}, PV::Patrol);
    Block("Crate", {3.5f, 0.75f, 12}, {1.5f, 1.5f, 1.5f}, PV::Machine);

    // A figure that dissolves above the fade line.
    auto* figure = SceneObject::Create("FadingFigure");
    figure->transform()->SetPosition({1.5f, 1, 8});
    // A material made for this body alone, so the moving fade line changes nothing else in the
    // range.
    auto fadeMaterial = std::make_shared<Material>("DiffuseFade");
    MeshRenderer* body = PV::Add(figure->transform(), PrimitiveType::Capsule, {0.8f, 1, 0.8f}, PV::Enemy);
    body->SetSharedMaterial(fadeMaterial);
    auto* fade = body->gameObject()->AddComponent<DiffuseFadeController>();
    fade->Fade = 0.3f;
    fade->MainColor = PV::Enemy;
    fade->FadeColor = Color(1, 0.8f, 0.2f, 1);

    // The gunner and the gun in its hands.
    auto* gunner = SceneObject::Create("Gunner");
    gunner->transform()->SetPosition({-0.6f, 0, 1});
    auto* hub = gunner->AddComponent<Humanoid>();
    // No player template is used here, so the humanoid, its weapon controller and, further down,
    // the selected weapon are linked by hand.
    hub->WeaponController = gunner->AddComponent<HumanoidWeaponsController>();
    auto* gunObject = SceneObject::Create("StandaloneGun", gunner->transform());
    gunObject->transform()->SetLocalPosition({0, 1.3f, 0.4f});
    PV::Add(gunObject->transform(), PrimitiveType::Cube, {0.08f, 0.12f, 0.7f}, PV::Gun);
    // The barrel's cube is 0.7 long and ends at 0.35, so a muzzle at 0.4 lies just in front of it.
    auto* muzzle = SceneObject::Create("Muzzle", gunObject->transform());
    muzzle->transform()->SetLocalPosition({0, 0.02f, 0.4f});
    auto* gun = gunObject->AddComponent<Gun>();
    gun->ShootPoint = muzzle->transform();
    gun->ShotDelay = 0.09f;
    gun->Damage = 10;
    gun->Accuracy = 3;
    // Without a registered tracer template the gun keeps the value it was created with.
    if (const ObjectTemplate* tracer = TemplateRegistry::Find("Combat/BulletTracer")) gun->BulletTracer = *tracer;
    hub->WeaponController->SelectedWeapon = gunObject->AddComponent<Weapon>();

    auto* cameraObject = SceneObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetPosition({0, 1.8f, -1.5f});
    cameraObject->transform()->SetEulerAngles({6, 0, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = Color(0.45f, 0.6f, 0.75f, 1);
    auto* vision = cameraObject->AddComponent<NightVisionImageEffect>();
    vision->Power = 0;

    // The crosshair: four bars that part with each shot.
    auto* canvasObject = SceneObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    RectTransform* root = RectTransform::Create("DynamicCrosshair", canvasObject->transform());
    root->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    root->SetSizeDelta({200, 200});
    auto* crosshair = root->gameObject()->AddComponent<DynamicCrosshair>();
    crosshair->Target = hub;
    crosshair->Increasing = 0.25f;
    crosshair->Attenutaion = 0.8f;
    crosshair->ChangeSpeed = 12;
    struct Arm {
        const char* name;
        Vector2 size;
        Vector3 rest, spread;
    };
    // Each arm moves outwards along its own axis, from 26 to 70 units off the centre.
    for (const Arm& a : {Arm{"Top", {6, 28}, {0, 26, 0}, {0, 70, 0}}, Arm{"Bottom", {6, 28}, {0, -26, 0}, {0, -70, 0}},
                         Arm{"Left", {28, 6}, {-26, 0, 0}, {-70, 0, 0}}, Arm{"Right", {28, 6}, {26, 0, 0}, {70, 0, 0}}}) {
        RectTransform* bar = Bar(root->transform(), a.name, a.size);
        bar->transform()->SetLocalPosition(a.rest);
        // The bar was just put at the same rest position that is handed over here, so the two must
        // stay equal or it would jump when the crosshair takes over.
        crosshair->Parts.push_back({bar->transform(), a.rest, a.spread, {1, 1, 1}, {1.3f, 1.3f, 1}});
    }
    // The dot is not added to Parts, so it marks the centre while the bars move.
    Bar(root->transform(), "Dot", {6, 6});

    // Made last because it needs the gun, the vision effect and the fade controller built above.
    auto* driver = SceneObject::Create("RangeDriver")->AddComponent<GunRangeDriver>();
    driver->Target = gun;
    driver->Vision = vision;
    driver->Figure = fade;
}

// Constructed at program start-up, this ties the scene name to the recipe; the function is local
// to the file, so the registration is the way in.
const SceneRecipeRegistration s_range("GunRange", &BuildGunRange);
}  // namespace
