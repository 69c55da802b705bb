#pragma once
// Play and stop of a particle effect (flames, muzzle and impact sparks). Stands for the engine's particle
// system until it is in; the emission shape is recorded for the body-fire effect.
#include "platform/core/Object.h"

class EffectParticles : public SceneComponent {
public:
    bool playOnAwake = true;
    Ref<SceneObject> emissionShape;  // a skinned body the flames cover; empty: the effect's own shape

    void Play() { _playing = true; }
    void Stop() { _playing = false; }
    bool isPlaying() const { return _playing; }
    void OnEnable() override {
        if (playOnAwake) _playing = true;
    }

private:
    bool _playing = false;
};
