#pragma once
// One step sound per foot contact, found by a short ray from each foot at every physics step.
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "frame/EventSO.h"

class FootstepsSound : public SceneComponent {
public:
    struct Footstep {
        Ref<Transform> FootCastPoint;
        bool IsPlayed = false;
        // The point's life token and its change count at the last cast (read after its pose, so a later move
        // shows). The token is held, so no other object can take its place while it is compared: the same
        // point is known from the handle alone, without reading the point.
        uint64_t CastPoint = 0;
        uint64_t CastCount = 0;
    };
    float CastLenght = 0.2f;
    std::vector<Footstep> Foots;
    std::vector<AssetRef<AudioClip>> Footsteps;
    Ref<AudioSource> Source;
    AssetRef<EventSO> OnStep;
    int lastSound = 0;
    float lastPlayTime = -1e9f;

    void Start() override {  // read now, not on the first step
        AudioClips::PrepareAll(Footsteps);
        OnStep.Get();
    }
    void FixedUpdate() override;
    void PlaySound();
};
