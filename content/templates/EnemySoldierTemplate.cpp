// The enemy soldier: the humanoid rig driven by a brain instead of the player's input, with its own
// firing rifle as a direct child, a head that forwards hits, and a shoot target for the player's crosshair.
#include <memory>

#include "actors/enemies/BotConfigurator.h"
#include "actors/enemies/BotHeadshot.h"
#include "actors/enemies/BotInput.h"
#include "actors/enemies/Helmet.h"
#include "actors/enemies/HelmetSimpleBot.h"
#include "actors/targets/ForPlayerShootTarget.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/targets/BotShootTargetSetter.h"
#include "combat/damage/BotBodyFire.h"
#include "platform/render/Rendering.h"
#include "platform/render/Rendering.h"
#include "combat/damage/RagdollDeath.h"
#include "platform/physics/Physics.h"
#include "actors/cameras/FollowTarget.h"
#include "content/templates/CharacterFeedback.h"
#include "content/templates/EnemyRig.h"
#include "content/templates/PrimitiveVisuals.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidBodyPart.h"
#include "characters/HumanoidIK.h"
#include "characters/HumanoidInput.h"
#include "characters/ItemConnectPoint.h"
#include "combat/weapons/Weapon_Rifle.h"
#include "content/templates/SoldierHealth.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/core/Scene.h"

namespace {
// Percent of head hits that kill outright (the rest deal their damage).
constexpr float kHeadshotChance = 25;
Transform* Point(const char* name, Transform* parent, Vector3 local) {
    auto* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(local);
    return o->transform();
}

Weapon_Rifle* BuildBotRifle(Transform* parent) {
    auto* root = SceneObject::Create("BotRifle", parent);
    auto* rifle = root->AddComponent<Weapon_Rifle>();
    rifle->Key = "Weapon_UMP";
    rifle->Type = Weapon::WeaponType::Rifle;
    rifle->Damage = 6;
    rifle->Accuracy = 0.85f;
    rifle->ShotDelay = 0.12f;
    rifle->SetBulletMax(30);
    rifle->SetBullets(30);
    rifle->SetShootPoint(Point("ShootPoint", root->transform(), {0, 0.05f, 0.6f}));
    rifle->SetRightHandPoint(Point("RightHandPoint", root->transform(), {0, 0, 0}));
    rifle->SetLeftHandPoint(Point("LeftHandPoint", root->transform(), {0, 0, 0.3f}));
    Point("ConnectPoint", root->transform(), {0, 0, 0.1f})->gameObject()->AddComponent<ItemConnectPoint>();
    root->layer = LayerMask::IgnoreRaycastLayer;
    return rifle;
}

// Fire hits set the soldier alight: flames over the torso while he burns, a fire tick every second.
void AddBodyFire(SceneObject* root, SimpleBot* bot) {
    Transform* torso = nullptr;
    for (auto* part : root->GetComponentsInChildren<HumanoidBodyPart>(true))
        if (part->PartType == HumanoidBodyPart::Body && !torso) torso = part->transform();
    if (!torso) torso = root->transform();
    // The body mesh the flames are shaped after; the figure itself is drawn by the primitive parts.
    auto* skin = SceneObject::Create("BodyMesh", root->transform())->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Mesh::Primitive(PrimitiveType::Capsule);
    skin->rootBone = torso;
    skin->forceRenderingOff = true;

    auto* flames = SceneObject::Create("Flames", torso);
    auto* particles = flames->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->startColor = Color(1, 0.5f, 0.1f, 0.9f);
    particles->startSpeed = 1.2f;
    particles->startSize = 0.18f;
    particles->startLifetime = 0.5f;
    particles->rateOverTime = 40;
    particles->shape = ParticleShape::Sphere;
    particles->shapeRadius = 0.25f;
    PrimitiveVisuals::Add(flames->transform(), PrimitiveType::Sphere, {0.55f, 0.75f, 0.45f}, PrimitiveVisuals::Flame, {0, 0.1f, 0});
    PrimitiveVisuals::Add(flames->transform(), PrimitiveType::Sphere, {0.3f, 0.45f, 0.3f}, PrimitiveVisuals::FlameCore, {0, 0.35f, 0});
    flames->SetActive(false);

    auto* fire = SceneObject::Create("BodyFire", root->transform())->AddComponent<BotBodyFire>();
    fire->Bot = bot;
    fire->Renderer = skin;
    fire->Particles = particles;
    Ref<SceneObject> shown = flames;
    fire->BurnEvent.AddListener(fire, [shown] {
        if (!shown) return;
        shown->SetActive(true);
        if (auto* p = shown->GetComponent<ParticleSystem>()) p->Play();
    });
    fire->EndEvent.AddListener(fire, [shown] {
        if (!shown) return;
        if (auto* p = shown->GetComponent<ParticleSystem>()) p->Stop();
        shown->SetActive(false);
    });
}

// Uniforms a soldier may wear, all in the enemies' red so they still read as enemies at a glance.
std::shared_ptr<Material> Uniform(const char* name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->SetColor(color);
    return m;
}
const std::vector<std::shared_ptr<Material>>& Uniforms() {
    static const std::vector<std::shared_ptr<Material>> uniforms = {
        Uniform("UniformRed", PrimitiveVisuals::Enemy),
        Uniform("UniformRust", Color(0.7f, 0.3f, 0.15f)),
        Uniform("UniformMaroon", Color(0.6f, 0.15f, 0.18f)),
    };
    return uniforms;
}

// The clothing: the body's primitives (all but the head) take one uniform; the level may pick another.
void AddConfigurator(SceneObject* root) {
    auto* config = root->AddComponent<BotConfigurator>();
    for (auto* part : root->GetComponentsInChildren<HumanoidBodyPart>(true)) {
        if (part->PartType == HumanoidBodyPart::Head) continue;
        for (Transform* child : part->transform()->children())
            if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) {
                r->sharedMaterials.assign(1, Uniforms().front());
                config->RenderedsForMaterialSwap.push_back(r);
            }
    }
    config->SwappedMaterials = Uniforms();
}

// A helmet over the head: a trigger the shots meet before the head, kinematic while worn; it soaks hits
// until it breaks and flies off, and stays on a soldier who dies with it whole.
void AddHelmet(SceneObject* root, SimpleBot* bot) {
    Transform* head = nullptr;
    for (auto* part : root->GetComponentsInChildren<HumanoidBodyPart>(true))
        if (part->PartType == HumanoidBodyPart::Head) head = part->transform();
    if (!head) return;
    auto* o = SceneObject::Create("Helmet", head);
    o->transform()->SetLocalPosition({0, 0.05f, 0});
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Sphere, {0.28f, 0.18f, 0.3f}, Color(0.3f, 0.33f, 0.25f), {0, 0.04f, 0});
    auto* collider = o->AddComponent<SphereCollider>();
    collider->radius = 0.15f;
    collider->isTrigger = true;
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(0.8f);
    body->SetIsKinematic(true);
    auto* helmet = o->AddComponent<Helmet>();
    helmet->Health = 12;
    helmet->_rigidbody = body;
    helmet->_collider = collider;
    helmet->ImpactForce = {2, 3, 2};
    helmet->ImpactTorque = {1.5f, 1, 1.5f};
    auto* tie = root->AddComponent<HelmetSimpleBot>();
    tie->Bot = bot;
    tie->Helmet = helmet;
}
}  // namespace

EnemyRig BuildEnemyRig(Transform* parent, const char* name, Color team, const std::function<SceneComponent*(SceneObject*)>& brain) {
    const ObjectTemplate* rig = TemplateRegistry::Find("Soldier");
    if (!rig) {
        Log::Error(std::string("Template Soldier missing: ") + name + " not built");
        return {};
    }
    SceneObject* root = rig->Build(parent);
    root->name = name;
    auto* hub = root->GetComponent<Humanoid>();
    hub->ID = "Enemy";
    PrimitiveVisuals::AddBody(root, team);

    // The brain writes the flags and is the health.
    if (HumanoidInput* plain = root->GetComponent<HumanoidInput>()) Destroy(plain);
    auto* input = root->AddComponent<BotInput>();
    hub->Input = input;
    if (auto* health = root->GetComponent<SoldierHealth>()) Destroy(health);
    SceneComponent* mind = brain(root);
    hub->_iHealth = mind;

    BuildBotRifle(root->transform());

    // The aim point eases after its target, the player's aim point once the player is in the level.
    if (hub->IK && hub->IK->LookAtPoint) {
        auto* follower = hub->IK->LookAtPoint->gameObject()->AddComponent<FollowTarget>();
        hub->IK->LookAtPoint->gameObject()->AddComponent<BotShootTargetSetter>()->Follower = follower;
    }

    // What the player's crosshair selects, at chest height.
    auto* self = Point("SelfTarget", root->transform(), {0, 1.3f, 0})->gameObject()->AddComponent<ForPlayerShootTarget>();

    // Hits reach the brain through the damage lookup up the parents; the head forwards its own.
    for (auto* part : root->GetComponentsInChildren<HumanoidBodyPart>(true)) {
        part->gameObject()->layer = 0;
        if (part->PartType != HumanoidBodyPart::Head) continue;
        auto* head = part->gameObject()->AddComponent<BotHeadshot>();
        head->BotIdamageable = root;
        // A hit on the head kills at once now and then: the headshot rewards and achievements come from play.
        head->Probability = kHeadshotChance;
    }

    // A ragdoll: the parts ride the animation as kinematic bodies and fall free at death, so a dead soldier
    // drops instead of standing in the line of fire.
    for (auto* part : root->GetComponentsInChildren<HumanoidBodyPart>(true)) {
        auto* rb = part->gameObject()->AddComponent<Rigidbody>();
        rb->SetMass(part->PartType == HumanoidBodyPart::Body ? 10.0f : 3.0f);
        rb->SetIsKinematic(true);
        // A body at rest on the ground sleeps soon after it stops instead of costing the solver two more seconds.
        rb->SetSleepDelay(0.5f);
    }
    for (auto* rb : root->GetComponentsInChildren<Rigidbody>(true)) {
        Transform* up = rb->transform()->parent();
        Rigidbody* parentBody = nullptr;
        for (; up && up != root->transform() && !parentBody; up = up->parent()) parentBody = up->GetComponent<Rigidbody>();
        if (!parentBody) continue;
        auto* joint = rb->gameObject()->AddComponent<CharacterJoint>();
        joint->connectedBody = parentBody;
        joint->enableProjection = true;
    }
    auto* ragdoll = root->AddComponent<RagdollDeath>();
    ragdoll->_animator = root->GetComponentInChildren<Animator>(true);
    ragdoll->Config = AssetRef<RagdollDeathConfig>("Combat/RagdollConfig");
    ragdoll->GetRigidbodies();
    ragdoll->FixRigidbodies();
    return {root, hub, self, ragdoll};
}

namespace {
SceneObject* BuildEnemySoldier(Transform* parent) {
    SimpleBot* bot = nullptr;
    EnemyRig rig = BuildEnemyRig(parent, "EnemySoldier", PrimitiveVisuals::Enemy, [&](SceneObject* root) {
        bot = root->AddComponent<SimpleBot>();
        return bot;
    });
    if (!rig.root) return nullptr;
    bot->Controlled = rig.hub;
    bot->BeforeShootDelay = 0.5f;
    bot->ShootDuration = 2;
    bot->AfterShootDelay = 0.3f;
    bot->ShelterDuration = 2;
    bot->SelfTarget = rig.self;
    bot->RagDoll = rig.ragdoll;
    AddBodyFire(rig.root, bot);
    CharacterFeedback::AddToSoldier(rig.root, bot);
    AddConfigurator(rig.root);
    return rig.root;
}

SceneObject* BuildHelmetedSoldier(Transform* parent) {
    SceneObject* root = BuildEnemySoldier(parent);
    if (!root) return nullptr;
    root->name = "EnemySoldierHelmet";
    AddHelmet(root, root->GetComponent<SimpleBot>());
    return root;
}

const TemplateRegistration s_enemy("EnemySoldier", "3a7c5e21-94b0-4d6f-8e12-5b6a0c9d4f17", &BuildEnemySoldier);
const TemplateRegistration s_helmeted("EnemySoldierHelmet", "3a7c5e21-94b0-4d6f-8e12-5b6a0c9d4f18", &BuildHelmetedSoldier);
}  // namespace
