/*
 * Counts the raises of a channel from Awake on and turns them into one reward line when Reward is
 * called. A count of zero adds no line.
 */
#include "levels/CountingRewardModule.h"

#include "levels/LevelManager.h"
#include "platform/core/Log.h"

void CountingRewardModule::Awake() {
    EventSO* channel = Listen.Get();
    if (!channel) {
        Log::Warning("Reward module has no channel to count", gameObject());
        return;
    }
    // Remembered so that OnDestroy removes the token from the channel it came from, even if Listen
    // has changed since.
    _channel = channel;
    _token = channel->Actions.AddListener(this, [this](const std::string&, const EventValues*) { ++_count; });
}

void CountingRewardModule::OnDestroy() {
    if (EventSO* channel = _channel.Get()) channel->Actions.RemoveListener(_token);
    _channel.Reset();
}

void CountingRewardModule::Reward(bool) {
    if (_count <= 0) return;
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) {
        Log::Error("Reward module: no level manager to pay into", gameObject());
        return;
    }
    LevelRewards::RewardData line;
    line.Item = Item;
    line.Purpose = std::to_string(_count) + PurposeSuffix();
    // Multiplied in 64 bits and then limited, so a large product cannot overflow int. Three raises
    // at 5 each pay 15.
    line.Count = static_cast<int>(std::clamp<int64_t>(int64_t{AmountPerCount()} * _count, INT32_MIN, INT32_MAX));
    manager->DynamicRewards.push_back(std::move(line));
}
