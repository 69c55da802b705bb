#pragma once
// What a level's end owes the player: its experience and reward lines. The record is stored in the same
// store transaction as the level's progress, and paid and cleared in one transaction, so no kill between
// a win and its payment loses or doubles a reward. A record that an earlier run left unpaid is paid at
// the next start.
#include <optional>
#include <string>
#include <vector>

#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"

class OwedRewards {
public:
    static constexpr const char* StoreKey = "OwedRewards";

    std::string Level;  // scene the rewards were earned in
    int Expirience = 0;
    std::vector<LevelRewards::RewardData> Rewards;
    // Paid on top when the experience raises the player's level.
    std::optional<LevelRewards::RewardData> LevelUpReward;

    struct Payment {
        bool paid = false;
        int oldExp = 0, oldLevel = 0, newLevel = 0;
    };

    // Writes the record; call it inside the transaction of the level's progress. A record still stored
    // from before is paid first.
    void Store() const;
    // Pays this record and clears it in one transaction, when it is the stored one; otherwise (already
    // paid, or its write was lost) pays nothing.
    Payment Claim() const;

    static bool IsStored();
    // The stored record; empty when there is none, or (with one error line) when it does not read.
    static std::optional<OwedRewards> Load();
    // At a start: pays a record an earlier run left, with a log line. False when there was none or it
    // could not be paid yet (no player data in the scene): it is then kept.
    static bool PayLeftOver();

    Json ToJson() const;
    static std::optional<OwedRewards> FromJson(const Json& json, std::string& problem);

private:
    // Inside a transaction: the payment and the record's removal.
    Payment PayAndClear() const;
};
