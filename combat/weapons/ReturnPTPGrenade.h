#pragma once
// A landed enemy grenade that counts down and carries a grenade weapon the player can take to throw it back.
#include "combat/weapons/PTPGrenade.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

class Weapon_PTPGrenade;

class ReturnPTPGrenade : public PTPGrenade {
public:
    ObjectTemplate Grenade;  // the grenade that really explodes
    Ref<Weapon_PTPGrenade> Weapon;  // a child: what the player takes
    float Timer = 0;
    float TimeToExplosion = 3;
    SceneEvent<> EndFlyEvent;

    void Awake() override;
    void Update() override;
    void OnEnd() override;
    void Rearm() override;
    bool Defused() const { return _defused; }
    void Defuse();

private:
    Routine ExplosionTimerIE();
    bool _defused = false;
};
