#pragma once
// Dresses the player's rig from the equipment record (helmet, body, gloves, wrist) and gives the head and
// body outfits to PlayerHealth, which takes its health and armor from them.
#include "frame/player/CharacterData.h"
#include "frame/player/OutfitTypes.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/render/Rendering.h"

class PlayerHumanoid;
class PlayerHealth;
class BlenderHumanoidBonesList;
class OutfitItemDataSO;
class PlayerEquipmentData;

class PlayerOutfitController : public SceneComponent {
public:
    int CharacterIndex = 0;
    Ref<PlayerHumanoid> Player;
    Ref<Transform> HelmetPoint;
    Ref<Transform> WirstRightPoint;
    Ref<SkinnedMeshRenderer> MainBodyRenderer;
    Ref<BlenderHumanoidBonesList> BonesList;

    // The record's character at CharacterIndex, or nullptr.
    CharacterData* GetCharacterData() const;
    PlayerHealth* HealthController() const;

    void Start() override;
    void OnDestroy() override;
    void UpdateAll(int index, OutfitTypes outfitType);

    SceneObject* Helmet() const { return _helmet.Get(); }
    SceneObject* Body() const { return _body.Get(); }
    SceneObject* Gloves() const { return _gloves.Get(); }
    SceneObject* Wrist() const { return _wrist.Get(); }

private:
    enum class Attach { Skinned, SkinnedCustom, Rigid };
    static PlayerEquipmentData* Record();
    void PutOn(Ref<SceneObject>& slot, const OutfitItemDataSO* data, Attach how, Transform* connector);
    static void TakeOff(Ref<SceneObject>& slot);

    Ref<SceneObject> _helmet, _body, _wrist, _gloves;
    Ref<PlayerEquipmentData> _subscribed;
    ListenerToken _token = 0;
};
