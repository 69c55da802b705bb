#pragma once
// The reward-cell chores the end screens share: clearing the list, adding a cell, a one-shot sound.
#include "levels/LevelRewards.h"
#include "platform/core/Scene.h"
#include "platform/ui/Ui.h"

class RewardItemView;

namespace EndScreenCells {
// Destroys every child of root.
void Clear(RectTransform* root);
// Builds a cell under root and fills it; nullptr (with a log line) when the template has no RewardItemView.
RewardItemView* Add(const ObjectTemplate& cellTemplate, RectTransform* root, const LevelRewards::RewardData& data);
void Play(AudioClip* clip);
}  // namespace EndScreenCells
