#include "content/scenes/FirstMissionTraining.h"

#include <memory>
#include <vector>

#include "actors/player/PlayerControllsUI.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "characters/Inventory.h"
#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/CombatLayers.h"
#include "combat/weapons/IWeaponConsumable.h"
#include "combat/weapons/Weapon.h"
#include "content/scenes/LevelBuilder.h"
#include "content/templates/MenuWidgets.h"
#include "content/templates/PrimitiveVisuals.h"
#include "frame/ui/CanvasFader2.h"
#include "levels/ConditionsController.h"
#include "levels/GameCanvas.h"
#include "levels/LevelInitializer.h"
#include "levels/tutorials/AIDUsageTutorial.h"
#include "levels/tutorials/ShootTarget.h"
#include "levels/tutorials/ThrowGrenadeTutorial.h"
#include "levels/tutorials/TutorialObject.h"
#include "levels/tutorials/TutorialsHandler.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Ui.h"

namespace PV = PrimitiveVisuals;
using namespace MenuWidgets;

namespace {
// Watches the grenade in hand after the guide: its throw (its count going down) ends the lesson.
class GrenadeThrowWatch : public SceneComponent {
public:
    void Arm(Weapon* grenade, std::function<void()> thrown) {
        _armed = grenade;
        _count = CountOf(grenade);
        _thrown = std::move(thrown);
    }
    void Update() override {
        if (!_thrown || !_armed || CountOf(_armed.Get()) >= _count) return;
        auto done = std::move(_thrown);
        _thrown = nullptr;
        done();
    }
    static int CountOf(Weapon* w) {
        auto* stock = dynamic_cast<IWeaponConsumable*>(w);
        return stock ? stock->Count() : 0;
    }

private:
    Ref<Weapon> _armed;
    int _count = 0;
    std::function<void()> _thrown;
};

// Runs what it is given on the next frame: a step's CompleteEvent comes before the handler lets the step
// go, so the next step is tried a frame later.
class NextFrame : public SceneComponent {
public:
    void Later(std::function<void()> f) { _queue.push_back(std::move(f)); }
    void Update() override {
        std::vector<std::function<void()>> due;
        due.swap(_queue);
        for (auto& f : due) f();
    }

private:
    std::vector<std::function<void()>> _queue;
};

TutorialObject* Step(const char* id, Transform* parent, SceneObject* content) {
    auto* o = SceneObject::Create(id, parent);
    auto* step = o->AddComponent<TutorialObject>();
    step->ID = id;
    step->Content = content;
    if (content) content->SetActive(false);
    return step;
}

// Tries the step; a step seen before (or one that cannot show) is passed at once.
void Run(TutorialObject* step, const std::function<void()>& next) {
    if (!step) return next();
    if (!step->TryActivate()) {
        if (!step->IsCompleted()) Log::Warning("Training step " + step->ID + " could not show; passed", step->gameObject());
        next();
    }
}

// A training board's swing: a spring that stands it up and damps a swing out in about three seconds; a
// bullet's push tips it back by some 20 degrees, a harder one at its fall lays it back.
constexpr float kBoardHealth = 100;
constexpr float kBoardMass = 4;
constexpr float kBoardSpring = 120;  // newton-metres per radian
constexpr float kBoardDamper = 9;
constexpr float kBoardLightPush = 10;  // newton-seconds along the shot
constexpr float kBoardHardPush = 20;
constexpr float kBoardDownAngle = 80;  // degrees about its foot's x: lying back, away from the shooter

SceneObject* Board(const char* name, Transform* parent, Vector3 at) {
    auto* o = SceneObject::Create(name, parent);
    o->layer = CombatLayers::EnemyBody;
    o->transform()->SetPosition(at);
    PV::Add(o->transform(), PrimitiveType::Cube, {0.7f, 1.1f, 0.08f}, Color(0.9f, 0.85f, 0.75f), {0, 0.95f, 0});
    PV::Add(o->transform(), PrimitiveType::Cube, {0.3f, 0.3f, 0.1f}, Color(0.8f, 0.15f, 0.1f), {0, 1.1f, -0.01f});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = {0.7f, 1.1f, 0.1f};
    box->center = {0, 0.95f, 0};
    auto* target = o->AddComponent<ShootTarget>();
    // A few hits to bring down, so that a player sees each push it back first.
    target->SetMaxHealth(kBoardHealth);
    target->SetHealth(kBoardHealth);
    auto* aim = SceneObject::Create("Aim", o->transform());
    aim->transform()->SetLocalPosition({0, 1.0f, 0});
    auto* self = aim->AddComponent<ForPlayerShootTarget>();
    Ref<ForPlayerShootTarget> selfRef = self;
    target->DeadEventPhysics.AddListener(target, [selfRef](Vector3, Vector3, Transform*) {
        if (selfRef) selfRef->DisableTarget();
    });

    // Hinged at its foot and sprung upright: a hit pushes it back and it swings up again; the hit that brings
    // it down knocks it over, and the spring then holds it lying back.
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(kBoardMass);
    body->SetUseGravity(false);  // the spring alone says where it rests: up, or lying back once down
    auto* hinge = o->AddComponent<HingeJoint>();
    hinge->axis = {1, 0, 0};
    hinge->useSpring = true;
    hinge->spring = {kBoardSpring, kBoardDamper, 0};
    auto* push = o->AddComponent<SimpleTargetAddforce>();
    push->Target = body;
    push->Joint = hinge;
    push->DeadJointPosition = kBoardDownAngle;
    push->LightForce = kBoardLightPush;
    push->PowerfulForce = kBoardHardPush;
    Ref<SimpleTargetAddforce> pushRef = push;
    target->HitEventPhysics.AddListener(push, [pushRef](Vector3 direction, Vector3 point, Transform* hit) {
        if (pushRef) pushRef->AddForceLight(direction, point, hit);
    });
    target->DeadEventPhysics.AddListener(push, [pushRef](Vector3 direction, Vector3 point, Transform* hit) {
        if (!pushRef) return;
        pushRef->AddForcePowerful(direction, point, hit);
        pushRef->OnDeath();
    });
    return o;
}
}  // namespace

namespace FirstMissionTraining {
bool Seen() {
    for (const char* step : {TargetsStep, AidStep, GrenadeStep})
        if (PreferenceStore::GetInt(TutorialObject::TutorialKeyPrefix + step, 0) == 0) return false;
    return true;
}

void Place(const LevelParts& parts, int stop, std::function<void()> done) {
    auto* canvas = FindObjectOfType<GameCanvas>(true);
    if (!canvas || stop < 0 || stop >= static_cast<int>(parts.Stops.size())) {
        Log::Error("Training: no canvas or no stop");
        return;
    }
    Transform* root = SceneObject::Create("Training")->transform();
    root->gameObject()->AddComponent<TutorialsHandler>();
    Ref<NextFrame> later = root->gameObject()->AddComponent<NextFrame>();
    Humanoid* player = parts.Player;
    const Vector3 at = parts.Stops[static_cast<size_t>(stop)]->transform()->position();

    // The targets: both down completes the step.
    auto* targets = SceneObject::Create("TrainingTargets", root);
    SceneObject* left = Board("TargetLeft", targets->transform(), at + Vector3{-1.6f, 0, 9});
    SceneObject* right = Board("TargetRight", targets->transform(), at + Vector3{1.8f, 0, 11});
    auto* down = targets->AddComponent<ConditionsController>();
    down->Conditions = {left, right};
    TutorialObject* targetsStep = Step(TargetsStep, root, targets);

    // The aid kit: the hint sits over the HUD's aid-kit control.
    auto* aidContent = SceneObject::Create("AidLesson", root);
    auto* aid = aidContent->AddComponent<AIDUsageTutorial>();
    aid->Canvas = canvas;
    Transform* hud = canvas->PlayerControlls ? canvas->PlayerControlls->transform() : canvas->transform();
    const Color hintColor(1, 0.85f, 0.2f, 0.55f);
    RectTransform* pointer = Box(AidPointer, hud, {0.5f, 0.5f}, {0, 0}, {230, 230}, &hintColor);
    pointer->GetComponent<Image>()->raycastTarget = false;
    pointer->gameObject()->SetActive(false);
    aid->AIDPointer = pointer->GetComponent<Image>();
    TutorialObject* aidStep = Step(AidStep, root, aidContent);

    // The grenade: a guide button over the first grenade slot, a hint, a veil over the rest of the HUD.
    auto* grenadeContent = SceneObject::Create("GrenadeLesson", root);
    RectTransform* overlay = RectTransform::Create("GrenadeOverlay", hud);
    overlay->SetAnchors({0, 0}, {1, 1});
    overlay->SetSizeDelta({0, 0});
    const Color veil(0, 0, 0, 0.45f);
    RectTransform* loker = Box("Loker", overlay->transform(), {0.5f, 1}, {0, -400}, {1920, 800}, &veil);
    Transform* slot = hud->FindDeep("GrenadeSlot2");
    Button* guide = TextButton(GrenadeGuide, overlay->transform(), {0.5f, 0}, {100, 90}, {180, 130}, "",
                               Color(1, 0.85f, 0.2f, 0.35f), 30);
    if (slot) guide->transform()->SetPosition(slot->position());
    Text* hintText = Label("Hint", overlay->transform(), {0.5f, 0}, {100, 260}, "点这里拿起手雷，按住开火键瞄准，松开投掷", 36, {1100, 60});
    (void)hintText;
    auto* hintGroup = overlay->gameObject()->AddComponent<CanvasGroup>();
    auto* fader = overlay->gameObject()->AddComponent<CanvasFader2>();
    fader->CanvasGroup = hintGroup;
    overlay->gameObject()->SetActive(false);
    auto* grenade = grenadeContent->AddComponent<ThrowGrenadeTutorial>();
    grenade->Player = player;
    grenade->GrenadeSlotsRoot = overlay->gameObject();
    grenade->Loker = loker->gameObject();
    grenade->Fader = fader;
    grenade->SlotRepetier = guide;
    auto* watch = grenadeContent->AddComponent<GrenadeThrowWatch>();
    TutorialObject* grenadeStep = Step(GrenadeStep, root, grenadeContent);

    // The chain. The grenade's veil goes with its step; swapping comes back for the fight.
    Ref<TutorialObject> t = targetsStep, a = aidStep, g = grenadeStep;
    Ref<Humanoid> who = player;
    Ref<SceneObject> overlayRef = overlay->gameObject();
    auto finish = std::make_shared<std::function<void()>>([who, overlayRef, done] {
        if (overlayRef) overlayRef->SetActive(false);
        if (who && who->EquipController) {
            who->EquipController->CanSwapWeapon = true;
            if (who->EquipController->Inventory && who->EquipController->Inventory->IsSlotContainsItem(0))
                who->EquipController->SelectWeapon(0);
        }
        done();
    });
    auto grenadeNext = [g, who, finish] {
        // Without a grenade in its slot the lesson has nothing to point at: it is passed.
        const bool armed = who && who->EquipController && who->EquipController->Inventory &&
                           who->EquipController->Inventory->IsSlotContainsItem(2) &&
                           GrenadeThrowWatch::CountOf(dynamic_cast<Weapon*>(who->EquipController->Inventory->ItemAt(2))) > 0;
        if (!armed || !g) {
            if (g && !g->IsCompleted()) g->SetAsComplete();
            (*finish)();
            return;
        }
        Run(g.Get(), *finish);
    };
    Ref<GrenadeThrowWatch> watchRef = watch;
    grenade->SelectedEvent.AddListener(grenade, [watchRef, g, who] {
        Inventory* inventory = who && who->EquipController ? who->EquipController->Inventory.Get() : nullptr;
        if (watchRef && inventory) watchRef->Arm(dynamic_cast<Weapon*>(inventory->ItemAt(2)), [g] { if (g) g->Complete(); });
    });
    grenadeStep->CompleteEvent.AddListener(grenadeStep, [finish, later] { if (later) later->Later(*finish); });
    auto aidNext = [a, grenadeNext] { Run(a.Get(), grenadeNext); };
    aid->EndEvent.AddListener(aid, [a] { if (a) a->Complete(); });
    aidStep->CompleteEvent.AddListener(aidStep, [grenadeNext, later] { if (later) later->Later(grenadeNext); });
    down->OnComplete.AddListener(down, [t] { if (t) t->Complete(); });
    targetsStep->CompleteEvent.AddListener(targetsStep, [aidNext, later] { if (later) later->Later(aidNext); });

    // Arriving at the stop begins the stretch.
    Shelter* shelter = nullptr;
    if (Transform* s = parts.Stops[static_cast<size_t>(stop)]->transform()->Find("Shelter")) shelter = s->gameObject()->GetComponent<Shelter>();
    if (!shelter) return;
    auto begun = std::make_shared<bool>(false);
    shelter->EnterEvent.AddListener(targetsStep, [t, who, begun, aidNext](SceneObject* entered) {
        if (*begun || !who || entered != who->gameObject()) return;
        *begun = true;
        Run(t.Get(), aidNext);
    });
}
}  // namespace FirstMissionTraining
