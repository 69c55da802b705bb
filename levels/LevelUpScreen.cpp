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
    EndScreenCells::Clear(RewardsRoot.Get());
    if (gameObject()->activeInHierarchy()) StartRoutine(ShowRewardIE());
}

Routine LevelUpScreen::ShowRewardIE() {
    co_await Wait::Seconds(ShowRewardDelay);
    EndScreenCells::Add(RewardItemTemplate, RewardsRoot.Get(), Reward);
    EndScreenCells::Play(ShowItemAudio.Get());
    if (Button* ok = ButtonOk.Get()) ok->gameObject()->SetActive(true);
}
