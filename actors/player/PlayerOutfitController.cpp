/*
 * Dresses the character from the stored equipment record. Start subscribes to outfit changes and
 * makes a first pass; UpdateAll then looks up the head, body, hand and wrist keys, gives the head
 * and body data to PlayerHealth and the models to PutOn. PutOn hangs a model on a connector or
 * binds its mesh to the character's skeleton, so that it moves with the body.
 */
#include "actors/player/PlayerOutfitController.h"

#include <string>
#include <unordered_map>

#include "actors/player/BlenderHumanoidBonesList.h"
#include "actors/player/OutfitItemDataSO.h"
#include "actors/player/PlayerHealth.h"
#include "actors/player/PlayerHumanoid.h"
#include "characters/Humanoid.h"
#include "frame/items/ItemsDatabase.h"
#include "frame/player/UserData.h"

namespace {
// Re-points a mesh's bones at the skeleton's bones of the same names (the outfit is modelled on it).
void BindByName(SkinnedMeshRenderer* mesh, const std::vector<Transform*>& skeleton, Transform* rootBone) {
    std::unordered_map<std::string, Transform*> byName;
    // When two skeleton bones share a name, the first one listed is kept.
    for (Transform* t : skeleton) byName.emplace(t->gameObject()->name, t);
    for (auto& bone : mesh->bones) {
        Transform* b = bone.Get();
        if (!b) continue;
        auto it = byName.find(b->gameObject()->name);
        // A bone with no namesake in the skeleton stays the outfit's own.
        if (it != byName.end()) bone = it->second;
    }
    if (rootBone) mesh->rootBone = rootBone;
}
}  // namespace

PlayerEquipmentData* PlayerOutfitController::Record() {
    UserData* root = UserData::Instance.Get();
    return root ? root->EquipmentData.Get() : nullptr;
}

CharacterData* PlayerOutfitController::GetCharacterData() const {
    PlayerEquipmentData* record = Record();
    // A missing record or an index outside the list gives null, and UpdateAll then leaves the
    // current outfit alone.
    if (!record || CharacterIndex < 0 || CharacterIndex >= static_cast<int>(record->Characters.size())) return nullptr;
    return &record->Characters[static_cast<size_t>(CharacterIndex)];
}

PlayerHealth* PlayerOutfitController::HealthController() const {
    PlayerHumanoid* player = Player.Get();
    Humanoid* hub = player ? player->Controlled.Get() : nullptr;
    return hub ? dynamic_cast<PlayerHealth*>(hub->Health()) : nullptr;
}

void PlayerOutfitController::Start() {
    if (PlayerEquipmentData* record = Record()) {
        // The record is remembered so that OnDestroy removes the token from the object that issued
        // it, whatever Record returns by then.
        _subscribed = record;
        _token = record->OutfitChangedEvent.AddListener(this, [this](int i, OutfitTypes t) { UpdateAll(i, t); });
    }
    UpdateAll(0, OutfitTypes::All);
}

void PlayerOutfitController::OnDestroy() {
    if (PlayerEquipmentData* record = _subscribed.Get()) record->OutfitChangedEvent.RemoveListener(_token);
}

// The arguments are ignored: any change rebuilds all four pieces. SetHeadArmor and SetBodyArmor
// each recalculate, so a pass also refills health and armor.
void PlayerOutfitController::UpdateAll(int, OutfitTypes) {
    CharacterData* character = GetCharacterData();
    if (!character) return;
    PlayerHealth* health = HealthController();

    // Head: an unknown key takes the helmet off and clears the head data.
    ItemDataSO* item = nullptr;
    if (ItemsDatabase::GetFromKey(character->EquipHead, item)) {
        // A known key whose item is not an outfit leaves the piece and its armor as they were.
        if (auto* outfit = dynamic_cast<OutfitItemDataSO*>(item)) {
            if (health) health->SetHeadArmor(outfit);
            // Only the helmet reads ModelType; the other three pieces have a fixed way of
            // attaching.
            PutOn(_helmet, outfit, outfit->ModelType == OutfitItemDataSO::ConnectTypes::Skinned ? Attach::Skinned : Attach::Rigid,
                  HelmetPoint.Get());
        }
    } else {
        if (health) health->SetHeadArmor(nullptr);
        TakeOff(_helmet);
    }

    item = nullptr;
    if (ItemsDatabase::GetFromKey(character->EquipBody, item)) {
        if (auto* outfit = dynamic_cast<OutfitItemDataSO*>(item)) {
            if (health) health->SetBodyArmor(outfit);
            PutOn(_body, outfit, Attach::Skinned, nullptr);
        }
    } else {
        if (health) health->SetBodyArmor(nullptr);
        TakeOff(_body);
    }

    item = nullptr;
    if (ItemsDatabase::GetFromKey(character->EquipHand, item)) {
        // Gloves and the wrist piece are looks only here and give nothing to the health.
        if (auto* outfit = dynamic_cast<OutfitItemDataSO*>(item)) PutOn(_gloves, outfit, Attach::SkinnedCustom, nullptr);
    } else {
        TakeOff(_gloves);
    }

    item = nullptr;
    if (ItemsDatabase::GetFromKey(character->EquipWrist, item)) {
        auto* outfit = dynamic_cast<OutfitItemDataSO*>(item);
        // Leaving early is the same as skipping the wrist, because it is the last piece; anything
        // added below would be skipped too.
        if (!outfit) return;
        PutOn(_wrist, outfit, Attach::Rigid, WirstRightPoint.Get());
    } else {
        TakeOff(_wrist);
    }
}

void PlayerOutfitController::TakeOff(Ref<SceneObject>& slot) {
    if (SceneObject* o = slot.Get()) Destroy(o);
    slot.Reset();
}

void PlayerOutfitController::PutOn(Ref<SceneObject>& slot, const OutfitItemDataSO* data, Attach how, Transform* connector) {
    // The old piece goes first, so data without a template leaves the slot bare.
    TakeOff(slot);
    if (!data || !data->ObjectTemplate) return;
    SceneObject* o = Instantiate(*data->ObjectTemplate);
    if (!o) return;
    slot = o;
    Transform* t = o->transform();
    if (how == Attach::Rigid) {
        if (connector) t->SetParent(connector, false);
        t->SetLocalPosition({});
        t->SetLocalRotation(Quaternion::identity());
        return;
    }
    SkinnedMeshRenderer* body = MainBodyRenderer.Get();
    // The outfit becomes a sibling of the main body mesh, under the same parent.
    if (body && body->transform()->parent()) t->SetParent(body->transform()->parent(), false);
    t->SetLocalPosition({});
    t->SetLocalRotation(Quaternion::identity());
    auto* mesh = o->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (!mesh) return;
    mesh->updateWhenOffscreen = true;
    if (how == Attach::SkinnedCustom) {
        BlenderHumanoidBonesList* list = BonesList.Get();
        // Without a bone list the mesh stays on the bones it came with.
        if (!list) return;
        std::vector<Transform*> bones;
        // Empty entries are left out because BindByName reads the name of every transform it is
        // given.
        for (const auto& b : list->Bones)
            if (b) bones.push_back(b.Get());
        BindByName(mesh, bones, list->RootBone.Get());
        return;
    }
    // Here the skeleton is whatever hangs under the main body's root bone, and that bone becomes
    // the outfit's root as well.
    Transform* rootBone = body ? body->rootBone.Get() : nullptr;
    if (!rootBone) return;
    BindByName(mesh, rootBone->gameObject()->GetComponentsInChildren<Transform>(true), rootBone);
}
