#pragma once
// The win screen: grants the level's experience and animates the experience bar level by level, shows the
// level-up popup when the level rose, pays and lists the earned and the level's rewards, and leads to the
// next level or the menu.
#include <string>
#include <vector>

#include "frame/ui/CanvasFader.h"
#include "frame/ui/ProgressView.h"
#include "levels/LevelRewards.h"
#include "platform/core/Assets.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class LevelInfoSO;
class LevelUpScreen;
class UserStatsData;

class WinScreen : public SceneComponent {
public:
    // One fill of the experience bar: inside `Level`, from Start to End over 0..Size.
    struct BarPass {
        int Level = 0;
        int Start = 0;
        int End = 0;
        int Size = 0;
        bool operator==(const BarPass&) const = default;
    };

    Ref<Text> LevelView;
    Ref<Text> NextLevelView;
    std::string LevelPrefix = "等级 ";
    float FillProgressTime = 2;
    Curve FillCurve = Curve::Linear(0, 0, 1, 1);
    Ref<ProgressView> LevelProgress;
    Ref<ProgressView> AddLevelProgress;
    Ref<Text> AddLevelProgressValueView;
    Ref<AudioClip> ShowAudio;
    float LevelUpShowDelay = 1;
    Ref<LevelUpScreen> LevelUp;
    Ref<AudioClip> ShowLevelUpAudio;
    Ref<CanvasFader> RewardsBlock;
    Ref<RectTransform> RewardsRoot;
    ObjectTemplate RewardViewTemplate;
    float ShowRewardDelay = 1;
    Ref<AudioClip> ShowRewardAudio;
    // Carries a CanvasGroup.
    Ref<SceneObject> UIControllsRoot;
    float ShowUIControllsDelay = 0.5f;
    Ref<SceneObject> ClaimX2Object;

    void OnEnable() override;

    void Claim();
    // Pays the earned and the level's rewards once more (not the experience nor the level-up reward).
    void ClaimX2();
    void QuitLevel();
    void ReturnToMenu();

    const std::vector<LevelRewards::RewardData>& Rewards() const { return _rewards; }
    bool RoutineDone() const { return _routineDone; }

    // The bar's fills for adding toAdd to exp: to the end of each level crossed, then to the new position.
    static std::vector<BarPass> ExperienceBarPasses(const UserStatsData& stats, int exp, int toAdd);

private:
    Routine WinIE();
    Routine ExperienceBarIE(int exp, int toAdd);
    // `before`: the experience the earlier passes of this win showed; the "+" number counts on from it.
    Routine FillIE(int size, int from, int to, int before);
    Routine RewardListIE();
    void SetControlsInteractable(bool value);

    LevelInfoSO* _levelInfo = nullptr;
    std::vector<LevelRewards::RewardData> _rewards;
    // The first showing pays; a later enable of the view (a screen-stack step back) only replays it.
    bool _paid = false;
    bool _claimedX2 = false;
    bool _leaving = false;
    bool _routineDone = false;
    int _oldExp = 0;
    int _expReward = 0;
    int _oldLevel = 0;
    int _newLevel = 0;
};
