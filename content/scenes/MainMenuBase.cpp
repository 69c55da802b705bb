/*
 * Builds the menu's home base from code: the ground and buildings, the inhabitants with the places
 * they visit, the camera rig, and the screen controls over it. The helpers each make one kind of
 * object and return the component that BuildMenuBase wires to the others. State changes travel by
 * events: modules and the tank's purchase component announce that they are active or not, and
 * listeners swap scaffolding, panels and buttons. Listeners hold Ref handles and test them before
 * use, so an object that has gone is skipped. The navigation mesh is baked later, once the scene
 * has loaded and its colliders exist.
 */
#include "content/scenes/MainMenuBase.h"

#include "content/templates/MenuWidgets.h"
#include "characters/helpers/HaloBlinker.h"
#include "content/templates/PrimitiveVisuals.h"
#include "frame/Entity.h"
#include "frame/GameStateEnablers.h"
#include "frame/console/DebugConsole.h"
#include "frame/console/DevelopmentBuild.h"
#include "frame/currency/FlyCurrencyController.h"
#include "frame/ui/ButtonValueIcon.h"
#include "frame/ui/DialogPopup.h"
#include "meta/base/DialogPoint.h"
#include "meta/base/DialogsController.h"
#include "levels/cutpoints/DogBot.h"
#include "meta/base/GuitarPoint.h"
#include "meta/base/IsoCameraMover.h"
#include "meta/base/LockedObject.h"
#include "meta/base/LockedTank.h"
#include "meta/base/MetaBaseController.h"
#include "meta/base/MetaBaseModule.h"
#include "meta/base/MetaBaseRenderer.h"
#include "meta/base/MetaBaseUnlocker.h"
#include "meta/base/NavMeshUnit.h"
#include "meta/base/PopulationManager.h"
#include "meta/base/PopulationRaySelector.h"
#include "meta/base/ResearchPoint.h"
#include "meta/base/ResearchRoom.h"
#include "meta/menu/PlayScreen.h"
#include "meta/offers/OfferDialog.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/navigation/Navigation.h"
#include "platform/render/Rendering.h"

using namespace BasePopulation;
using namespace MenuWidgets;

namespace {

// Inhabitants are tapped on a layer of their own, so a tap on the ground hits nothing and stops following.
constexpr int kPopulationLayer = 10;
// Layer of the camera bounds, a box spread over the whole yard that pointer rays should not stop
// at.
constexpr int kIgnoreRaycast = 2;
// The base opens with the menu itself: the first mission's three wins bring the counter to 4.
constexpr int kBaseOpenLevel = 4;

const Color kYard{0.45f, 0.47f, 0.38f};
const Color kDeck{0.38f, 0.4f, 0.43f};
const Color kDitch{0.22f, 0.2f, 0.17f};
const Color kBarracks{0.42f, 0.45f, 0.3f};
const Color kLab{0.55f, 0.62f, 0.7f};
const Color kGarage{0.5f, 0.42f, 0.32f};
const Color kRadar{0.6f, 0.6f, 0.62f};
const Color kScaffold{0.35f, 0.35f, 0.35f};
const Color kGold{0.95f, 0.78f, 0.2f};
const Color kScientist{0.92f, 0.92f, 0.95f};
const Color kDog{0.55f, 0.38f, 0.2f};
const Color kHudBack{0.1f, 0.12f, 0.15f, 0.85f};
const Color kGrey{0.3f, 0.3f, 0.33f, 1};

// A box that the inhabitants walk on (or around: a building's top is an island of its own).
SceneObject* Solid(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color color) {
    SceneObject* o = SceneObject::Create(name, parent);
    // The centre is a world position whatever the parent is; Module relies on this when it passes
    // its own centre on to its child. A box one unit high whose top is to be the ground needs a
    // centre height of -0.5.
    o->transform()->SetPosition(centre);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->walkable = true;
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Cube, size, color);
    return o;
}

// An empty marker at a world position, turned by yaw degrees about the vertical axis: 0 faces +z,
// 90 faces +x.
Transform* Spot(const std::string& name, Transform* parent, Vector3 at, float yaw) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    return o->transform();
}

// Makes a place to visit for the kinds in users, which are flags and can be combined as Talk does.
// The component is returned so that a caller can add more to the same object, as the guitar point
// does.
PopulationPoint* Point(const std::string& name, Transform* parent, Vector3 at, float yaw, PopulationType users, int order,
                       UnitStates state, float stay) {
    auto* p = Spot(name, parent, at, yaw)->gameObject()->AddComponent<PopulationPoint>();
    p->UserType = users;
    p->Order = order;
    p->UnitState = state;
    p->StayTime = stay;
    return p;
}

ResearchPoint* Bench(const std::string& name, Transform* parent, Vector3 at, float yaw, UnitStates state, Color item) {
    Transform* t = Spot(name, parent, at, yaw);
    auto* p = t->gameObject()->AddComponent<ResearchPoint>();
    p->UserType = PopulationType::Scientist;
    p->Order = 2;
    p->UnitState = state;
    // The table in front of the spot, the object on it, its grip point below it.
    SceneObject* table = Solid(name + "Table", parent, at + t->forward() * 1.1f + Vector3{0, 0.45f, 0}, {1.4f, 0.9f, 0.8f}, kScaffold);
    // Solid makes walkable boxes; without this the table top could become a small island of the
    // navigation mesh.
    table->GetComponent<BoxCollider>()->walkable = false;
    // The table is 0.9 high with its centre at 0.45, so its top is at 0.9 and the rest point at
    // 0.95. The object is 0.12 thick and centred there, which puts its underside about on the
    // table.
    Transform* rest = Spot(name + "Rest", table->transform(), table->transform()->position() + Vector3{0, 0.5f, 0}, yaw);
    SceneObject* object = SceneObject::Create(name + "Object", rest);
    PrimitiveVisuals::Add(object->transform(), PrimitiveType::Cube, {0.5f, 0.12f, 0.2f}, item);
    SceneObject* grip = SceneObject::Create("Grip", object->transform());
    // Near one end of the 0.5 long object, 0.05 in from the edge. As a child it moves with the
    // object when that is carried.
    grip->transform()->SetLocalPosition({-0.2f, 0, 0});
    grip->AddComponent<ItemConnectPoint>();
    p->ResearchObject = object;
    p->ResearchObjectPoint = rest;
    return p;
}

// A meeting place for two, open to soldiers and scientists alike. The two spots are 1.4 apart on
// the x axis; yaw 90 on the left one and -90 on the right one turn the speakers towards each
// other.
DialogPoint* Talk(const std::string& name, Transform* parent, Vector3 at) {
    Transform* t = Spot(name, parent, at, 0);
    auto* p = t->gameObject()->AddComponent<DialogPoint>();
    p->UserType = PopulationType::Solder | PopulationType::Scientist;
    p->Order = 3;
    p->ControllFromPoint = true;
    p->StayPoint1 = Spot("Spot1", t, at + Vector3{-0.7f, 0, 0}, 90);
    p->StayPoint2 = Spot("Spot2", t, at + Vector3{0.7f, 0, 0}, -90);
    return p;
}

NavMeshUnit* Inhabitant(const std::string& name, Transform* parent, Vector3 at, PopulationType type, Color color,
                        const char* controller) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(at);
    o->layer = kPopulationLayer;
    auto* unit = o->AddComponent<NavMeshUnit>();
    unit->Type = type;
    auto* agent = o->AddComponent<NavAgent>();
    agent->speed = 2.2f;
    // Radius and height have to agree with the settings in BakeBaseNavigation; a wider or taller
    // agent would be sent through gaps that the mesh was not baked for.
    agent->radius = 0.35f;
    agent->height = 1.8f;
    unit->Agent = agent;
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load(controller));
    unit->GetAnimator = animator;
    o->AddComponent<AnimatorEventsListener>();
    // This is what a tap hits: the selector's rays look at the population layer alone.
    auto* body = o->AddComponent<CapsuleCollider>();
    body->center = {0, 0.9f, 0};
    body->radius = 0.4f;
    body->height = 1.8f;
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Capsule, {0.6f, 0.6f, 0.45f}, color, {0, 0.65f, 0});
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Sphere, Vector3::one() * 0.36f, PrimitiveVisuals::Skin, {0, 1.55f, 0});
    const std::pair<const char*, float> hands[] = {{"RightHand", 0.38f}, {"LeftHand", -0.38f}};
    // The sign of x decides which connector of the unit is filled, so the right hand must keep a
    // positive offset.
    for (auto [side, x] : hands) {
        SceneObject* hand = SceneObject::Create(side, o->transform());
        hand->transform()->SetLocalPosition({x, 1.0f, 0.2f});
        auto* connector = hand->AddComponent<ItemConnectPoint>();
        (x > 0 ? unit->RightHandConnector : unit->LeftHandConnector) = connector;
    }
    return unit;
}

// The dog's round: it walks from spot to spot, sniffing at each.
class DogRound : public SceneComponent {
public:
    Ref<DogBot> Dog;
    std::vector<Ref<Transform>> Spots;
    void Start() override {
        // With no spots there is no round, which also keeps Sniff from dividing by zero when it
        // picks the next one.
        if (!Dog || Spots.empty()) return;
        Ref<DogRound> self = this;
        // Subscribed before the first GoTo, so that even an arrival reported at once is heard.
        Dog->DestinationEvent.AddListener(this, [self] { if (self) self->StartRoutine(self->Sniff()); });
        Dog->GoTo(Spots[0].Get());
    }

private:
    // One step of the round, started by each arrival: play the animation, wait four seconds, then
    // go to the next spot, whose arrival starts the next step. With three spots the index runs 0,
    // 1, 2, 0. If the dog or the next spot is gone, no walk begins and the round ends there.
    Routine Sniff() {
        if (Animator* a = Dog ? Dog->GetAnimator.Get() : nullptr) a->CrossFadeInFixedTime("SnifSnif", 0.5f);
        co_await Wait::Seconds(4);
        _next = (_next + 1) % Spots.size();
        if (Dog && Spots[_next]) Dog->GoTo(Spots[_next].Get());
    }
    size_t _next = 0;
};

// The dog moves through DogBot with its own speed and gets no NavAgent here, unlike the
// inhabitants. It shares their layer, so the selector's rays can reach its box too.
DogBot* Dog(Transform* parent, Vector3 at, std::vector<Vector3> round) {
    SceneObject* o = SceneObject::Create("Dog", parent);
    o->transform()->SetPosition(at);
    o->layer = kPopulationLayer;
    auto* dog = o->AddComponent<DogBot>();
    dog->MoveSpeed = 2.5f;
    auto* animator = o->AddComponent<Animator>();
    animator->SetController(AnimatorController::Load("BaseDog"));
    dog->GetAnimator = animator;
    auto* body = o->AddComponent<BoxCollider>();
    body->center = {0, 0.4f, 0};
    body->size = {0.5f, 0.8f, 1.0f};
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Cube, {0.35f, 0.35f, 0.8f}, kDog, {0, 0.45f, 0});
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Cube, {0.28f, 0.28f, 0.3f}, kDog, {0, 0.65f, 0.5f});
    for (float x : {-0.12f, 0.12f})
        for (float z : {-0.3f, 0.3f}) PrimitiveVisuals::Add(o->transform(), PrimitiveType::Cube, {0.08f, 0.3f, 0.08f}, kDog, {x, 0.15f, z});
    auto* round_ = o->AddComponent<DogRound>();
    round_->Dog = dog;
    // The spots hang under the parent and not under the dog; as its children they would move along
    // with it and never be reached.
    for (size_t i = 0; i < round.size(); ++i) round_->Spots.emplace_back(Spot("DogSpot" + std::to_string(i), parent, round[i], 0));
    return dog;
}

// A module: a building whose finished look shows once it is unlocked (scaffolding before), kept by the
// scene save record.
MetaBaseModule* Module(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color color) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetPosition(centre);
    auto* module = o->AddComponent<MetaBaseModule>();
    // Gets the same world centre as the module itself, so the building sits at the module's local
    // origin.
    SceneObject* built = Solid("Built", o->transform(), centre, size, color);
    SceneObject* scaffold = SceneObject::Create("Scaffold", o->transform());
    scaffold->AddComponent<LockedObject>();
    // Local to the module, which stands at the building's centre; the ground is at height 0.
    const float ground = -centre.y;
    // Four corner posts as high as the building. For the research module, centre height 2.5 and
    // size 10 by 5 by 6, ground is -2.5; the posts are centred at local height 0 and stand at x -5
    // and 5, z -3 and 3.
    for (float x : {-0.5f, 0.5f})
        for (float z : {-0.5f, 0.5f})
            PrimitiveVisuals::Add(scaffold->transform(), PrimitiveType::Cube, {0.25f, size.y, 0.25f}, kScaffold,
                                  {x * size.x, ground + size.y / 2, z * size.z});
    // A base slab 0.3 thick lying on the ground, then a beam along the top of the side towards the
    // camera.
    PrimitiveVisuals::Add(scaffold->transform(), PrimitiveType::Cube, {size.x, 0.3f, size.z}, kScaffold, {0, ground + 0.15f, 0});
    PrimitiveVisuals::Add(scaffold->transform(), PrimitiveType::Cube, {size.x, 0.2f, 0.2f}, kScaffold, {0, ground + size.y, -size.z / 2});
    // The footprint stays an obstacle while the building is not there yet.
    auto* footprint = scaffold->AddComponent<BoxCollider>();
    footprint->center = {0, ground + size.y / 2, 0};
    footprint->size = size;
    // Same volume and same walkable flag as the finished building. The mesh is baked once per
    // build of the menu and not again on an unlock, so it has to fit both looks.
    footprint->walkable = true;
    Ref<SceneObject> b = built, s = scaffold;
    // The two listeners are mirror images and leave exactly one of the looks visible. No start
    // state is set here; it comes with the first of these events.
    module->ActivateEvent.AddListener(o, [b, s] {
        if (b) b->SetActive(true);
        if (s) s->SetActive(false);
    });
    module->DeactivateEvent.AddListener(o, [b, s] {
        if (b) b->SetActive(false);
        if (s) s->SetActive(true);
    });
    auto* entity = o->AddComponent<Entity>();
    // The record is found by this ID, for example "MainMenu.Base.GarageModule". Renaming a module
    // therefore cuts it off from what was saved under the old name, and two modules must not share
    // a name.
    entity->ID = "MainMenu.Base." + name;
    // Place and active state are set by this code on every build, so the module component is the
    // one thing to save.
    entity->SaveTransform = false;
    entity->SaveActive = false;
    entity->SerializableComponents = {module};
    return module;
}

// Shows target on the first event and hides it on the second; pass the events the other way round
// for something that should vanish on activation. The target's state is left alone until one of
// them fires. The listeners belong to bound, not to target.
void ShowWhen(SceneEvent<>& on, SceneEvent<>& off, SceneObject* bound, SceneObject* target) {
    Ref<SceneObject> t = target;
    on.AddListener(bound, [t] { if (t) t->SetActive(true); });
    off.AddListener(bound, [t] { if (t) t->SetActive(false); });
}

// Registered during static initialisation, so the pointer is ready by the time BuildMenuBase gives
// it to the tank. The lambda builds a popup under the parent it is handed.
const ObjectTemplate* s_tankPopup = TemplateRegistry::Register("GoldTankBuyPopup", "5d3c8e0a-base-tank-popup", [](Transform* parent) {
    RectTransform* root = Fill("GoldTankBuyPopup", parent);
    auto* dialog = root->gameObject()->AddComponent<DialogPopup>();
    Vorn::UISystem::UIScreenView* view = Screen("PopupView", root->transform(), true);
    view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
    RectTransform* panel = Box("Panel", view->transform(), {0.5f, 0.5f}, {0, 0}, {800, 480}, &kHudBack);
    Label("Header", panel->transform(), {0.5f, 1}, {0, -60}, "金库", 48, {700, 60});
    Label("Text", panel->transform(), {0.5f, 0.5f}, {0, 50}, "金库会随时间产出金币", 32, {700, 50});
    const Color prices[2] = {Color(0.2f, 0.55f, 0.25f, 1), Color(0.8f, 0.65f, 0.15f, 1)};
    const char* names[2] = {"BuyMoney", "BuyGold"};
    // Button 0 is for money on the left, button 1 for gold on the right. The tank's Prices list
    // has the same order, money first; keep the two in step.
    for (int i = 0; i < 2; ++i) {
        Button* b = TextButton(names[i], panel->transform(), {0.5f, 0}, {i == 0 ? -180.0f : 180.0f, 90}, {320, 100}, "",
                               prices[i], 38);
        auto* caption = b->gameObject()->AddComponent<ButtonValueIcon>();
        // Depends on TextButton naming its text child "Label".
        caption->TextView = b->transform()->Find("Label")->gameObject()->GetComponent<Text>();
        dialog->Buttons.push_back(b);
    }
    Button* close = TextButton("CloseButton", panel->transform(), {1, 1}, {-50, -50}, {80, 80}, "X", kGrey, 36);
    auto* offer = root->gameObject()->AddComponent<SpecialOfferDialog>();
    offer->OwnerPopup = dialog;
    Ref<SpecialOfferDialog> o = offer;
    // Closing goes through the offer as a cancel instead of hiding the popup directly, so the
    // offer learns that nothing was chosen.
    close->onClick.AddListener(dialog, [o] { if (o) o->SendCancel(); });
    dialog->PopupView = view;
    return root->gameObject();
});

const ObjectTemplate* s_flyIcon = TemplateRegistry::Register("BlueprintFlyIcon", "8a1f4b2c-base-fly-icon", [](Transform* parent) {
    const Color blue{0.3f, 0.45f, 0.9f, 1};
    RectTransform* r = Box("BlueprintFlyIcon", parent, {0.5f, 0.5f}, {0, 0}, {40, 40}, &blue);
    // An icon in flight must not catch taps meant for the controls under it.
    r->GetComponent<Image>()->raycastTarget = false;
    return r->gameObject();
});

// Puts the bake off until the scene has loaded, when all colliders are in place. The token is
// static and an earlier listener is removed first, so building the menu twice before a load still
// leaves a single bake pending. Zero means that none is registered.
void BakeBaseNavigation() {
    static ListenerToken s_token = 0;
    SceneManager::sceneLoaded().RemoveListener(s_token);
    s_token = SceneManager::sceneLoaded().AddListener([](Scene*) {
        // One shot: otherwise each later scene would be baked with the base's links as well.
        SceneManager::sceneLoaded().RemoveListener(s_token);
        s_token = 0;
        // Two planks over the ditch to the landing deck; the links go with this bake only.
        NavMesh::ClearOffMeshLinks();
        // The yard ends at x 17 and the deck begins at 18.5. The agent radius of 0.35 pulls the
        // walkable edges back to 16.65 and 18.85, so the ends at 16.3 and 19.2 lie another 0.35
        // inside the mesh on either side. The z values are those of the planks.
        NavMesh::AddOffMeshLink({16.3f, 0, -3}, {19.2f, 0, -3}, true);
        NavMesh::AddOffMeshLink({16.3f, 0, 3}, {19.2f, 0, 3}, true);
        NavBakeSettings settings;
        settings.agentRadius = 0.35f;
        settings.agentHeight = 1.8f;
        // A failed bake is only logged; the menu carries on without a mesh for the inhabitants.
        if (!NavMesh::BakeFromColliders(settings)) Log::Error("MainMenu: the base's navigation mesh was not baked");
        NavMesh::ClearOffMeshLinks();
    });
}

// Developer commands: open the base screen, and zoom its camera (screenshots, checks by hand).
void RegisterBaseCommands() {
    // The console outlives a single menu build, so the commands are registered once; finding the
    // first stands for both. They capture nothing and look their objects up when run, which keeps
    // them valid after the menu is rebuilt.
    if (!DevelopmentBuild::IsOn || DebugConsole::Has("base.show")) return;
    DebugConsole::Register({"base.show", "Show the home base", {}, [](const DebugConsole::Arguments&) {
                                for (PlayScreen* play : FindObjectsOfType<PlayScreen>()) {
                                    play->ShowTab();
                                    play->ShowBase();
                                }
                            }});
    DebugConsole::Register({"base.zoom", "Set the base camera's zoom", {{"zoom", DebugConsole::ParameterType::Int}},
                            [](const DebugConsole::Arguments& a) {
                                for (IsoCameraMover* m : FindObjectsOfType<IsoCameraMover>()) m->SetZoom(static_cast<float>(a.Int(0)));
                            }});
}

}  // namespace

// BaseView must not be null, as its transform is read at once. Background and Popups may be:
// without Popups the room simply gets no "blueprints full" popup. Objects are made before the
// controls that listen to them, so keep the order world, camera, screen when adding parts.
void BuildMenuBase(const MenuBaseParts& parts) {
    RegisterBaseCommands();
    Transform* hud = parts.BaseView->transform();
    SceneObject* baseRoot = SceneObject::Create("Base");
    baseRoot->AddComponent<MetaBase::MetaBaseController>();
    auto* unlocker = baseRoot->AddComponent<MetaBaseUnlocker>();
    unlocker->Mission = AssetRef<MissionSO>("Missions/Mission_1");
    unlocker->OpenLevel = kBaseOpenLevel;
    baseRoot->AddComponent<PopulationManager>();
    baseRoot->AddComponent<DialogsController>();
    Transform* world = baseRoot->transform();

    auto* sun = SceneObject::Create("BaseSun", world);
    sun->transform()->SetRotation(Quaternion::Euler(55, -35, 0));
    sun->AddComponent<Light>();

    // Ground: the yard, the ditch, the landing deck beyond it.
    Solid("Yard", world, {0, -0.5f, 0}, {34, 1, 26}, kYard);
    // Spans x from 18.5 to 28. The yard ends at 17, which leaves a gap of 1.5 for the ditch, whose
    // top lies at -1.5, while yard and deck both have theirs at 0.
    Solid("Deck", world, {23.25f, -0.5f, 0}, {9.5f, 1, 12}, kDeck);
    SceneObject* ditch = Solid("Ditch", world, {17.75f, -2, 0}, {1.5f, 1, 12}, kDitch);
    // Keeps the ditch floor out of the mesh, so the way to the deck is by the links at the planks.
    ditch->GetComponent<BoxCollider>()->walkable = false;
    for (float z : {-3.0f, 3.0f}) PrimitiveVisuals::Add(world, PrimitiveType::Cube, {3.2f, 0.08f, 0.9f}, kScaffold, {17.75f, 0.0f, z});
    PrimitiveVisuals::Add(world, PrimitiveType::Cylinder, {5, 0.02f, 5}, Color(0.3f, 0.32f, 0.35f), {23.5f, 0.02f, 0});
    // Landing lights at the deck's far corners, blinking in turn.
    for (float z : {-5.5f, 5.5f}) {
        SceneObject* lamp = SceneObject::Create("DeckLight", world);
        lamp->transform()->SetPosition({27.5f, 0.3f, z});
        PrimitiveVisuals::Add(lamp->transform(), PrimitiveType::Cube, {0.3f, 0.3f, 0.3f}, Color(0.9f, 0.2f, 0.15f));
        auto* halo = lamp->AddComponent<Halo>();
        halo->color = Color(1, 0.3f, 0.2f, 1);
        halo->size = 0.9f;
        lamp->AddComponent<HaloBlinker>()->Delay = z < 0 ? 0.6f : 0.75f;
    }

    // Buildings: the barracks stand from the start; the others are modules.
    Solid("Barracks", world, {-10, 2, 8}, {10, 4, 6}, kBarracks);
    // Each centre height is half the building's height, which stands it on the ground.
    MetaBaseModule* research = Module("ResearchModule", world, {8, 2.5f, 8}, {10, 5, 6}, kLab);
    MetaBaseModule* garage = Module("GarageModule", world, {-10, 1.5f, -8}, {8, 3, 6}, kGarage);
    MetaBaseModule* radar = Module("RadarModule", world, {25, 1.5f, -4}, {3, 3, 3}, kRadar);
    // Ties a module to its button's caption and price. The loop further down makes one button per
    // entry, in this order from top to bottom.
    struct Offer {
        MetaBaseModule* module;
        const char* caption;
        PriceItem price;
    };
    const Offer offers[] = {{research, "研究室", {CurrencyTypes::Money, 300}},
                            {garage, "车库", {CurrencyTypes::Money, 800}},
                            {radar, "雷达", {CurrencyTypes::Gold, 30}}};

    // The research room: blueprints over network time while its module is unlocked.
    SceneObject* roomObject = SceneObject::Create("ResearchRoom", research->transform());
    roomObject->transform()->SetPosition({8, 1, 4.5f});
    auto* room = roomObject->AddComponent<ResearchRoom>();
    room->Module = research;
    // A child of its own, so that the generator can be switched with the module while the room
    // object stays active and keeps its listeners.
    SceneObject* blueprintsObject = SceneObject::Create("Blueprints", roomObject->transform());
    auto* blueprints = blueprintsObject->AddComponent<TimeItem>();
    blueprints->ItemKey = "Blueprints";
    // One blueprint every 30 seconds; the store of 20 is full after ten minutes.
    blueprints->ItemsPerHour = 120;
    blueprints->CountMax = 20;
    // Without network time the room still fills while the game runs.
    blueprints->CountRunningTimeOffline = true;
    room->Blueprints = blueprints;
    ShowWhen(research->ActivateEvent, research->DeactivateEvent, roomObject, blueprintsObject);

    // The gold tank: bought for one of two prices, it fills with gold while it works.
    SceneObject* tankObject = SceneObject::Create("GoldTank", world);
    tankObject->transform()->SetPosition({8, 0, -8});
    auto* tank = tankObject->AddComponent<LockedTank>();
    SceneObject* shell = CreatePrimitiveObject(PrimitiveType::Cylinder, "Shell", tankObject->transform());
    shell->transform()->SetLocalPosition({0, 2, 0});
    shell->transform()->SetLocalScale({3, 2, 3});
    tank->GetRenderer = shell->GetComponent<MeshRenderer>();
    tank->NormalMaterial = std::make_shared<Material>();
    tank->NormalMaterial->SetColor(kGold);
    tank->LockedMaterial = std::make_shared<Material>();
    tank->LockedMaterial->SetColor(Color(0.4f, 0.4f, 0.42f));
    auto* tankBody = tankObject->AddComponent<BoxCollider>();
    // The collider runs from the ground to height 4, around the shell centred at 2, and the glow
    // at 4.3 sits on top. Change these together with the shell's scale.
    tankBody->center = {0, 2, 0};
    tankBody->size = {3, 4, 3};
    tankBody->walkable = true;
    SceneObject* padlock = SceneObject::Create("Padlock", tankObject->transform());
    PrimitiveVisuals::Add(padlock->transform(), PrimitiveType::Cube, {0.9f, 0.8f, 0.3f}, Color(0.2f, 0.2f, 0.22f), {0, 2, -1.6f});
    tank->LockedObject = padlock;
    SceneObject* glow = SceneObject::Create("Glow", tankObject->transform());
    PrimitiveVisuals::Add(glow->transform(), PrimitiveType::Sphere, {1.2f, 1.2f, 1.2f}, Color(1, 0.9f, 0.4f), {0, 4.3f, 0});
    tank->NormalObject = glow;
    SceneObject* goldObject = SceneObject::Create("GoldGen", tankObject->transform());
    auto* gold = goldObject->AddComponent<TimeItem>();
    gold->ItemKey = "GoldTank";
    // One piece of gold every ten minutes; 50 take 8 hours and 20 minutes.
    gold->ItemsPerHour = 6;
    gold->CountMax = 50;
    // Like the research room, the working tank still fills offline while the game runs.
    gold->CountRunningTimeOffline = true;
    tank->GoldGen = gold;
    auto* owned = tankObject->AddComponent<EnableIfPurchased>();
    owned->Key = "GoldTank";
    tank->PurchaseActivator = owned;
    tank->BuyDialog = s_tankPopup;
    tank->Prices = {{CurrencyTypes::Money, 2000}, {CurrencyTypes::Gold, 40}};
    Ref<LockedTank> tankRef = tank;
    // The purchase component drives the tank: being active unlocks it, being inactive locks it.
    // OnBuyed is kept apart and runs only when the purchase flag comes as true.
    owned->ActivateEvent.AddListener(tankObject, [tankRef] { if (tankRef) tankRef->Unlock(); });
    owned->DeactivateEvent.AddListener(tankObject, [tankRef] { if (tankRef) tankRef->Lock(); });
    owned->PurchacedEvent.AddListener(tankObject, [tankRef](bool on) { if (tankRef && on) tankRef->OnBuyed(); });

    // Points of interest.
    Transform* points = SceneObject::Create("Points", world)->transform();
    const PopulationType soldiers = PopulationType::Solder;
    Point("Bench", points, {-7, 0, 3.5f}, 180, soldiers, 1, UnitStates::Sit, 8);
    Point("Guitar", points, {-13, 0, 3}, 160, soldiers, 1, UnitStates::Guitar, 10)->gameObject()->AddComponent<GuitarPoint>();
    // Beyond the ditch, like the other deck points, so walkers from the yard need the plank links
    // to get here.
    Point("Watch", points, {24, 0, 3.5f}, 90, soldiers, 1, UnitStates::Idle, 7);
    Point("Drill", points, {-3, 0, -6}, 0, soldiers, 1, UnitStates::StayBlueprint, 6);
    Bench("ResearchBench", points, {6, 0, 3.2f}, 0, UnitStates::ResearchWeapon, PrimitiveVisuals::Gun);
    Bench("MonitorDesk", points, {11, 0, 3.2f}, 0, UnitStates::MonitorInteractive, Color(0.2f, 0.6f, 0.8f));
    Point("DeckNotes", points, {22, 0, -2}, 0, PopulationType::Scientist, 1, UnitStates::StayBlueprint, 6);
    Talk("YardTalk", points, {1, 0, -1});
    Talk("DeckTalk", points, {21.5f, 0, 1.5f});

    // Inhabitants and the dog.
    Transform* people = SceneObject::Create("Population", world)->transform();
    Inhabitant("Soldier1", people, {-8, 0, 0}, soldiers, PrimitiveVisuals::Player, "BaseSoldier");
    Inhabitant("Soldier2", people, {-4, 0, -3}, soldiers, Color(0.3f, 0.5f, 0.3f), "BaseSoldier");
    Inhabitant("Scientist", people, {6, 0, 0}, PopulationType::Scientist, kScientist, "BaseScientist");
    Dog(people, {2, 0, -5}, {{4, 0, -3}, {-6, 0, -1}, {0, 0, 4}});
    // Only subscribes, so colliders added further down are there as well when the bake runs.
    BakeBaseNavigation();

    // The camera: shown with the base screen only.
    SceneObject* rig = SceneObject::Create("BaseCameraRig");
    // With the pivot tilted down by 50 degrees, a height of 38 reaches the ground 38 / tan 50,
    // about 31.9, further along z. The view therefore starts on (4, 0, 0), the centre of the
    // camera bounds.
    rig->transform()->SetPosition({4, 38, -31.9f});
    SceneObject* pivot = SceneObject::Create("Pivot", rig->transform());
    pivot->transform()->SetLocalEulerAngles({50, 0, 0});
    SceneObject* cameraObject = SceneObject::Create("BaseCamera", pivot->transform());
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 30;
    camera->farClipPlane = 300;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.55f, 0.68f, 0.8f);
    auto* mover = rig->AddComponent<IsoCameraMover>();
    mover->Root = rig->transform();
    mover->CameraPivot = pivot->transform();
    SceneObject* bounds = SceneObject::Create("CameraBounds", world);
    bounds->layer = kIgnoreRaycast;
    bounds->transform()->SetPosition({4, 0, 0});
    auto* box = bounds->AddComponent<BoxCollider>();
    // Covers x from -18 to 26 and z from -14 to 14. It is a trigger because it marks a limit for
    // the camera and should not block anything.
    box->size = {44, 1, 28};
    box->isTrigger = true;
    mover->Bounds = box;
    auto* selector = rig->AddComponent<PopulationRaySelector>();
    selector->CameraMover = mover;
    // A mask with the single bit of the population layer set, not the layer number itself.
    selector->CastMask = 1 << kPopulationLayer;

    auto* renderer = baseRoot->AddComponent<MetaBaseRenderer>();
    renderer->ObjectActivator = parts.BaseView->gameObject();
    // The base starts hidden; the rig is the object that goes on and off with the base screen.
    renderer->Showed = false;
    renderer->HideableObjects = {rig};
    if (parts.Background) {
        Ref<SceneObject> back = parts.Background;
        // The flag is passed on as it comes: the event already carries the inverted state, so
        // negating it here would show the background together with the base.
        renderer->ShowInvertEvent.AddListener(baseRoot, [back](bool on) { if (back) back->SetActive(on); });
    }

    // The base screen's controls.
    RectTransform* panel = Box("BasePanel", hud, {0, 1}, {250, -200}, {440, 300}, &kHudBack);
    Label("Title", panel->transform(), {0.5f, 1}, {0, -35}, "基地", 40, {400, 50});
    RectTransform* researchPanel = Box("ResearchPanel", panel->transform(), {0.5f, 0}, {0, 100}, {420, 180});
    Label("Caption", researchPanel->transform(), {0.5f, 1}, {-90, -30}, "研究室", 32, {200, 44});
    // The starting text repeats the generator's CountMax of 20; change both together.
    room->BlueprintsCountView = Label("Count", researchPanel->transform(), {0.5f, 1}, {100, -30}, "0/20", 32, {180, 44});
    Button* claim = TextButton("ClaimButton", researchPanel->transform(), {0.5f, 0}, {0, 50}, {300, 80}, "领取蓝图", Accent, 32);
    Ref<ResearchRoom> roomRef = room;
    claim->onClick.AddListener(room, [roomRef] { if (roomRef) roomRef->GetBlueprints(); });
    Text* offline = Label("NoNetwork", researchPanel->transform(), {0.5f, 0.5f}, {0, 10}, "无网络连接", 26, {400, 36});
    offline->color = Color(0.95f, 0.4f, 0.3f, 1);
    room->NetworkNotificationView = offline->gameObject();
    // The room is all the panel holds: until it is built there is no empty frame.
    ShowWhen(research->ActivateEvent, research->DeactivateEvent, baseRoot, panel->gameObject());

    // What is left to build, stacked under the title from the top right corner: a built module's button
    // goes, the rest move up and the panel shrinks to them.
    RectTransform* unlocks = Box("Modules", hud, {1, 1}, {-230, -50}, {400, 0}, &kHudBack);
    // With the pivot at the top the panel keeps its upper edge 50 below the screen's and changes
    // height at the bottom. Its zero height is replaced by the fitter.
    unlocks->SetPivot({0.5f, 1});
    auto* stack = unlocks->gameObject()->AddComponent<VerticalLayoutGroup>();
    stack->childAlignment = TextAnchor::UpperCenter;
    stack->childForceExpandWidth = stack->childForceExpandHeight = false;
    // The layout only places the children; they keep the sizes given to them. At 360 wide in a 400
    // panel they have 20 free on either side.
    stack->childControlWidth = stack->childControlHeight = false;
    stack->spacing = 15;
    stack->padding = {20, 20, 10, 20};
    unlocks->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Transform* column = unlocks->transform();
    Label("Title", column, {0.5f, 1}, {0, 0}, "建造", 36, {360, 50});
    // The positions are zero because the column layout sets them.
    for (const Offer& offer : offers) {
        Button* b = TextButton("Unlock_" + offer.module->gameObject()->name, column, {0.5f, 1}, {0, 0}, {360, 80},
                               std::string(offer.caption) + " " + std::to_string(offer.price.Value) + " " +
                                   CurrencyTypeName(offer.price.Type),
                               kGrey, 28);
        // Handle and price are copied for the click listener: offers is a local array and is gone
        // once this function returns, long before a click.
        Ref<MetaBaseModule> m = offer.module;
        const PriceItem price = offer.price;
        b->onClick.AddListener(offer.module, [m, price] { if (m) m->UnlockFor(price); });
        // The events are swapped on purpose: an inactive module shows its button, an active one
        // hides it. UnlockEvent below hides it too, at the moment of the unlock.
        ShowWhen(offer.module->DeactivateEvent, offer.module->ActivateEvent, unlocks->gameObject(), b->gameObject());
        offer.module->UnlockEvent.AddListener(b->gameObject(), [o = Ref<SceneObject>(b->gameObject())] { if (o) o->SetActive(false); });
    }
    // Carries no price, since the tank has two; the click calls Buy on the tank, which holds the
    // popup template and both prices.
    Button* tankButton = TextButton("TankBuyButton", column, {0.5f, 1}, {0, 0}, {360, 80}, "金库", kGold, 28);
    tankButton->onClick.AddListener(tank, [tankRef] { if (tankRef) tankRef->Buy(); });
    ShowWhen(owned->DeactivateEvent, owned->ActivateEvent, unlocks->gameObject(), tankButton->gameObject());

    // Locked until the main mission's counter reaches the base's level.
    RectTransform* locked = Box("BaseLocked", hud, {0.5f, 0.5f}, {0, 0}, {900, 260}, &kHudBack);
    Label("Caption", locked->transform(), {0.5f, 0.5f}, {0, 40}, "基地 锁定", 56, {800, 80});
    Label("Hint", locked->transform(), {0.5f, 0.5f}, {0, -50}, "完成第一个任务后开放", 34, {800, 50});
    // The start state is read once while building; afterwards the unlocker's event takes the
    // notice away, and nothing here brings it back.
    locked->gameObject()->SetActive(!MetaBase::MetaBaseController::BaseUnlocked());
    unlocker->UnlockEvent.AddListener(baseRoot, [l = Ref<SceneObject>(locked->gameObject())] { if (l) l->SetActive(false); });

    // The popups and the blueprint flights.
    if (parts.Popups) {
        RectTransform* maxRoot = Fill("MaximumBlueprintsPopup", parts.Popups);
        auto* maxPopup = maxRoot->gameObject()->AddComponent<Vorn::UISystem::UIScreenStandalonePopup>();
        Vorn::UISystem::UIScreenView* view = Screen("PopupView", maxRoot->transform(), true);
        view->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.55f);
        RectTransform* box2 = Box("Panel", view->transform(), {0.5f, 0.5f}, {0, 0}, {700, 380}, &kHudBack);
        Label("Header", box2->transform(), {0.5f, 1}, {0, -70}, "蓝图已满", 46, {600, 60});
        Button* ok = TextButton("OkButton", box2->transform(), {0.5f, 0}, {0, 80}, {300, 90}, "OK", Accent, 36);
        // OK only hides the popup, so the room can use the same one again.
        ok->onClick.AddListener(maxPopup, [p = Ref<Vorn::UISystem::UIScreenStandalonePopup>(maxPopup)] { if (p) p->Hide(); });
        maxPopup->PopupView = view;
        room->MaximumBlueprintsPopup = maxPopup;
    }
    // Hangs on the canvas instead of the base screen, so that the icons have the whole canvas to
    // fly over on their way to the counter.
    RectTransform* flyLayer = Fill("FlyLayer", parts.Canvas);
    auto* fly = flyLayer->gameObject()->AddComponent<FlyCurrencyController>();
    fly->FlyArea = flyLayer;
    fly->BlueprintView = parts.BlueprintCounter;
    fly->BlueprintFlyTemplate = s_flyIcon;
    fly->BlueprintSound = AssetRef<AudioClip>(AudioClips::Beep("BlueprintFly", 1320, 0.06f, 0.3f));
    // The last of the room's links. Its views, popup and this controller are filled in step by
    // step after the component is added, so the room should not be put to work before this point.
    room->FlyCurrency = fly;
}
