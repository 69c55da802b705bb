#pragma once
// The menu's achievements tab: a row per achievement with its claim button, the "new" badge on the tab's
// button, and the analytics of claimed rewards.
namespace Vorn::UISystem {
class UIScreenView;
}
class Transform;

// tabButton: the tab's button in the tab bar (carries the badge); menuRoot: where the scene's own
// components live.
void BuildAchievementsTab(Vorn::UISystem::UIScreenView* tab, Transform* tabButton, Transform* menuRoot);
