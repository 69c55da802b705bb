/*
 * Keeps what an ended level has yet to pay as one JSON record in the preference store until it is
 * paid. Store writes the record; Claim pays it for the level that made it, and PayLeftOver pays
 * whatever record is found. Both go through PayAndClear inside a transaction, so the payment and
 * the removal of the record belong together. There is a single key, hence Store first tries to pay
 * a record already under it.
 */
#include "levels/OwedRewards.h"

#include <algorithm>
#include <cstdint>

#include "frame/currency/CurrencyManager.h"
#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "meta/rewards/RewardItemSO.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"

namespace {
std::string ItemPath(const LevelRewards::RewardData& line) {
    if (!line.Item.path.empty()) return line.Item.path;
    const RewardItemSO* item = line.Item.Get();
    return item ? item->path : std::string();
}

Json LineJson(const LevelRewards::RewardData& line) {
    return Json{{"Item", ItemPath(line)}, {"Purpose", line.Purpose}, {"Count", line.Count}};
}

// Item and Count must be present with the right type; Purpose may be missing and then stays empty.
bool LineFromJson(const Json& j, LevelRewards::RewardData& line) {
    if (!j.is_object() || !j.contains("Item") || !j["Item"].is_string() || !j.contains("Count") ||
        !j["Count"].is_number_integer())
        return false;
    line.Read(j);
    // Replaces the Count that Read took with one read in 64 bits and clamped: -5 becomes 0, and
    // 3000000000 becomes 2147483647.
    line.Count = static_cast<int>(std::clamp<int64_t>(j["Count"].get<int64_t>(), 0, INT32_MAX));
    return true;
}

std::string Describe(const OwedRewards& owed) {
    std::string text = fmt::format("experience {0}", owed.Expirience);
    for (const auto& line : owed.Rewards) {
        const RewardItemSO* item = line.Item.Get();
        text += fmt::format(", {0} {1}", item ? item->Name : ItemPath(line), line.Count);
    }
    return text;
}
}  // namespace

Json OwedRewards::ToJson() const {
    Json j{{"Level", Level}, {"Expirience", Expirience}, {"Rewards", Json::array()}};
    for (const auto& line : Rewards) j["Rewards"].push_back(LineJson(line));
    if (LevelUpReward) j["LevelUpReward"] = LineJson(*LevelUpReward);
    return j;
}

// One malformed line rejects the whole record, unlike ReadList, which skips it: paying the other
// lines would delete the record and lose the bad one for good.
std::optional<OwedRewards> OwedRewards::FromJson(const Json& j, std::string& problem) {
    if (!j.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    OwedRewards owed;
    if (!JsonRead::Field(j, "Level", owed.Level) || !j.contains("Expirience") || !j["Expirience"].is_number_integer() ||
        !j.contains("Rewards") || !j["Rewards"].is_array()) {
        problem = "Level, Expirience or Rewards missing";
        return std::nullopt;
    }
    owed.Expirience = static_cast<int>(std::clamp<int64_t>(j["Expirience"].get<int64_t>(), 0, INT32_MAX));
    for (const Json& e : j["Rewards"]) {
        LevelRewards::RewardData line;
        if (!LineFromJson(e, line)) {
            problem = "a reward line is malformed";
            return std::nullopt;
        }
        owed.Rewards.push_back(std::move(line));
    }
    // Optional: a loss, or a win without a level-up reward, is stored without this member.
    if (j.contains("LevelUpReward")) {
        LevelRewards::RewardData line;
        if (!LineFromJson(j["LevelUpReward"], line)) {
            problem = "the level-up reward is malformed";
            return std::nullopt;
        }
        owed.LevelUpReward = std::move(line);
    }
    return owed;
}

bool OwedRewards::IsStored() { return PreferenceStore::HasKey(StoreKey); }

std::optional<OwedRewards> OwedRewards::Load() {
    if (!IsStored()) return std::nullopt;
    const std::string text = PreferenceStore::GetString(StoreKey);
    std::string problem;
    // With exceptions turned off, broken text gives a discarded value instead of a throw.
    Json j = Json::parse(text, nullptr, false);
    std::optional<OwedRewards> owed = j.is_discarded() ? std::nullopt : FromJson(j, problem);
    if (!owed)
        Log::Errorf("The stored \"{0}\" record does not read ({1}); it is kept as it is",
                    StoreKey, j.is_discarded() ? "not JSON" : problem);
    return owed;
}

void OwedRewards::Store() const {
    PreferenceTransaction transaction;
    // The old record must go before the new one is written, since paying deletes the key they
    // share. If it cannot be paid, because it does not read or there is no player data, it is
    // overwritten.
    if (IsStored() && !PayLeftOver())
        Log::Warning(fmt::format("An unpaid \"{0}\" record is replaced by the rewards of {1}", StoreKey, Level));
    PreferenceStore::SetString(StoreKey, ToJson().dump());
    transaction.Commit();
}

// Opens no transaction itself; a caller must hold one and commit it after checking paid.
OwedRewards::Payment OwedRewards::PayAndClear() const {
    Payment payment;
    UserData* user = UserData::Instance.Get();
    UserStatsData* stats = user ? user->Stats.Get() : nullptr;
    CurrencyManager* currency = user ? user->Currency.Get() : nullptr;
    // Checked before anything is changed, so the record stays in place for a later try.
    if (!stats || !currency) {
        Log::Error(fmt::format("No player data to pay the rewards of {0} into; they stay owed", Level));
        return payment;
    }
    payment.oldExp = stats->Expirience();
    payment.oldLevel = stats->Level();
    stats->AddExpirience(Expirience);
    payment.newLevel = stats->Level();
    for (const auto& line : Rewards) RewardDataApplyer::ApplyReward(line);
    // Paid once however many levels were gained: going from 3 to 5 gives one reward. The old level
    // therefore has to be read before the experience is added.
    if (payment.oldLevel < payment.newLevel && LevelUpReward) RewardDataApplyer::ApplyReward(*LevelUpReward);
    PreferenceStore::DeleteKey(StoreKey);
    payment.paid = true;
    return payment;
}

OwedRewards::Payment OwedRewards::Claim() const {
    PreferenceTransaction transaction;
    // Store wrote this same dump, so equal text means the record is still this object's. Other
    // text belongs to another record, which PayAndClear would delete without paying it.
    if (!IsStored() || PreferenceStore::GetString(StoreKey) != ToJson().dump()) {
        Log::Error(fmt::format("The rewards of {0} are not owed (already paid, or their record was not stored)", Level));
        return {};
    }
    Payment payment = PayAndClear();
    // A failed commit returns an empty payment, so the caller is not told of rewards that were not
    // stored.
    if (!payment.paid || !transaction.Commit()) return {};
    return payment;
}

// False means either nothing to pay or a failed payment; Store checks IsStored first to tell them
// apart.
bool OwedRewards::PayLeftOver() {
    PreferenceTransaction transaction;
    std::optional<OwedRewards> owed = Load();
    if (!owed) return false;
    if (!owed->PayAndClear().paid || !transaction.Commit()) return false;
    Log::Warning(fmt::format("Paid the rewards owed by {0} from an earlier run: {1}", owed->Level, Describe(*owed)));
    return true;
}
