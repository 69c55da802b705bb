// The player's character: the humanoid rig with the player's health, its loadout loaded from the
// equipment record, the target enemies shoot at and the anchor the level camera follows.
#include "actors/targets/ForBotShootTarget.h"
#include "actors/player/PlayerEquipmentLoader.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/PlayerHumanoid.h"
#include "actors/cameras/CameraTarget.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidEquipController.h"
#include "platform/audio/Audio.h"
#include "characters/Inventory.h"
#include "content/templates/CharacterFeedback.h"
#include "content/templates/SoldierHealth.h"
#include "platform/core/Log.h"
#include "content/templates/PrimitiveVisuals.h"
#include "platform/core/Scene.h"

namespace {
SceneObject* BuildPlayer(Transform* parent) {
    const ObjectTemplate* rig = TemplateRegistry::Find("Soldier");
    if (!rig) {
        Log::Error("Template Soldier missing: player not built");
        return nullptr;
    }
    SceneObject* root = rig->Build(parent);
    root->name = "Player";
    root->tag = "Player";
    auto* hub = root->GetComponent<Humanoid>();
    hub->ID = "Player";
    PrimitiveVisuals::AddBody(root, PrimitiveVisuals::Player);

    if (auto* plain = root->GetComponent<SoldierHealth>()) Destroy(plain);
    auto* health = root->AddComponent<PlayerHealth>();
    health->Controlled = hub;
    // A hit flashes the damage vignette; the lower the health it leaves, the stronger.
    health->CriticalDamageLerp = Curve::Linear(0, 1, 1, 0.6f);
    health->CriticalDamageReduce = 0.8f;
    hub->_iHealth = health;

    auto* playerSide = root->AddComponent<PlayerHumanoid>();
    playerSide->Controlled = hub;
    playerSide->StarterItemSlot = 0;  // the main gun in hand when the level starts

    // Drawing and holstering are heard.
    if (HumanoidEquipController* equip = hub->EquipController.Get()) {
        auto* source = SceneObject::Create("EquipAudio", root->transform())->AddComponent<AudioSource>();
        source->playOnAwake = false;
        equip->EquipAudio = source;
        equip->ShowSound = Resources::Load<AudioClip>("Combat/WeaponDraw");
        equip->HideSound = Resources::Load<AudioClip>("Combat/WeaponHolster");
    }

    // Two guns and two grenades from the stored record (the catalogue builds them by key).
    if (Inventory* inventory = hub->EquipController ? hub->EquipController->Inventory.Get() : nullptr) {
        auto* loader = inventory->gameObject()->AddComponent<PlayerEquipmentLoader>();
        loader->Inventory = inventory;
        loader->LoadSource = PlayerEquipmentLoader::LoadSources::UserData;
    }

    auto* botTarget = SceneObject::Create("BotTarget", root->transform());
    botTarget->transform()->SetLocalPosition({0, 1.3f, 0});
    botTarget->AddComponent<ForBotShootTarget>();

    auto* anchor = SceneObject::Create("CameraAnchor", root->transform());
    anchor->transform()->SetLocalPosition({0, 1.5f, 0});
    auto* cameraTarget = SceneObject::Create("CameraTarget", root->transform())->AddComponent<CameraTarget>();
    cameraTarget->PTarget = hub;
    cameraTarget->Target = anchor->transform();

    CharacterFeedback::AddToPlayer(root, health);
    CharacterFeedback::AddOutfits(root);
    return root;
}

const TemplateRegistration s_player("Player", "8e4b2c6d-1a3f-4e5b-9c7d-2f0a1b3c4d5e", &BuildPlayer);
}  // namespace
