#pragma once
// Shared body of the modules that count raises of one event channel during a level and pay a fixed amount
// per raise at its end, won or lost.
#include <string>

#include "frame/EventSO.h"
#include "levels/IDynamicRewardModule.h"
#include "meta/rewards/RewardItemSO.h"
#include "platform/core/Object.h"

class CountingRewardModule : public SceneComponent, public IDynamicRewardModule {
public:
    AssetRef<RewardItemSO> Item;
    AssetRef<EventSO> Listen;

    void Awake() override;
    void OnDestroy() override;
    void Reward(bool isWon) override;

    int Counted() const { return _count; }

protected:
    virtual int AmountPerCount() const = 0;
    // Put after the count in the line's label.
    virtual const char* PurposeSuffix() const = 0;

private:
    Ref<EventSO> _channel;
    ListenerToken _token = 0;
    int _count = 0;
};
