/*
 * Keeps a level's completed and unlocked flags as 1 or 0 in the preference store, reads its fields
 * from JSON and rates its difficulty. The rating adds the shortfalls in health and weapon power,
 * each counted in steps, and maps the sum to 0 to 3.
 */
#include "levels/LevelInfoSO.h"

#include <cmath>

#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(LevelInfoSO);

bool LevelInfoSO::IsCompleted() const { return PreferenceStore::GetInt(CompletedKey(), 0) == 1; }
void LevelInfoSO::Complete() { PreferenceStore::SetInt(CompletedKey(), 1); }
bool LevelInfoSO::IsUnlocked() const { return PreferenceStore::GetInt(UnlockedKey(), 0) == 1; }
void LevelInfoSO::Unlock() { PreferenceStore::SetInt(UnlockedKey(), 1); }
void LevelInfoSO::Lock() { PreferenceStore::SetInt(UnlockedKey(), 0); }

float LevelInfoSO::DifficultyCalc(int current, int target, int difficultyCount) {
    // Integer division on purpose: four steps of 25 %, three of 33 %.
    if (difficultyCount <= 0) return 0;
    float step = static_cast<float>(100 / difficultyCount);
    // More than 100 steps make the integer division give 0, and the last line would divide by it.
    if (step <= 0) return 0;
    return (100.0f - 100.0f * static_cast<float>(current) / static_cast<float>(target)) / step;
}

int LevelInfoSO::PointsToDifficulty(float points) {
    // A target and a current value of 0 give 0 / 0, which is NaN; it fails each comparison below
    // and would end as 3.
    if (std::isnan(points)) return 0;
    if (points <= 1) return 0;
    if (points <= 3) return 1;
    if (points <= 5) return 2;
    return 3;
}

int LevelInfoSO::GetDifficulty(int playerHealth, int weaponPower) const {
    // With four steps, half the health gives 50 / 25 = 2 and a quarter of the weapon power 75 / 25
    // = 3; the sum of 5 rates 2. A value above its target counts negative and offsets the other.
    float points = DifficultyCalc(playerHealth, NeedHealth, DifficultyCount) +
                   DifficultyCalc(weaponPower, NeedWeaponPower, DifficultyCount);
    return PointsToDifficulty(points);
}

void LevelInfoSO::Read(const Json& json) {
    JsonRead::Field(json, "Name", Name);
    JsonRead::Field(json, "SceneName", SceneName);
    JsonRead::Field(json, "NeedHealth", NeedHealth);
    JsonRead::Field(json, "NeedWeaponPower", NeedWeaponPower);
    JsonRead::Field(json, "DifficultyCount", DifficultyCount);
    JsonRead::Field(json, "Expirience", Expirience);
    LevelRewards::ReadList(json, "Rewards", Rewards, name);
}
