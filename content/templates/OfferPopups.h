#pragma once
// Template keys of the offer popups and the timed offer's open button.
namespace OfferPopups {
// A video-reward offer: two aid kits for a watched video.
inline constexpr const char* AidKitVideo = "SpecialOffers/AidKitVideo";
// A time-limited weapon deal: the Famas for gold.
inline constexpr const char* WeaponDeal = "SpecialOffers/WeaponDeal";
inline constexpr const char* OpenButton = "SpecialOffers/TimeOfferOpenButton";
// What the deal costs and what it buys.
inline constexpr const char* DealWeapon = "Famas";
inline constexpr int DealGold = 30;
inline constexpr const char* VideoRewardItem = "UsageItem_AIDKit";
inline constexpr int VideoRewardCount = 2;
}  // namespace OfferPopups
