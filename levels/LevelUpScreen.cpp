/*
 * Shows the new level at once and the reward after a delay: Show resets the popup, then
 * ShowRewardIE fills it and brings up the OK button.
 */
#include "levels/LevelUpScreen.h"

#include "levels/EndScreenCells.h"

void LevelUpScreen::Show(int oldLevel, int newLevel) {
    _oldLevel = oldLevel;
    _newLevel = newLevel;
    if (Button* ok = ButtonOk.Get()) ok->gameObject()->SetActive(false);
    if (auto* view = GetComponent<Vorn::UISystem::UIScreenView>()) view->Show();
    else gameObject()->SetActive(true);

    if (Text* level = LevelView.Get()) level->SetText(std::to_string(newLevel));
    if (SceneObject* label = RewardsLabel.Get()) label->SetActive(false);
    // Removes the cells of an earlier showing, which would otherwise stand beside the new one.
    EndScreenCells::Clear(RewardsRoot.Get());
    if (gameObject()->activeInHierarchy()) StartRoutine(ShowRewardIE());
}

Routine LevelUpScreen::ShowRewardIE() {
    co_await Wait::Seconds(ShowRewardDelay);
    // The heading comes with the reward it names: hidden while the list is empty, it would never show.
    if (EndScreenCells::Add(RewardItemTemplate, RewardsRoot.Get(), Reward))
        if (SceneObject* label = RewardsLabel.Get()) label->SetActive(true);
    EndScreenCells::Play(ShowItemAudio.Get());
    // Outside the check above: the button appears even when no reward cell was built, so the popup
    // can still be closed.
    if (Button* ok = ButtonOk.Get()) ok->gameObject()->SetActive(true);
}
