/*
 * Holds a module's unlocked flag and announces its changes to the scene. The flag can change
 * through Unlock, through the paid UnlockFor, or through a loaded record, and Awake raises the
 * event matching the state at that time. Only the first two raise UnlockEvent, so loading does not
 * look like a fresh unlock.
 */
#include "meta/base/MetaBaseModule.h"

#include <nlohmann/json.hpp>

#include "frame/SceneSaveManager.h"
#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void MetaBaseModule::Awake() {
    // From here on a loaded record raises its own event; one loaded earlier is covered by the call
    // below.
    _awoken = true;
    RaiseState();
}

void MetaBaseModule::RaiseState() {
    if (_unlocked)
        ActivateEvent.Invoke();
    else
        DeactivateEvent.Invoke();
}

// Unlocks without payment and does not save; a repeated call raises no events.
void MetaBaseModule::Unlock() {
    if (_unlocked) return;
    _unlocked = true;
    UnlockEvent.Invoke();
    ActivateEvent.Invoke();
}

bool MetaBaseModule::UnlockFor(const PriceItem& price) {
    if (_unlocked) return false;
    CurrencyManager* currency = nullptr;
    if (UserData* user = UserData::Instance.Get()) currency = user->Currency.Get();
    if (!currency) currency = CurrencyManager::Instance.Get();
    SceneSaveManager* save = SceneSaveManager::Instance.Get();
    if (!currency || !save) {
        Log::Error("Module not unlocked: no currency manager or scene save manager", gameObject());
        return false;
    }
    // A shortage raises the manager's not-enough event and stores nothing.
    if (!currency->CanRemove(price.Type, price.Value)) return currency->TryRemove(price.Type, price.Value);

    PreferenceTransaction transaction;
    bool stored = currency->TryRemove(price.Type, price.Value);
    _unlocked = true;  // so the record saved below carries it
    if (stored) {
        save->Save();
        stored = transaction.Commit();
    }
    // Covers both a refused payment and a failed commit. The flag is reset by hand, since the
    // rollback concerns the store and not this field.
    if (!stored) {
        transaction.Rollback();
        _unlocked = false;
        Log::Error("Module not unlocked: the store refused the purchase", gameObject());
        currency->UpdateEvent.Invoke();
        return false;
    }
    Log::Info("Module unlocked: " + gameObject()->name, gameObject());
    UnlockEvent.Invoke();
    ActivateEvent.Invoke();
    return true;
}

std::string MetaBaseModule::GetSaveData() { return nlohmann::json{{"Unlocked", _unlocked}}.dump(); }

void MetaBaseModule::SetSaveData(const std::string& text) {
    // With exceptions turned off, bad text yields a discarded value, which the next check rejects
    // along with a missing or non-boolean flag.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Unlocked") || !j["Unlocked"].is_boolean()) {
        Log::Error("Module record unreadable, kept as it was: " + text, gameObject());
        return;
    }
    const bool was = _unlocked;
    _unlocked = j["Unlocked"].get<bool>();
    // A record applied after the creation step brings the scene along, without an unlock event.
    if (_awoken && was != _unlocked) RaiseState();
}
