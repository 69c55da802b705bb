/*
 * Keeps statistics, explicit openings and claims under separate keys in the preference store and
 * reports changes through the instance's events. Methods write the store first and raise events
 * after, so a listener reads the new state. Growth runs from AddStat through SetStat, which raises
 * UpdateEvent and, for what has just opened, OpenEvent; ClaimRewards then checks, marks and pays.
 * Statistics and openings are stored by Key but claims by asset name, so achievements sharing a
 * key are claimed separately.
 */
#include "meta/achievements/AchievementsSystem.h"

#include "frame/ClampToInt32.h"
#include "frame/StoredValues.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "meta/rewards/RewardItemSO.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace Achievements {

void AchievementsSystem::Awake() {
    if (!Instance) Instance = this;
}

const std::vector<Ref<AchievementDataSO>>* AchievementsSystem::List() {
    AchievementsSystem* system = Instance.Get();
    AchievementsListSO* list = system ? system->AchievementsList.Get() : nullptr;
    return list ? &list->Items : nullptr;
}

namespace {
// The first achievement of the list that `match` accepts.
template <class Match>
AchievementDataSO* FirstOf(const std::vector<Ref<AchievementDataSO>>* list, Match match) {
    // A missing instance or list arrives here as null, and the lookups then report nothing found.
    if (!list) return nullptr;
    for (const auto& item : *list)
        if (AchievementDataSO* a = item.Get(); a && match(*a)) return a;
    return nullptr;
}
}  // namespace

void AchievementsSystem::RaiseUpdate(AchievementDataSO* achievement) {
    if (AchievementsSystem* system = Instance.Get()) system->UpdateEvent.Invoke(achievement);
}

void AchievementsSystem::RaiseOpen(AchievementDataSO* achievement) {
    if (AchievementsSystem* system = Instance.Get()) system->OpenEvent.Invoke(achievement);
}

int AchievementsSystem::GetStat(const std::string& key) { return StoredValues::Count(StatPPPrefix + key, 0); }

void AchievementsSystem::SetStat(const std::string& key, int value, bool setIsValueLess) {
    if (key.empty()) {
        Log::Warning("Achievements: a statistic without a key is not stored");
        return;
    }
    // An equal value stops here too: with 5 stored, 5 is ignored and 6 goes on. A lower one passes
    // when setIsValueLess is true.
    if (!setIsValueLess && GetStat(key) >= value) return;
    std::vector<AchievementDataSO*> closed;
    // Collected before the write: afterwards an achievement opened by this change could not be
    // told from one that was already open, and OpenEvent would be raised for both.
    for (AchievementDataSO* a : GetAchievementsByKey(key))
        if (!a->IsOpened()) closed.push_back(a);
    PreferenceStore::SetInt(StatPPPrefix + key, value);
    for (AchievementDataSO* a : closed) {
        RaiseUpdate(a);
        if (a->IsOpened()) RaiseOpen(a);
    }
}

void AchievementsSystem::AddStat(const std::string& key, int value) {
    // The sum is made in 64 bits, where two ints cannot overflow, then clamped: 2147483640 + 10
    // becomes 2147483647. A zero or negative value changes nothing, since SetStat drops a result
    // that is not above the stored one.
    SetStat(key, ClampToInt32(int64_t{GetStat(key)} + value), false);
}

void AchievementsSystem::ResetStat(const std::string& key) {
    PreferenceStore::SetInt(StatPPPrefix + key, 0);
    // UpdateEvent goes to each achievement of the key, open ones included, since their claims are
    // dropped as well.
    for (AchievementDataSO* a : GetAchievementsByKey(key)) {
        PreferenceStore::DeleteKey(RewardPPPrefix + a->name);
        RaiseUpdate(a);
    }
}

bool AchievementsSystem::OpenAchievement(const std::string& key, bool open) {
    AchievementDataSO* a = nullptr;
    if (!TryGetAchievementByKey(key, a)) {
        Log::Warning("Achievement not found: " + key);
        return false;
    }
    // Already in the wanted state: this counts as success, with nothing written and no event, so a
    // repeated call does not announce the opening twice.
    if (a->IsOpened() == open) return true;
    PreferenceStore::SetInt(AchievementsPPPrefix + key, open ? 1 : 0);
    // Closing also drops the claim mark, so the rewards can be claimed again once the achievement
    // reopens.
    if (!open) PreferenceStore::DeleteKey(RewardPPPrefix + a->name);
    RaiseUpdate(a);
    if (a->IsOpened()) RaiseOpen(a);
    return true;
}

bool AchievementsSystem::GetAchievement(const std::string& key) {
    AchievementDataSO* a = nullptr;
    return TryGetAchievementByKey(key, a) && a->IsOpened();
}

std::vector<AchievementDataSO*> AchievementsSystem::GetAchievementsByKey(const std::string& key) {
    std::vector<AchievementDataSO*> found;
    if (const auto* list = List())
        for (const auto& item : *list)
            if (AchievementDataSO* a = item.Get(); a && a->Key == key) found.push_back(a);
    return found;
}

bool AchievementsSystem::TryGetAchievementByKey(const std::string& key, AchievementDataSO*& achievementData) {
    achievementData = FirstOf(List(), [&](const AchievementDataSO& a) { return a.Key == key; });
    return achievementData != nullptr;
}

bool AchievementsSystem::TryGetAchievementByName(const std::string& name, AchievementDataSO*& achievementData) {
    achievementData = FirstOf(List(), [&](const AchievementDataSO& a) { return a.name == name; });
    return achievementData != nullptr;
}

bool AchievementsSystem::CanGetRewards(const AchievementDataSO* achievement) {
    // The presence of the key is the mark, whatever its value. Undoing a claim therefore means
    // deleting the key, not storing 0.
    return achievement && achievement->IsOpened() && !PreferenceStore::HasKey(RewardPPPrefix + achievement->name);
}

void AchievementsSystem::SetRewardsReceived(AchievementDataSO* achievement) {
    if (!achievement) return;
    // Marks without paying and without checking that the achievement is open; ClaimRewards is the
    // path that pays.
    PreferenceStore::SetInt(RewardPPPrefix + achievement->name, 1);
    RaiseUpdate(achievement);
    if (AchievementsSystem* system = Instance.Get()) system->RewardEvent.Invoke(achievement);
}

void AchievementsSystem::RewardsReset(AchievementDataSO* achievement, bool notification) {
    if (!achievement) return;
    PreferenceStore::DeleteKey(RewardPPPrefix + achievement->name);
    if (notification) RaiseUpdate(achievement);
}

bool AchievementsSystem::ClaimRewards(AchievementDataSO* achievement) {
    if (!CanGetRewards(achievement)) return false;
    // A line the applier cannot pay would be marked received and pay nothing: the claim waits instead.
    for (const auto& line : achievement->Rewards)
        if (!RewardDataApplyer::CanApply(line)) {
            const RewardItemSO* item = line.Item.Get();
            Log::Error(fmt::format("Achievement '{0}': the reward {1} x{2} cannot be paid; the claim is not made",
                                   achievement->name, item ? item->Name : "'" + line.Item.path + "'", line.Count));
            return false;
        }
    {
        // The mark and the payments share one transaction. Returning before Commit, or a failed
        // Commit, drops them together, so no claim is paid without its mark or marked without its
        // rewards.
        PreferenceTransaction transaction;
        PreferenceStore::SetInt(RewardPPPrefix + achievement->name, 1);
        for (const auto& line : achievement->Rewards)
            if (!RewardDataApplyer::ApplyReward(line)) {
                Log::Error(fmt::format("Achievement '{0}': a reward was not paid; the claim is undone", achievement->name));
                return false;
            }
        if (!transaction.Commit()) {
            Log::Error(fmt::format("Achievement '{0}': the claim could not be stored; nothing was paid", achievement->name));
            return false;
        }
    }
    Log::Info(fmt::format("Achievement '{0}' claimed", achievement->name));
    // The transaction's block has ended by now, so listeners run outside it and find the claim
    // stored.
    RaiseUpdate(achievement);
    if (AchievementsSystem* system = Instance.Get()) system->RewardEvent.Invoke(achievement);
    return true;
}

void AchievementsSystem::ResetAll() {
    const auto* list = List();
    if (!list) return;
    // Every value is gone before the first event, so a listener sees the whole reset.
    std::vector<Ref<AchievementDataSO>> items = *list;
    // This call raises no events. The copy made above keeps the loop below on the same items even
    // if a listener changes the list.
    if (AchievementsSystem* system = Instance.Get()) system->ResetAll_Editor();
    for (const auto& item : items)
        if (AchievementDataSO* a = item.Get()) RaiseUpdate(a);
}

// Works on this instance's own list. A statistic whose key no listed achievement carries stays in
// the store.
void AchievementsSystem::ResetAll_Editor() {
    AchievementsListSO* list = AchievementsList.Get();
    if (!list) return;
    PreferenceTransaction transaction;
    for (const auto& item : list->Items)
        if (AchievementDataSO* a = item.Get()) {
            PreferenceStore::DeleteKey(AchievementsPPPrefix + a->Key);
            PreferenceStore::DeleteKey(StatPPPrefix + a->Key);
            PreferenceStore::DeleteKey(RewardPPPrefix + a->name);
        }
    transaction.Commit();
}

}  // namespace Achievements
