/*
 * The level, mission and first-run components decide once, in Awake or Start, and do not follow
 * later progress. The purchase components also subscribe to PurchaseManager and decide again when
 * their key changes.
 */
#include "frame/GameStateEnablers.h"

#include "frame/currency/PurchaseManager.h"
#include "frame/player/UserData.h"
#include "levels/LevelManager.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
// With the global index at 5, a levelIndex of 3 matches only when andNext is set.
bool Matches(int levelIndex, bool andNext) {
    const int g = LevelManager::GlobalLevelIndex();
    return andNext ? g >= levelIndex : g == levelIndex;
}
}  // namespace

void CallWhenLevelIndex::Start() {
    if (Matches(LevelIndex, AndNextLevels)) Event.Invoke();
}

void EnableOnLevelIndex::Awake() {
    const bool match = Matches(LevelIndex, AndNextLevels);
    SceneObject* target = Target ? Target.Get() : gameObject();
    target->SetActive(match);
    if (match)
        EnableEvent.Invoke();
    else
        DeactiveEvent.Invoke();
}

// Without user data or stats the level counts as 0, so the default MinLevel of 1 hides the target.
void EnableOnPlayerLevel::Awake() {
    UserData* user = UserData::Instance.Get();
    const int level = user && user->Stats ? user->Stats->Level() : 0;
    (Target ? Target.Get() : gameObject())->SetActive(level >= MinLevel);
}

void EnableIsMissionComplete::Awake() {
    MissionSO* mission = Mission.Get();
    if (!mission) {
        Log::Error("Mission not selected", gameObject());
        _isComplete = false;
    } else {
        // -1 asks about the whole mission, other values about that one level.
        _isComplete = LevelIndex == -1 ? mission->IsComplite() : mission->IsLevelComplete(LevelIndex);
    }
    if (_isComplete)
        CompleteEvent.Invoke();
    else
        UnCompleteEvent.Invoke();
}

void EnableIfPurchased::Awake() {
    if (AutoInit) Init();
}

// The guard keeps a repeated call from subscribing twice. With AutoInit off nothing happens until
// someone calls this.
void EnableIfPurchased::Init() {
    if (_initialised) return;
    _initialised = true;
    _token = PurchaseManager::PurchaseEvent.AddListener(this, [this](const std::string& k, bool owned) { OnPurchaced(k, owned); });
    UpdateActivation();
}

void EnableIfPurchased::OnDestroy() { PurchaseManager::PurchaseEvent.RemoveListener(_token); }

void EnableIfPurchased::UpdateActivation() {
    if (PreferenceStore::GetInt(GetBuyKey(), 0) == 1)
        ActivateEvent.Invoke();
    else
        DeactivateEvent.Invoke();
}

void EnableIfPurchased::OnPurchaced(const std::string& key, bool owned) {
    // The event is shared by all keys, so calls for other items are dropped here.
    if (key != CurrentKey()) return;
    UpdateActivation();
    // A removed purchase refreshes the activation above but does not raise PurchacedEvent.
    if (owned) PurchacedEvent.Invoke(true);
}

void EnableIfPurchased::Buy() { PurchaseManager::Purchase(CurrentKey()); }
void EnableIfPurchased::DeleteBuy() { PurchaseManager::Delete(CurrentKey()); }

std::string EnableIfPurchasedItem::CurrentKey() const {
    ItemDataSO* item = Item.Get();
    return item ? item->Key : std::string();
}

void EnableIfPurchasedItem::UpdateActivation() {
    const bool owned = PurchaseManager::IsPurchased(CurrentKey());
    // The inversion touches only the condition: an owned item with InverseIsComplete set reports
    // incomplete yet still raises ActivateEvent.
    _isComplete = InverseIsComplete ? !owned : owned;
    if (owned)
        ActivateEvent.Invoke();
    else
        DeactivateEvent.Invoke();
}

void OnFirstRunSpawner::Awake() {
    if (PreferenceStore::GetInt(PPKey, 0) == 0) {
        if (SpwanFromTemplate) {
            if (Template && Template->IsValid()) Instantiate(*Template, ObjectTemplateParent.Get());
            else Log::Warning("First-run spawner has no template", gameObject());
        } else if (SceneObject* o = ObjectTemplate.Get()) {
            o->SetActive(true);
        }
        StartEvent.Invoke();
        // Without the automatic mark, each Awake counts as a first run until SetAsSpawned is
        // called.
        if (AutoSetAsSpawned) SetAsSpawned();
    } else if (SceneObject* o = ObjectTemplate.Get()) {
        // On later runs the scene object is switched off, whichever way the first run spawned.
        o->SetActive(false);
    }
}

void OnFirstRunSpawner::SetAsSpawned() {
    PreferenceStore::SetInt(PPKey, 1);
    PreferenceStore::Flush();
}

// After this the next Awake takes the first-run branch again.
void OnFirstRunSpawner::DeleteKey() { PreferenceStore::DeleteKey(PPKey); }

void OnStartCaller::Start() { StartRoutine(CallIE()); }

Routine OnStartCaller::CallIE() {
    co_await Wait::Seconds(Delay);
    Event.Invoke();
}
