#include "levels/MissionSO.h"

#include <algorithm>

#include "frame/ClampToInt32.h"
#include "frame/StoredValues.h"
#include "platform/store/Preferences.h"

REGISTER_DATA_ASSET(MissionSO);

// Read as stored: GetLevel brings a pointer outside the list back into it and stores that.
int MissionSO::LevelIndex() const { return PreferenceStore::GetInt(Key, 0); }
void MissionSO::LevelIndex(int value) {
    PreferenceStore::SetInt(Key, value);
    PreferenceStore::Flush();
}

int MissionSO::LevelCounter() const { return StoredValues::Count(CounterKey(), 1); }
void MissionSO::LevelCounter(int value) {
    PreferenceStore::SetInt(CounterKey(), value);
    PreferenceStore::Flush();
}

bool MissionSO::IsActive() const { return AllwaysActive || PreferenceStore::GetInt(ActiveKey(), 0) == 1; }
void MissionSO::SetActive(bool state) { PreferenceStore::SetInt(ActiveKey(), state ? 1 : 0); }

LevelInfoSO* MissionSO::LevelAt(int index) const {
    if (index < 0 || index >= LevelCount()) return nullptr;
    return Levels[index].Get();
}

std::string MissionSO::LevelCompleteKey(int index) const {
    LevelInfoSO* level = LevelAt(index);
    return level ? Key + "_" + level->SceneName + "_complete" : std::string();
}

LevelInfoSO* MissionSO::GetLevel() {
    if (Levels.empty()) {
        Log::Error(fmt::format("{0}: the mission has no levels", Key));
        return nullptr;
    }
    int p = LevelIndex();
    // A stored pointer is not trusted: past the end goes to the last level, below zero to the first.
    if (p >= LevelCount()) {
        p = std::max(LevelCount() - 1, 0);
        LevelIndex(p);
    } else if (p < 0) {
        p = 0;
        LevelIndex(p);
    }
    return Levels[p].Get();
}

const std::string& MissionSO::KeptCompleteKey(int index) const {
    if (_completeKeys.size() < Levels.size()) _completeKeys.resize(Levels.size());
    std::string& kept = _completeKeys[static_cast<size_t>(index)];
    const std::string& scene = LevelAt(index)->SceneName;
    constexpr std::string_view kSuffix = "_complete";
    const size_t size = Key.size() + 1 + scene.size() + kSuffix.size();
    // Still the key of today's names (a level or the mission may be renamed).
    const bool same = kept.size() == size && kept.compare(0, Key.size(), Key) == 0 && kept[Key.size()] == '_' &&
                      kept.compare(Key.size() + 1, scene.size(), scene) == 0 &&
                      kept.compare(Key.size() + 1 + scene.size(), kSuffix.size(), kSuffix) == 0;
    if (!same) kept = LevelCompleteKey(index);
    return kept;
}

bool MissionSO::IsLevelComplete(int index) const {
    if (!LevelAt(index)) {
        Log::Error(fmt::format("{0}: {1} level is null", Key, index));
        return false;
    }
    return PreferenceStore::GetInt(KeptCompleteKey(index), 0) == 1;
}

void MissionSO::SetLevelComplite(int index, bool state) {
    if (!LevelAt(index)) {
        Log::Error(fmt::format("{0}: {1} level is null", Key, index));
        return;
    }
    PreferenceStore::SetInt(LevelCompleteKey(index), state ? 1 : 0);
}

int MissionSO::GetCompletedLevelCount() const {
    int count = 0;
    for (int i = 0; i < LevelCount(); ++i)
        if (IsLevelComplete(i)) ++count;
    return count;
}

float MissionSO::GetProgress() const {
    if (Levels.empty()) return 0;
    return static_cast<float>(GetCompletedLevelCount()) / static_cast<float>(LevelCount());
}

bool MissionSO::IsComplite() const {
    for (int i = 0; i < LevelCount(); ++i)
        if (!IsLevelComplete(i)) return false;
    return true;
}

void MissionSO::CompleteLevel() {
    SetLevelComplite(StoredValues::Bounded(Key, LevelIndex(), 0, std::max(LevelCount() - 1, 0)), true);
}

void MissionSO::NextLevel() {
    const int stored = LevelIndex();
    int p = StoredValues::Bounded(Key, stored, 0, std::max(LevelCount() - 1, 0));
    if (p < LevelCount() - 1) {
        SetLevelComplite(p, true);
        p = p + 1;
    } else {
        // The won level was marked by CompleteLevel; from here the mission replays from the loop offset.
        p = std::clamp(StartLoopOffset, 0, std::max(LevelCount() - 1, 0));
    }
    LevelIndex(p);
    LevelCounter(ClampToInt32(int64_t{LevelCounter()} + 1));
}

void MissionSO::LevelIndexReset() { LevelIndex(0); }

void MissionSO::CompleteAll() {
    for (int i = 0; i < LevelCount(); ++i) SetLevelComplite(i, true);
    LevelIndex(0);
}

void MissionSO::UnCompleteAll() {
    for (int i = 0; i < LevelCount(); ++i) SetLevelComplite(i, false);
    LevelIndex(0);
}

void MissionSO::Read(const Json& json) {
    JsonRead::Field(json, "Key", Key);
    JsonRead::Field(json, "AllwaysActive", AllwaysActive);
    JsonRead::Field(json, "StartLoopOffset", StartLoopOffset);
    // A level that does not load stays an empty slot (reported on use), so the stored level pointer still
    // indexes the levels after it.
    JsonRead::AssetList(json, "Levels", Levels, true);
}
