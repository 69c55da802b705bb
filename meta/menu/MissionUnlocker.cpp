/*
 * Decides whether a mission can be opened, and records it the first time the mission before it is
 * found complete.
 */
#include "meta/menu/MissionUnlocker.h"

#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

bool MissionUnlocker::Check() {
    MissionSO* mission = Mission.Get();
    MissionSO* after = After.Get();
    if (!mission || !after) {
        Log::Error("MissionUnlocker: the mission or the one before it is not set", gameObject());
        return false;
    }
    // Tested before the other mission, so an opened mission stays open even if that one is reset
    // later, and repeated checks write nothing.
    if (mission->IsActive()) return true;
    if (!after->IsComplite()) return false;
    mission->SetActive(true);
    PreferenceStore::Flush();
    Log::Info(mission->Key + " opened: " + after->Key + " is complete");
    return true;
}
