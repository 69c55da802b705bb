/*
 * Copies a set of combat timings onto one soldier when SetPreset is called.
 */
#pragma once
// A set of combat timings the scene can put on a soldier.
#include "actors/enemies/SimpleBot.h"

class SimpleBotPreset : public SceneComponent {
public:
    Ref<SimpleBot> Target;
    float BeforeShootDelay = 0;
    float ShootDuration = 0;
    float AfterShootDelay = 0;
    float ShelterDuration = 0;
    bool ShootAllBullets = false;

    // Overwrites all five values, so a field left at 0 here sets 0 on the soldier instead of
    // keeping its old value. An empty Target changes nothing.
    void SetPreset() {
        SimpleBot* bot = Target.Get();
        if (!bot) return;
        bot->BeforeShootDelay = BeforeShootDelay;
        bot->ShootDuration = ShootDuration;
        bot->AfterShootDelay = AfterShootDelay;
        bot->ShelterDuration = ShelterDuration;
        bot->ShootAllBullets = ShootAllBullets;
    }
};
