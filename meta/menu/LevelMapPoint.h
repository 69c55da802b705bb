#pragma once
// One mission on a location's map: active or locked look, progress bar and "done/count" text.
#include "frame/ui/SelectableObject.h"
#include "levels/MissionSO.h"
#include "platform/ui/Ui.h"

class LevelMapPoint : public SelectableObject {
public:
    AssetRef<MissionSO> Mission;
    Ref<SceneObject> Active, Locked;
    Ref<Image> ProgressBarView;
    Ref<Text> ProgressTextView;

    void UpdateState();
    void Lock();
    void Unlock();
    void CompliteAll();
    void UnCompliteAll();
    void OnClick() {}
};
