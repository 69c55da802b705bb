#pragma once
// The player is offered a case; taken, he opens it with a knife and its contents are paid with a won level.
// A refused offer, a popup that cannot be built or one that closes unanswered all end the scene at once,
// with nothing paid. An objective met when the scene is over.
#include <string>
#include <vector>

#include "levels/ICondition.h"
#include "levels/IDynamicRewardModule.h"
#include "levels/LevelRewards.h"
#include "levels/cutpoints/CutPoint.h"

class ObjectTemplate;

class CutPoint_OpenCase : public CutPoint, public ICondition, public IDynamicRewardModule {
public:
    // The dialog's answer that takes the offer.
    static constexpr int Success = 1;

    std::vector<LevelRewards::RewardData> Rewards;
    Ref<SceneObject> KnifeObject;
    Ref<SceneObject> CaseObject;
    Ref<Transform> CameraStartPosition;
    float OpenCameraFlyTime = 1;
    Ref<Transform> OpenCameraPosition;
    float OfferDelay = 1;
    float AfterOpenStayTime = 1;
    SceneEvent<> TakeOfferEvent;
    SceneEvent<> EndEvent;
    const ObjectTemplate* OfferDialog = nullptr;
    std::string OpenWaitAnimation = "OpenCaseWait";
    std::string OpenAnimation = "OpenCase";
    std::string OpenAnimationItem = "Open";
    bool _offerSuccess = false, _offerResponce = false, _openEnd = false, _end = false;

    void OnPlayerEnter() override;
    void OnOfferResult(int response);
    void OnUserAnimationEvent(const std::string& key);

    bool IsComplete() const override { return _end; }
    float GetProgress() const override { return _end ? 1.0f : 0.0f; }
    SceneObject* GetConditionObject() const override { return gameObject(); }
    void Reward(bool isWon) override;

private:
    Routine OpenIE();
    void Finish();
};
