#pragma once
// One page of the levels map: its picture, the rewards paid once when it is completed, and the stored
// completion flag "Location_IsComplete_" + Name.
#include <string>
#include <vector>

#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"

class LocationSO : public DataAsset {
public:
    std::string Name;
    AssetRef<Sprite> MapTexture;
    std::vector<LevelRewards::RewardData> Rewards;

    // Writing stores without a flush.
    bool IsComplete() const;
    void IsComplete(bool value);
    void Complete() { IsComplete(true); }
    void UnComplete() { IsComplete(false); }

    std::string CompleteKey() const { return "Location_IsComplete_" + Name; }

    void Read(const Json& json) override;
};
