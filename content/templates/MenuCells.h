#pragma once
// Template keys of the menu's cells and rows.
namespace MenuCells {
inline constexpr const char* Rifle = "Menu/RifleCell";
inline constexpr const char* RareRifle = "Menu/RareRifleCell";
inline constexpr const char* Outfit = "Menu/OutfitCell";
inline constexpr const char* Grenade = "Menu/GrenadeCell";
inline constexpr const char* Locked = "Menu/LockedCell";
inline constexpr const char* ParamRow = "Menu/ParamRow";
inline constexpr const char* Reward = "Menu/RewardCell";
}  // namespace MenuCells
