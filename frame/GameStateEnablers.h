/*
 * The components are set up through their public fields and answer through scene events or by
 * switching an object. Those that are also an ICondition return a stored result, worked out in
 * Awake or UpdateActivation, so asking them is cheap but does not look at progress again.
 * EnableIfPurchasedItem keeps the subscription and buying of its base and replaces the key and the
 * ownership test.
 */
#pragma once
// Small scene components that show, hide or trigger content by saved progress: the global level index,
// the player's level, a mission's completion, an owned key, the first run, a moment after start.
#include <string>

#include "frame/items/ItemDataSO.h"
#include "levels/ICondition.h"
#include "levels/MissionSO.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class CallWhenLevelIndex : public SceneComponent {
public:
    int LevelIndex = 1;
    // When set, higher level indexes match as well as the exact one.
    bool AndNextLevels = false;
    SceneEvent<> Event;
    void Start() override;
};

class EnableOnLevelIndex : public SceneComponent {
public:
    int LevelIndex = 1;
    bool AndNextLevels = false;
    // Left empty, the component's own object is switched.
    Ref<SceneObject> Target;
    SceneEvent<> EnableEvent, DeactiveEvent;
    void Awake() override;
};

class EnableOnPlayerLevel : public SceneComponent {
public:
    // The lowest level that shows the target, itself included.
    int MinLevel = 1;
    Ref<SceneObject> Target;
    void Awake() override;
};

class EnableIsMissionComplete : public SceneComponent, public ICondition {
public:
    AssetRef<MissionSO> Mission;
    // -1 stands for the whole mission.
    int LevelIndex = -1;
    SceneEvent<> UnCompleteEvent, CompleteEvent;
    void Awake() override;
    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

private:
    // Set in Awake only, so a mission completed later still reads as it did then.
    bool _isComplete = false;
};

class EnableIfPurchased : public SceneComponent {
public:
    std::string Key = "Item";
    // When false, another object has to call Init.
    bool AutoInit = true;
    SceneEvent<> ActivateEvent, DeactivateEvent;
    SceneEvent<bool> PurchacedEvent;
    void Awake() override;
    void OnDestroy() override;
    void Init();
    virtual void UpdateActivation();
    void Buy();
    void DeleteBuy();
    // The key "Item" gives "Purchase_Item".
    std::string GetBuyKey() const { return "Purchase_" + CurrentKey(); }

protected:
    // Buying, deleting, the store key and the event filter all go through this, so an override
    // redirects them together.
    virtual std::string CurrentKey() const { return Key; }

private:
    void OnPurchaced(const std::string& key, bool owned);
    bool _initialised = false;
    ListenerToken _token = 0;
};

class EnableIfPurchasedItem : public EnableIfPurchased, public ICondition {
public:
    AssetRef<ItemDataSO> Item;
    // Makes the condition complete while the item is not owned.
    bool InverseIsComplete = false;
    void UpdateActivation() override;
    bool IsComplete() const override { return _isComplete; }
    float GetProgress() const override { return _isComplete ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }

protected:
    std::string CurrentKey() const override;

private:
    // Holds the result of the last UpdateActivation; false before the first one, even with the
    // inversion set.
    bool _isComplete = false;
};

class OnFirstRunSpawner : public SceneComponent {
public:
    // Spawners with the same key share one first-run mark, so separate ones need separate keys.
    std::string PPKey = "OFRS";
    bool SpwanFromTemplate = false;
    Ref<SceneObject> ObjectTemplate;         // the scene object to switch on
    const ::ObjectTemplate* Template = nullptr;  // the template to build when SpwanFromTemplate is set
    Ref<Transform> ObjectTemplateParent;
    bool AutoSetAsSpawned = true;
    SceneEvent<> StartEvent;
    void Awake() override;
    void SetAsSpawned();
    void DeleteKey();
};

class OnStartCaller : public SceneComponent {
public:
    // Seconds between Start and the event.
    float Delay = 0;
    SceneEvent<> Event;
    void Start() override;

private:
    Routine CallIE();
};
