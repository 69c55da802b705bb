/*
 * Gives one soldier its voice. Start loads the clips, hooks the reload and death lines to the
 * events of the weapon controller and the bot, and starts the chatter loop, which runs until the
 * bot is dead or gone. The event lines share PlayRandom, while the chatter rolls its own chance
 * after a random pause. OnDestroy undoes both subscriptions.
 */
#include "actors/enemies/SimpleBotSounds.h"

#include "actors/enemies/SimpleBot.h"
#include "characters/Humanoid.h"
#include "characters/HumanoidWeaponsController.h"
#include "platform/audio/Audio.h"

void SimpleBotSounds::Start() {
    // Every line is read now, not on its first play in the fight.
    for (const auto* clips : {&GenericSounds, &ReloadSounds, &DeathSounds}) AudioClips::PrepareAll(*clips);
    SimpleBot* bot = TargetBot.Get();
    if (!bot) return;
    Humanoid* hub = bot->Controlled.Get();
    if (hub && hub->WeaponController) {
        // Remembered so that OnDestroy unsubscribes from this very controller, even if the bot's
        // Controlled changes later.
        _reloadSource = hub->WeaponController;
        _reloadToken = hub->WeaponController->StartReloadEvent.AddListener(this, [this] { PlayReloadSound(); });
    }
    _deathToken = bot->DeadEvent.AddListener(this, [this](DamageData) { PlayDeathSound(); });
    // The loop indexes GenericSounds without checking for an empty list, so it must not start with
    // one.
    if (!GenericSounds.empty()) StartRoutine(ChatterIE());
}

void SimpleBotSounds::OnDestroy() {
    if (auto* w = dynamic_cast<HumanoidWeaponsController*>(_reloadSource.Get())) w->StartReloadEvent.RemoveListener(_reloadToken);
    if (SimpleBot* bot = TargetBot.Get()) bot->DeadEvent.RemoveListener(_deathToken);
}

Routine SimpleBotSounds::ChatterIE() {
    for (;;) {
        SimpleBot* bot = TargetBot.Get();
        if (!bot || !bot->IsAlive()) co_return;
        co_await Wait::Seconds(Random::Range(MinTime, MaxTime));
        Ref<::AudioSource> source = AudioSource;
        auto playing = [&source] { return source && source->isPlaying(); };  // by reference: a copy would not fit the wait
        co_await Wait::While(playing);
        // Fetched again because the soldier may have died or been destroyed during the two waits
        // above.
        bot = TargetBot.Get();
        if (Random::Range(0, 100) <= GenericProbability && bot && bot->IsAlive() && AudioSource) {
            const auto& clip = GenericSounds[Random::Range(0, static_cast<int>(GenericSounds.size()))];
            if (AudioClip* c = clip.Get()) AudioSource->PlayOneShot(c);
        }
        co_await Wait::NextFrame();
    }
}

void SimpleBotSounds::PlayRandom(const std::vector<AssetRef<AudioClip>>& clips, float probability) {
    if (clips.empty() || !AudioSource) return;
    // A roll above the probability stays silent: with 30, a roll of 45 plays nothing and a roll of
    // 12 plays a clip.
    if (static_cast<float>(Random::Range(0, 100)) > probability) return;
    if (AudioClip* c = clips[Random::Range(0, static_cast<int>(clips.size()))].Get()) AudioSource->PlayOneShot(c);
}

void SimpleBotSounds::PlayReloadSound() { PlayRandom(ReloadSounds, ReloadProbability); }
void SimpleBotSounds::PlayDeathSound() { PlayRandom(DeathSounds, DeathProbability); }
