/*
 * Runs the fail screen from reward payout to the exit buttons. Each enable starts FailIE, which
 * hides the controls, claims what is owed, lists the rewards one by one and then shows the
 * controls. _paid and _rewards outlast a disable, so showing the screen again lists the same
 * rewards without a second claim.
 */
#include "levels/FailScreen.h"

#include "levels/EndScreenCells.h"
#include "levels/LevelManager.h"
#include "platform/core/Log.h"

void FailScreen::OnEnable() {
    _leaving = false;
    _routineDone = false;
    StartRoutine(FailIE());
}

Routine FailScreen::FailIE() {
    if (SceneObject* controls = UIControllsRoot.Get()) controls->SetActive(false);

    LevelManager* ended = LevelManager::Instance.Get();
    if (!_paid && !(ended && ended->IsEndCalled()))
        Log::Warning("Fail screen shown before the level ended; nothing paid", gameObject());
    else if (!_paid) {
        _paid = true;
        _rewards.clear();
        // Taken before ClaimOwed, because the cells are built from these lines after the claim.
        if (ended->Owed()) _rewards = ended->Owed()->Rewards;
        if (!_rewards.empty()) ended->ClaimOwed();
    }

    EndScreenCells::Clear(RewardsRoot.Get());
    if (!_rewards.empty()) {
        // Three rewards mean four of these delays, one before the label and one after each cell.
        // With no rewards the screen goes straight to the controls delay.
        co_await Wait::Seconds(ShowRewardDelay);
        if (CanvasFader* label = RewardsLabel.Get()) label->FadeInWithActivate(0);
        for (const auto& line : _rewards) {
            EndScreenCells::Add(RewardViewTemplate, RewardsRoot.Get(), line);
            EndScreenCells::Play(ShowRewardAudio.Get());
            co_await Wait::Seconds(ShowRewardDelay);
        }
    }

    co_await Wait::Seconds(ShowControllsDelay);
    // Set while the controls are still hidden. With an unlock count of 3, level index 2 hides the
    // button and 3 shows it.
    if (Button* menu = MenuButton.Get())
        menu->gameObject()->SetActive(LevelManager::GlobalLevelIndex() >= LevelManager::MenuUnlockCount());
    if (SceneObject* controls = UIControllsRoot.Get()) controls->SetActive(true);
    _routineDone = true;
}

void FailScreen::SetControlsInteractable(bool value) {
    if (SceneObject* controls = UIControllsRoot.Get())
        if (auto* group = controls->GetComponent<CanvasGroup>()) group->interactable = value;
}

void FailScreen::PlayAgain() {
    // Both exits share this flag, so only the first press acts until the screen is enabled again.
    if (_leaving) return;
    _leaving = true;
    SetControlsInteractable(false);
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->LoadCurrentLevel();
}

void FailScreen::ReturnToMenu() {
    if (_leaving) return;
    _leaving = true;
    SetControlsInteractable(false);
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->ReturnToMenu();
}
