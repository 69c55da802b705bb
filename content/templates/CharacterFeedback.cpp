/*
 * Dresses characters whose body already exists with sound, outfit connectors and overhead widgets,
 * by adding components and filling in their fields. The player and the soldier both begin with the
 * shared footstep setup, then get audio sources of their own from one helper. A hit on the player
 * travels through a shared event asset, while a soldier's hits and death arrive through listeners
 * on its bot. Those listeners hold a Ref to the component they drive and test it before use.
 * Outfits depend on bones found by name, so the skeleton has to be in place first.
 */
#include "content/templates/CharacterFeedback.h"

#include <string>

#include "actors/cameras/LookAtCamera.h"
#include "actors/enemies/SimpleBot.h"
#include "actors/enemies/SimpleBotSounds.h"
#include "actors/hud/DamageIndicator.h"
#include "actors/hud/Healtbar.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/BlenderHumanoidBonesList.h"
#include "actors/player/HandBonesView.h"
#include "actors/player/OutfitItem.h"
#include "actors/player/PlayerHitSounds.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/player/PlayerOutfitController.h"
#include "actors/enemies/SimpleBotPreset.h"
#include "content/templates/PrimitiveVisuals.h"
#include "characters/HumanoidBodyPart.h"
#include "combat/effects/BodyHitSound.h"
#include "combat/effects/FootstepsSound.h"
#include "combat/effects/StrideFeet.h"
#include "combat/effects/Whiz.h"
#include "frame/EventSO.h"
#include "frame/EventSOListener.h"
#include "frame/ui/CanvasFader.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

namespace {
// Keeps the order of the paths; an empty list gives an empty vector.
std::vector<AssetRef<AudioClip>> Clips(std::initializer_list<const char*> paths) {
    std::vector<AssetRef<AudioClip>> out;
    for (const char* p : paths) out.emplace_back(p);
    return out;
}

// Gives each use its own child object, so steps, voice and body hits keep separate volumes and do
// not share one source. It stays silent until a component plays something on it, because
// playOnAwake is off.
AudioSource* Source(SceneObject* on, const char* name, float volume) {
    auto* o = SceneObject::Create(name, on->transform());
    o->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* a = o->AddComponent<AudioSource>();
    a->playOnAwake = false;
    a->volume = volume;
    return a;
}

// A world-space canvas over the head that turns to the camera.
RectTransform* OverHead(const char* name, Transform* parent, float height, Vector2 size) {
    RectTransform* r = RectTransform::Create(name, parent);
    auto* canvas = r->gameObject()->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // The size is in canvas units and the scale below shrinks it by 100: the 240 by 80 damage
    // label covers 2.4 by 0.8 units in the parent's space. Change size and scale together, or the
    // font size no longer fits.
    r->SetSizeDelta(size);
    r->transform()->SetLocalPosition({0, height, 0});
    r->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    r->gameObject()->AddComponent<LookAtCamera>();
    return r;
}

// Returns a recipe, not an object: the lambda builds one label under the parent it is given. The
// text itself is left empty here, for the user of the template to fill.
ObjectTemplate DamageLabel() {
    return ObjectTemplate("Feedback/DamageLabel", "4c7d2e90-6a1b-4f3c-9d8e-0b1a2c3d4e5f", [](Transform* parent) {
        RectTransform* r = OverHead("DamageLabel", parent, 2.25f, {240, 80});
        auto* text = RectTransform::Create("Text", r->transform())->gameObject()->AddComponent<Text>();
        // Anchors on opposite corners with a zero size delta stretch the text over the whole
        // canvas, so the size passed to OverHead is the one place to resize the label.
        text->rectTransform()->SetAnchors({0, 0}, {1, 1});
        text->rectTransform()->SetSizeDelta({0, 0});
        text->fontSize = 56;
        text->color = Color(1, 0.85f, 0.25f, 1);
        text->alignment = TextAnchor::MiddleCenter;
        text->raycastTarget = false;
        return r->gameObject();
    });
}
// The helmet an outfit record can put on the player: a rigid shell on the head's connector.
const TemplateRegistration s_helmet("Outfits/Outfit_Helmet", "9b2e4f61-3c7d-4a8e-b5f0-1d2c3b4a5e6f", [](Transform* parent) {
    auto* o = SceneObject::Create("Outfit_Helmet", parent);
    // Loaded when the template is built, not when it is registered, so static initialisation does
    // not touch Resources.
    o->AddComponent<OutfitItem>()->Data = Resources::Load<OutfitItemDataSO>("Items/Outfit_Helmet");
    PrimitiveVisuals::Add(o->transform(), PrimitiveType::Sphere, {0.3f, 0.2f, 0.32f}, Color(0.3f, 0.36f, 0.22f), {0, 0.06f, 0});
    return o;
});
}  // namespace

// Needs the skeleton and the PlayerHumanoid to be on the player already. A bone that is not found
// leaves its connector unset and the rest still gets done, so a renamed bone shows up as a missing
// outfit point and not as a crash.
void CharacterFeedback::AddOutfits(SceneObject* player) {
    Transform* head = player->transform()->FindDeep("head");
    Transform* handR = player->transform()->FindDeep("hand.R");
    Transform* handL = player->transform()->FindDeep("hand.L");
    auto* outfits = player->AddComponent<PlayerOutfitController>();
    outfits->Player = player->GetComponent<PlayerHumanoid>();
    if (head) {
        auto* point = SceneObject::Create("HelmetPoint", head);
        outfits->HelmetPoint = point->transform();
    }
    if (handR) {
        auto* point = SceneObject::Create("WristPoint", handR);
        // Moves the connector 0.05 along the hand's negative z, in the hand's own space, so it
        // follows the bone.
        point->transform()->SetLocalPosition({0, 0, -0.05f});
        outfits->WirstRightPoint = point->transform();
    }
    // The figure is drawn by its primitive parts; this mesh is what skinned outfits bind to.
    if (Transform* hips = player->transform()->FindDeep("hips")) {
        auto* body = SceneObject::Create("BodyMesh", player->transform())->AddComponent<SkinnedMeshRenderer>();
        body->sharedMesh = Mesh::Primitive(PrimitiveType::Capsule);
        body->rootBone = hips;
        // Keeps the renderer present, with its mesh and root bone, while drawing nothing; without
        // this the capsule would show through the figure.
        body->forceRenderingOff = true;
        outfits->MainBodyRenderer = body;
    }
    // Gloves bind to the hands' bones.
    if (handL) {
        auto* bones = handL->gameObject()->AddComponent<BlenderHumanoidBonesList>();
        // The root goes in before FillBones, which takes no argument and so has just the
        // component's own state to start from.
        bones->RootBone = handL;
        bones->FillBones();
        outfits->BonesList = bones;
        handL->gameObject()->AddComponent<HandBonesView>();
    }
    // The link back from the humanoid is made last, when the connectors that could be found are
    // already filled in.
    if (auto* side = player->GetComponent<PlayerHumanoid>()) side->OutfitController = outfits;
}

// Hands the same two cast transforms to both components: a foot moved by the stride is the very
// transform the footstep sound watches. Moving one list to other objects would part the sound from
// the walk.
void CharacterFeedback::AddFootsteps(SceneObject* character) {
    auto* steps = character->AddComponent<FootstepsSound>();
    steps->Source = Source(character, "Steps", 0.5f);
    steps->Footsteps = Clips({"Combat/Footstep1", "Combat/Footstep2", "Combat/Footstep3", "Combat/Footstep4"});
    auto* stride = character->AddComponent<StrideFeet>();
    // The value is both the sideways offset and the choice of name: -0.12 makes FootCast.L, 0.12
    // makes FootCast.R.
    for (float side : {-0.12f, 0.12f}) {
        // The cast looks up, so its ray (cast backward) goes down into the ground.
        auto* cast = SceneObject::Create(side < 0 ? "FootCast.L" : "FootCast.R", character->transform());
        cast->transform()->SetLocalPosition({side, 0.1f, 0});
        cast->transform()->SetLocalEulerAngles({-90, 0, 0});
        steps->Foots.push_back({cast->transform(), false});
        stride->Feet.push_back(cast->transform());
    }
}

// Health may be null: then nothing is attached to its OnHit, yet the listener is still set up and
// answers whoever else raises the channel.
void CharacterFeedback::AddToPlayer(SceneObject* player, PlayerHealth* health) {
    AddFootsteps(player);
    // Must follow AddFootsteps, which adds the component looked up here. Soldiers share that setup
    // but get no step event, so their steps do not raise the player's.
    if (auto* steps = player->GetComponent<FootstepsSound>()) steps->OnStep = AssetRef<EventSO>("Events/PlayerStep");

    auto* hits = player->AddComponent<PlayerHitSounds>();
    hits->Source = Source(player, "Voice", 0.9f);
    hits->Hits = Clips({"Combat/PlayerHit1", "Combat/PlayerHit2"});
    // Sender and listener are tied together by the one channel constant; a different key on either
    // side would silence the hit sounds.
    if (health) health->OnHit = Resources::Load<EventSO>(PlayerHitChannel);
    auto* l = player->AddComponent<EventSOListener>();
    l->Listen = AssetRef<EventSO>(PlayerHitChannel);
    Ref<PlayerHitSounds> hitsRef = hits;
    l->CallEvent.AddListener(hits, [hitsRef](const std::string&, const EventValues*) {
        if (hitsRef) hitsRef->PlaySound();
    });

    // Enemy bullets passing close; the level binds them to the enemies' shots.
    auto* whiz = player->AddComponent<Whiz>();
    whiz->Source = Source(player, "Whizzes", 0.6f);
    whiz->Whizes = Clips({"Combat/Whiz1", "Combat/Whiz2"});
}

// The bot is used unchecked, so it must not be null, and its timings should be final before the
// call because they are copied further down.
void CharacterFeedback::AddToSoldier(SceneObject* soldier, SimpleBot* bot) {
    AddFootsteps(soldier);
    // The dead make no steps: the feet stop casting when the soldier falls, however its ragdoll moves.
    Ref<FootstepsSound> steps = soldier->GetComponent<FootstepsSound>();
    // Both components come from the AddFootsteps call above, so that call has to stay first.
    Ref<StrideFeet> stride = soldier->GetComponent<StrideFeet>();
    bot->DeadEvent.AddListener(soldier, [steps, stride](DamageData) {
        if (steps) steps->SetEnabled(false);
        if (stride) stride->SetEnabled(false);
    });

    // Body hits sound by where they land: the head apart from the rest.
    auto* body = soldier->AddComponent<BodyHitSound>();
    body->Source = Source(soldier, "BodyHits", 0.8f);
    // The second entry joins three part types as bits, so one set of clips serves body, hands and
    // legs. The head has its single clip to itself.
    body->Collections = {{HumanoidBodyPart::Head, Clips({"Combat/BodyHit2"})},
                         {HumanoidBodyPart::Body | HumanoidBodyPart::Hand | HumanoidBodyPart::Leg,
                          Clips({"Combat/BodyHit1", "Combat/BodyHit2"})}};
    Ref<BodyHitSound> bodyRef = body;
    bot->DamageEvent.AddListener(body, [bodyRef](DamageData d) {
        if (!bodyRef) return;
        Transform* hit = d.HittedObject.Get();
        // Damage without a hit object, or on an object that carries no HumanoidBodyPart, counts as
        // Body. A blast with a null HittedObject thus falls in the second collection, with
        // BodyHit1 and BodyHit2.
        HumanoidBodyPart* part = hit ? hit->gameObject()->GetComponent<HumanoidBodyPart>() : nullptr;
        bodyRef->Hit(part ? part->PartType : HumanoidBodyPart::Body);
    });

    // The soldier's combat timings, as a preset the scene may put on again.
    auto* preset = soldier->AddComponent<SimpleBotPreset>();
    preset->Target = bot;
    // Copied at this moment: later changes to the bot do not reach the preset, which is what lets
    // it restore these values.
    preset->BeforeShootDelay = bot->BeforeShootDelay;
    preset->ShootDuration = bot->ShootDuration;
    preset->AfterShootDelay = bot->AfterShootDelay;
    preset->ShelterDuration = bot->ShelterDuration;
    preset->ShootAllBullets = bot->ShootAllBullets;

    auto* voice = soldier->AddComponent<SimpleBotSounds>();
    voice->TargetBot = bot;
    voice->AudioSource = Source(soldier, "Voice", 0.8f);
    voice->ReloadProbability = 60;
    voice->ReloadSounds = Clips({"Combat/EnemyReload"});
    voice->DeathProbability = 100;
    voice->DeathSounds = Clips({"Combat/EnemyDeath1", "Combat/EnemyDeath2"});

    // "-N" over the head for every hit that did damage.
    auto* labels = soldier->AddComponent<DamageIndicator>();
    labels->Target = bot;
    labels->Label = DamageLabel();
    labels->DestroyDelay = 0.8f;

    // A health bar over the head that shows after the first hit and goes when the soldier dies.
    RectTransform* barRoot = OverHead("HealthBar", soldier->transform(), 2.05f, {120, 14});
    auto* group = barRoot->gameObject()->AddComponent<CanvasGroup>();
    // Starts invisible; the fader owns this group and is what brings the bar into view.
    group->alpha = 0;
    auto* fader = barRoot->gameObject()->AddComponent<CanvasFader>();
    fader->CanvasGroup = group;
    fader->FadeSpeed = 4;
    auto* back = barRoot->gameObject()->AddComponent<Image>();
    back->color = Color(0.05f, 0.05f, 0.05f, 0.7f);
    back->raycastTarget = false;
    RectTransform* fill = RectTransform::Create("Fill", barRoot->transform());
    fill->SetAnchors({0, 0}, {1, 1});
    // With stretched anchors the delta is taken off the parent's size: 120 by 14 becomes 116 by
    // 10, leaving the dark back visible as a rim.
    fill->SetSizeDelta({-4, -4});
    auto* bar = fill->gameObject()->AddComponent<Image>();
    bar->color = Color(0.9f, 0.2f, 0.15f, 1);
    // Filled, so the bar can shorten by its fill amount while its rectangle and rim stay as laid
    // out.
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    auto* healtbar = barRoot->gameObject()->AddComponent<Healtbar>();
    healtbar->Bar = bar;
    healtbar->Ihealth = soldier;
    healtbar->Fader = fader;
}
