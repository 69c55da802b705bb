/*
 * Reads a location from JSON and keeps its completion flag as 1 or 0; a missing key counts as not
 * complete, and a changed Name starts a new flag.
 */
#include "levels/LocationSO.h"

#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(LocationSO);

bool LocationSO::IsComplete() const { return PreferenceStore::GetInt(CompleteKey(), 0) == 1; }
void LocationSO::IsComplete(bool value) { PreferenceStore::SetInt(CompleteKey(), value ? 1 : 0); }

void LocationSO::Read(const Json& json) {
    JsonRead::Field(json, "Name", Name);
    JsonRead::Field(json, "MapTexture", MapTexture);
    LevelRewards::ReadList(json, "Rewards", Rewards, name);
}
