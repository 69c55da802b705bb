/*
 * Fills a reward cell from one reward line.
 */
#include "meta/rewards/RewardItemView.h"

void RewardItemView::SetData(const LevelRewards::RewardData& rewardData) {
    const RewardItemSO* item = rewardData.Item.Get();
    // A purpose text wins over the item's name; with neither, the name is blanked.
    if (Text* name = NameView.Get()) name->SetText(!rewardData.Purpose.empty() ? rewardData.Purpose : item ? item->Name : "");
    if (Text* count = CountView.Get()) count->SetText(std::to_string(rewardData.Count));
    // Without an item the count is still shown, but both sprites stay as they were.
    if (!item) return;
    if (Image* icon = IconView.Get()) icon->sprite = item->Icon.Get();
    if (Image* background = Background.Get()) background->sprite = item->Background.Get();
}
