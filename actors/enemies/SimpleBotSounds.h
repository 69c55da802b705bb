/*
 * Holds the settings and subscriptions of a soldier's voice: three clip lists, each with its own
 * chance, played through one shared audio source.
 */
#pragma once
// A soldier's voice: random chatter while alive, a line on reload and on death.
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Events.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class SimpleBot;
class AudioSource;

class SimpleBotSounds : public SceneComponent {
public:
    Ref<SimpleBot> TargetBot;
    Ref<::AudioSource> AudioSource;
    // The probabilities are on a scale of 0 to 100, not 0 to 1.
    float GenericProbability = 0;
    // Bounds in seconds of the random pause before each chatter attempt.
    float MinTime = 0;
    float MaxTime = 0;
    std::vector<AssetRef<AudioClip>> GenericSounds;
    float ReloadProbability = 0;
    std::vector<AssetRef<AudioClip>> ReloadSounds;
    float DeathProbability = 0;
    std::vector<AssetRef<AudioClip>> DeathSounds;

    void Start() override;
    void OnDestroy() override;
    void PlayReloadSound();
    void PlayDeathSound();

private:
    Routine ChatterIE();
    void PlayRandom(const std::vector<AssetRef<AudioClip>>& clips, float probability);
    ListenerToken _reloadToken = 0, _deathToken = 0;
    // The controller that _reloadToken belongs to.
    Ref<SceneComponent> _reloadSource;
};
