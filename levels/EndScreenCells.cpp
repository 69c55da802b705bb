/*
 * Clears and fills a list of reward cells and plays sounds through the global audio source.
 */
#include "levels/EndScreenCells.h"

#include "frame/GlobalAudio.h"
#include "meta/rewards/RewardItemView.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"

namespace EndScreenCells {

void Clear(RectTransform* root) {
    if (!root) return;
    // Walks a copy of the child list, so destroying children cannot disturb the loop.
    for (Transform* child : std::vector<Transform*>(root->transform()->children())) Destroy(child->gameObject());
}

RewardItemView* Add(const ObjectTemplate& cellTemplate, RectTransform* root, const LevelRewards::RewardData& data) {
    if (!root || !cellTemplate.IsValid()) {
        Log::Warning("Reward cell not built: no template or no list");
        return nullptr;
    }
    SceneObject* cell = Instantiate(cellTemplate, root->transform());
    // The view may sit anywhere in the cell, even on an inactive child.
    auto* view = cell ? cell->GetComponentInChildren<RewardItemView>(true) : nullptr;
    if (!view) {
        Log::Error("Reward cell template has no RewardItemView");
        return nullptr;
    }
    view->SetData(data);
    return view;
}

// A missing clip, audio object or source means silence, with no log line.
void Play(AudioClip* clip) {
    if (!clip) return;
    GlobalAudio* audio = GlobalAudio::Instance.Get();
    if (AudioSource* source = audio ? audio->System.Get() : nullptr) source->PlayOneShot(clip);
}

}  // namespace EndScreenCells
