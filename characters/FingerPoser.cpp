#include "characters/FingerPoser.h"

#include "platform/animation/Animation.h"

void FingerPoser::Awake() {
    AnimatorSystem::Get().AddPostIk([this] { ApplyPose(); }, this);
}

void FingerPoser::ApplyPose() {
    if (!isActiveAndEnabled()) return;
    FingerPose* target = TargetPose.Get();
    if (!target || !target->Active) return;
    auto blend = [&](const std::vector<Ref<Transform>>& mine, const std::vector<Ref<Transform>>& theirs) {
        // A pose with fewer bones than the hand poses only the bones it has.
        size_t n = std::min(mine.size(), theirs.size());
        for (size_t i = 0; i < n; ++i) {
            Transform* a = mine[i].Get();
            Transform* b = theirs[i].Get();
            if (!a || !b) continue;
            a->SetLocalRotation(Quaternion::Lerp(a->localRotation(), b->localRotation(), Weight));
            if (UsePosition) a->SetPosition(Vector3::Lerp(a->position(), b->position(), Mathf::Clamp01(Weight)));
        }
    };
    blend(PalmBones, target->PalmBones);
    blend(Thumb, target->Thumb);
    blend(Index, target->Index);
    blend(Middle, target->Middle);
    blend(Ring, target->Ring);
    blend(Pinky, target->Pinky);
}
