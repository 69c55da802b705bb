#pragma once
// Template keys of the achievements tab's row and its reward cell.
namespace AchievementCells {
inline constexpr const char* Row = "Menu/AchievementRow";
inline constexpr const char* Reward = "Menu/AchievementRewardCell";
}  // namespace AchievementCells
