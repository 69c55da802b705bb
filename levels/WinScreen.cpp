/*
 * Plays the win as one coroutine: the first showing after the level's end claims the stored reward
 * record, then the experience bar fills, a level-up popup is waited out, the reward lines appear
 * and the controls come on. The claimed figures stay in members, so a later showing replays them
 * without paying again. The bar's fills are worked out beforehand as a list of passes, played one
 * after another. Claiming, doubled or not, ends in leaving the level, and `_leaving` stops a
 * second exit until the next enable.
 */
#include "levels/WinScreen.h"

#include <algorithm>

#include "frame/player/UserData.h"
#include "frame/player/UserStatsData.h"
#include "levels/EndScreenCells.h"
#include "levels/LevelInfoSO.h"
#include "levels/LevelManager.h"
#include "levels/LevelUpScreen.h"
#include "meta/rewards/RewardDataApplyer.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/core/Time.h"

namespace {
UserStatsData* Stats() {
    UserData* user = UserData::Instance.Get();
    return user ? user->Stats.Get() : nullptr;
}
}  // namespace

// Walks the experience forward one level at a time. If level 1 covers 0 to 100 and level 2 the
// next 200, adding 50 to 80 gives {1, 80, 100, 100} and then {2, 0, 30, 200}. An empty level table
// gives no passes.
std::vector<WinScreen::BarPass> WinScreen::ExperienceBarPasses(const UserStatsData& stats, int exp, int toAdd) {
    std::vector<BarPass> passes;
    const UserLevelsDataSO* table = stats.LevelsData.Get();
    if (!table || table->Levels.empty()) return passes;
    const int maxLevel = table->MaxLevel();
    toAdd = std::max(toAdd, 0);
    // Each pass but the last ends a level, so there are never more passes than levels.
    for (size_t guard = 0; guard <= table->Levels.size(); ++guard) {
        const int level = stats.CalculateLevelOfExp(exp);
        const int start = exp - stats.GetLevelExpMin(level);
        const int size = stats.GetLevelExpSize(level);
        const int room = std::max(size - start, 0);
        // An exact hit counts as a level-up: adding 20 to 80 of 100 leaves nothing over, yet one
        // more pass follows, showing the new level's empty bar.
        const bool needLevelUp = toAdd >= room;
        const int part = std::min(toAdd, room);
        passes.push_back({level, start, start + part, size});
        exp += part;
        toAdd -= part;
        if (toAdd == 0 && !needLevelUp) break;
        // No bar follows the last level, so experience left over here is not animated.
        if (level >= maxLevel) break;
    }
    return passes;
}

// `_paid` and `_claimedX2` are deliberately not reset here: they must outlast a showing, or
// stepping back to this screen would pay again.
void WinScreen::OnEnable() {
    LevelManager* manager = LevelManager::Instance.Get();
    _levelInfo = manager ? manager->CurrentLevel.Get() : nullptr;
    _leaving = false;
    _routineDone = false;
    StartRoutine(WinIE());
    EndScreenCells::Play(ShowAudio.Get());
}

Routine WinScreen::WinIE() {
    if (SceneObject* x2 = ClaimX2Object.Get()) x2->SetActive(false);
    if (SceneObject* controls = UIControllsRoot.Get()) controls->SetActive(false);

    LevelManager* ended = LevelManager::Instance.Get();
    // `_paid` stays false on this path, so a later showing, once the level has ended, can still
    // claim.
    if (!_paid && !(ended && ended->IsEndCalled()))
        Log::Warning("Win screen shown before the level ended; nothing paid", gameObject());
    else if (!_paid) {
        _paid = true;
        // The level's end stored what it owes; claiming pays it and clears it in one transaction.
        const OwedRewards::Payment payment = ended->ClaimOwed();
        UserStatsData* stats = Stats();
        // When the claim paid nothing, the current stats serve as both old and new values: the bar
        // shows the present position with no gain and the popup is skipped.
        _oldExp = payment.paid ? payment.oldExp : (stats ? stats->Expirience() : 0);
        _oldLevel = payment.paid ? payment.oldLevel : (stats ? stats->Level() : 0);
        _newLevel = payment.paid ? payment.newLevel : _oldLevel;
        _expReward = payment.paid && ended->Owed() ? ended->Owed()->Expirience : 0;
        _rewards.clear();
        if (ended->Owed()) _rewards = ended->Owed()->Rewards;
        if (_rewards.empty()) Log::Info("Without rewards");
    }

    co_await ExperienceBarIE(_oldExp, _expReward);

    if (_newLevel != _oldLevel) {
        if (LevelUpScreen* levelUp = LevelUp.Get()) {
            co_await Wait::Seconds(LevelUpShowDelay);
            levelUp->Show(_oldLevel, _newLevel);
            EndScreenCells::Play(ShowLevelUpAudio.Get());
            // The wait holds a Ref, not the raw pointer, so a popup destroyed while open counts as
            // closed.
            Ref<LevelUpScreen> popup = levelUp;
            auto closed = [popup] { return !popup || !popup->gameObject()->activeInHierarchy(); };
            co_await Wait::Until(closed);
        }
    }

    if (CanvasFader* block = RewardsBlock.Get()) block->FadeInWithActivate(0);
    co_await RewardListIE();
    co_await Wait::Seconds(ShowUIControllsDelay);
    if (SceneObject* x2 = ClaimX2Object.Get()) x2->SetActive(!_rewards.empty());
    if (SceneObject* controls = UIControllsRoot.Get()) controls->SetActive(true);
    _routineDone = true;
}

Routine WinScreen::ExperienceBarIE(int exp, int toAdd) {
    UserStatsData* stats = Stats();
    if (!stats) co_return;
    // The "+" number is the whole win's experience so far: a win that ends a level and opens the next one's
    // empty bar still says what it gave, not "+0".
    int shown = 0;
    // `shown` adds up the finished passes: with fills of 20 and 30, the second counts from +20 to
    // +50.
    for (const BarPass& pass : ExperienceBarPasses(*stats, exp, toAdd)) {
        if (Text* t = LevelView.Get()) t->SetText(LevelPrefix + std::to_string(pass.Level));
        if (Text* t = NextLevelView.Get()) t->SetText(LevelPrefix + std::to_string(pass.Level + 1));
        co_await FillIE(pass.Size, pass.Start, pass.End, shown);
        shown += pass.End - pass.Start;
    }
}

// Moves only the added bar's right edge; the level bar and the added bar's left edge stay at
// `from`, so the gain shows as its own stretch. With from 0, to 30, before 20 and the curve at
// 0.5, the text reads "+35".
Routine WinScreen::FillIE(int size, int from, int to, int before) {
    if (Text* t = AddLevelProgressValueView.Get()) t->SetText(before > 0 ? "+" + std::to_string(before) : std::string());
    if (ProgressView* p = LevelProgress.Get()) {
        p->SetRange(0, static_cast<float>(size));
        p->SetValue(static_cast<float>(from));
    }
    if (ProgressView* p = AddLevelProgress.Get()) {
        p->SetRange(0, static_cast<float>(size));
        p->SetLeftValue(static_cast<float>(from));
        p->SetValue(static_cast<float>(from));
    }
    co_await Wait::Seconds(0.15f);
    float t = 0;
    // The body runs at least once, so a FillProgressTime of zero puts t at 1 and draws the end
    // state in a single step.
    do {
        t = Mathf::Clamp01(t + (FillProgressTime > 0 ? Time::deltaTime() / FillProgressTime : 1));
        const float k = Mathf::Clamp01(FillCurve.Evaluate(t));
        const float right = from + (to - from) * k;
        if (ProgressView* p = AddLevelProgress.Get()) p->SetValue(right);
        // Halves go to the even neighbour.
        if (Text* v = AddLevelProgressValueView.Get())
            v->SetText("+" + std::to_string(before + std::max(0, Mathf::RoundToInt(right - from))));
        if (t < 1) co_await Wait::NextFrame();
    } while (t < 1);
}

Routine WinScreen::RewardListIE() {
    // Cells from an earlier showing go first, or a replay would list each reward twice.
    EndScreenCells::Clear(RewardsRoot.Get());
    for (const auto& line : _rewards) {
        EndScreenCells::Add(RewardViewTemplate, RewardsRoot.Get(), line);
        EndScreenCells::Play(ShowRewardAudio.Get());
        // The layout must include the new cell before the scroll below moves to the end, where
        // that cell is.
        if (RectTransform* root = RewardsRoot.Get()) LayoutRebuilder::ForceRebuildLayoutImmediate(root);
        co_await Wait::NextFrame();
        if (CanvasFader* block = RewardsBlock.Get())
            if (auto* scroll = block->GetComponentInChildren<ScrollRect>(true)) scroll->SetHorizontalNormalizedPosition(1);
        co_await Wait::Seconds(ShowRewardDelay);
    }
}

void WinScreen::SetControlsInteractable(bool value) {
    if (SceneObject* controls = UIControllsRoot.Get())
        if (auto* group = controls->GetComponent<CanvasGroup>()) group->interactable = value;
}

void WinScreen::Claim() { QuitLevel(); }

void WinScreen::ClaimX2() {
    if (!_claimedX2) {
        _claimedX2 = true;
        // One transaction for all lines, so a kill cannot leave the doubled reward half paid. A
        // second press skips this and only leaves.
        PreferenceStore::Atomically([this] {
            for (const auto& line : _rewards) RewardDataApplyer::ApplyReward(line);
        });
    }
    QuitLevel();
}

void WinScreen::QuitLevel() {
    if (_leaving) return;
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) {
        Log::Error("Win screen: no level manager to leave through", gameObject());
        return;
    }
    // This must come before `_leaving` is set, because ReturnToMenu does nothing once it is. With
    // an unlock count of 3, index 2 goes on to the next level and index 3 to the menu.
    if (LevelManager::GlobalLevelIndex() >= LevelManager::MenuUnlockCount()) {
        ReturnToMenu();
        return;
    }
    SetControlsInteractable(false);
    _leaving = true;
    // Without a mission there is no next level; the menu is the only way on.
    if (!manager->LoadNextLevel()) manager->ReturnToMenu();
}

void WinScreen::ReturnToMenu() {
    if (_leaving) return;
    _leaving = true;
    SetControlsInteractable(false);
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->ReturnToMenu();
}
