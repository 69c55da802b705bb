#include "meta/base/MetaBaseUnlocker.h"

#include "meta/base/MetaBaseController.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

void MetaBaseUnlocker::Awake() {
    MissionSO* mission = Mission.Get();
    if (!mission) {
        Log::Error("Base unlocker: no mission", gameObject());
        return;
    }
    if (mission->LevelCounter() < OpenLevel || PreferenceStore::GetInt(BaseUnlockKey, 0) != 0) return;
    PreferenceStore::SetInt(BaseUnlockKey, 1);
    // The controller may be created after this object in the same scene; the unlock does not depend on it.
    if (MetaBase::MetaBaseController* controller = MetaBase::MetaBaseController::Instance.Get()) controller->EnableBase();
    Log::Info("Base unlocked", gameObject());
    UnlockEvent.Invoke();
}
