#pragma once
// A reward that needs several watched videos: counts completed views under "SummaryReward_" + key and
// pays once the count is reached (and again for every view after, unless it resets).
#include <string>

#include "platform/core/Events.h"
#include "platform/core/Object.h"

class SummaryADReward : public SceneComponent {
public:
    static constexpr const char* Prefix = "SummaryReward_";
    std::string PPKey = "Key";
    int Count = 2;
    bool AutoResetViews = false;
    SceneEvent<int, int> RewardEvent;
    SceneEvent<> ApplyRewardEvent, ResetEvent;

    int Views() const;
    void SetViews(int value);
    virtual void OnReward();
    virtual void ApplyReward() {}
    void ResetViews();
};

// Reports whether a rewarded video is available for a placement, for objects that come and go with it.
class EnableIsRewardExist : public SceneComponent {
public:
    std::string Placement = "IsRewardExist";
    SceneEvent<> ExistEvent, NotExistEvent;
    bool RewardedVideoAvailability() const { return _available; }
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    bool _available = false;
};
