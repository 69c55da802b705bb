#include "characters/FingerPoser.h"

#include "platform/animation/Animation.h"

FingerPoser::~FingerPoser() { StopPosing(); }

void FingerPoser::Awake() {
    if (!_postIk)
        _postIk = AnimatorSystem::Get().AddPostIk([](void* poser) { static_cast<FingerPoser*>(poser)->ApplyPose(); }, this);
}

void FingerPoser::OnDestroy() { StopPosing(); }

void FingerPoser::StopPosing() {
    if (_postIk) AnimatorSystem::Get().RemovePostIk(_postIk);
    _postIk = 0;
}

void FingerPoser::ApplyPose() {
    // With no pose on anywhere (the usual case) there is nothing to blend toward, and the hand is not read.
    if (!FingerPose::AnyActive()) return;
    // The pose first: a hand whose target is not active reads nothing more.
    FingerPose* target = TargetPose.Get();
    if (!target || !target->Active || !isActiveAndEnabled()) return;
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
