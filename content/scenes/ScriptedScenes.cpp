/*
 * Builds the objects that scripted levels place: two offer dialogs, a charge, a case, loose
 * weapons, camera points and a canvas. The dialogs and the charge are registered as templates and
 * handed out by name for the caller to instantiate, while the rest are put straight into the
 * scene. Child names matter, since parts such as a way point's cover are found by them. Several
 * lookups give nullptr when nothing is found, so their callers have to check.
 */
#include "content/scenes/ScriptedScenes.h"

#include "characters/Shelter.h"
#include "characters/WayPoint.h"
#include "combat/props/ExplodingObject.h"
#include "combat/weapons/Weapon.h"
#include "content/templates/MenuWidgets.h"
#include "content/templates/PrimitiveVisuals.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/ui/DialogPopup.h"
#include "frame/ui/UIScreenView.h"
#include "levels/LevelInfoSO.h"
#include "levels/MissionController.h"
#include "levels/MissionSO.h"
#include "platform/animation/Animation.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace N = ScriptedNames;
namespace PV = PrimitiveVisuals;
using namespace MenuWidgets;

namespace {
SceneObject* Offer(Transform* parent, const std::string& title, const std::string& take) {
    RectTransform* root = Fill(N::OfferView, parent);
    auto* dialog = root->gameObject()->AddComponent<DialogPopup>();
    Vorn::UISystem::UIScreenView* view = Screen("PopupView", root->transform(), true);
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    const Color panelColor = Panel;
    RectTransform* panel = Box("Panel", view->transform(), {0.5f, 0.5f}, {0, 0}, {820, 460}, &panelColor);
    Label("Title", panel->transform(), {0.5f, 1}, {0, -90}, title, 44, {760, 120});
    Button* yes = TextButton(N::Take, panel->transform(), {0.5f, 0}, {-180, 90}, {300, 110}, take, Accent, 40);
    Button* no = TextButton(N::Refuse, panel->transform(), {0.5f, 0}, {180, 90}, {300, 110}, "不要", Color(0.4f, 0.4f, 0.42f, 1), 40);
    dialog->PopupView = view;
    // The listeners keep a Ref and test it on each click, so a button pressed after the dialog is
    // gone does nothing.
    Ref<DialogPopup> d = dialog;
    yes->onClick.AddListener(dialog, [d] { if (d) d->Reply(1); });
    no->onClick.AddListener(dialog, [d] { if (d) d->Reply(-1); });
    dialog->Buttons = {yes, no};
    return root->gameObject();
}

// A template builder receives only the parent, so each wording needs a small function of its own
// around Offer.
SceneObject* CaseOffer(Transform* parent) { return Offer(parent, "打开箱子？", "打开"); }
SceneObject* DogOffer(Transform* parent) { return Offer(parent, "带上这只狗？", "带上"); }

SceneObject* Charge(Transform* parent) {
    auto* o = SceneObject::Create("Charge", parent);
    PV::Add(o->transform(), PrimitiveType::Cube, {0.25f, 0.12f, 0.18f}, Color(0.3f, 0.32f, 0.2f));
    auto* blinker = SceneObject::Create("Blinker", o->transform());
    PV::Add(blinker->transform(), PrimitiveType::Sphere, Vector3::one() * 0.06f, Color(1, 0.1f, 0.1f), {0, 0.08f, 0});
    // The light is a child of its own, so it can be switched on without touching the charge's
    // body.
    blinker->SetActive(false);
    auto* e = o->AddComponent<ExplodingObject>();
    // It brings down the barricade it is set against; the player, a few steps off in cover, is not hurt.
    e->Radius = 1.5f;
    e->Damage = 0;
    e->CanReceiveDamage = false;
    // The blast is registered in another file, and the order of static registrations across files
    // is not fixed, so it is looked up only when a charge is built.
    if (const ObjectTemplate* t = TemplateRegistry::Find("Mission3/Blast")) e->SpawnObject = *t;
    return o;
}

const TemplateRegistration s_templates[] = {
    {N::CaseOffer, "4be1c7a0-21d4-4f7e-9a11-0c5e2f7a8b01", &CaseOffer},
    {N::DogOffer, "4be1c7a0-21d4-4f7e-9a11-0c5e2f7a8b02", &DogOffer},
    {N::Charge, "4be1c7a0-21d4-4f7e-9a11-0c5e2f7a8b03", &Charge},
};
}  // namespace

namespace ScriptedScenes {
const ObjectTemplate* CaseOfferDialog() { return TemplateRegistry::Find(N::CaseOffer); }
const ObjectTemplate* DogOfferDialog() { return TemplateRegistry::Find(N::DogOffer); }
const ObjectTemplate* ChargeTemplate() { return TemplateRegistry::Find(N::Charge); }

Animator* PlaceCase(const char* name, Transform* parent, Vector3 at) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    PV::Add(o->transform(), PrimitiveType::Cube, {0.9f, 0.35f, 0.5f}, Color(0.3f, 0.36f, 0.22f), {0, 0.18f, 0});
    // Only the cube is offset, so Lid itself keeps its origin at the case's ground point, and any
    // rotation of Lid turns about that point.
    auto* lid = SceneObject::Create("Lid", o->transform());
    // The body, 0.35 high around 0.18, ends at 0.355; the lid, 0.06 high around 0.38, spans 0.35
    // to 0.41 and so closes over it without a gap.
    PV::Add(lid->transform(), PrimitiveType::Cube, {0.92f, 0.06f, 0.52f}, Color(0.24f, 0.3f, 0.18f), {0, 0.38f, 0});
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("Case"));
    return animator;
}

Weapon* PlaceWeapon(const std::string& itemKey, Transform* parent, Vector3 at) {
    ItemDataSO* data = nullptr;
    // An unknown key, an empty entry and an item without a template all end in the same error
    // line, before anything is placed.
    if (!ItemsDatabase::GetFromKey(itemKey, data) || !data || !data->ObjectTemplate) {
        Log::Error("Scripted scene: unknown weapon " + itemKey);
        return nullptr;
    }
    SceneObject* w = Instantiate(*data->ObjectTemplate, at, Quaternion::Euler(0, 90, 0), parent);
    if (!w) return nullptr;
    w->name = "Loose_" + itemKey;
    auto* weapon = w->GetComponent<Weapon>();
    // The object stays in the scene under its Loose_ name; only the returned pointer is null.
    if (!weapon) Log::Error("Scripted scene: " + itemKey + " is not a weapon");
    return weapon;
}

Transform* CameraPoint(const char* name, Transform* parent, Vector3 at, Vector3 lookAt) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    // The two points must differ, or there is no direction to look in. From (0, 2, 0) to (0, 2, 5)
    // the direction is (0, 0, 1).
    o->transform()->SetRotation(Quaternion::LookRotation((lookAt - at).normalized(), Vector3::up()));
    return o->transform();
}

Shelter* ShelterOf(WayPoint* point) {
    // A null point, a point without the child and a child without the component all give nullptr,
    // so the caller needs a single check.
    Transform* t = point ? point->transform()->Find("Shelter") : nullptr;
    return t ? t->gameObject()->GetComponent<Shelter>() : nullptr;
}

SceneObject* Named(Transform* root, const std::string& name) {
    // Unlike ShelterOf with its point, this needs a root that is not null.
    Transform* t = root->Find(name);
    return t ? t->gameObject() : nullptr;
}

RectTransform* ScriptedCanvas(const char* name) {
    auto* root = RectTransform::Create(name);
    root->gameObject()->AddComponent<Canvas>()->sortingOrder = 50;
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Width and height weigh the same. By Unity's scaler rule a 3840 by 1080 screen, twice the
    // reference width at the same height, scales by the square root of 2, about 1.41.
    scaler->matchWidthOrHeight = 0.5f;
    root->gameObject()->SetActive(false);
    return root;
}
}  // namespace ScriptedScenes
