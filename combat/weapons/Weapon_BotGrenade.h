#pragma once
// The soldier's grenade never runs out: it is back to one after every un-grip.
#include "combat/weapons/Weapon_PTPGrenade.h"

class Weapon_BotGrenade : public Weapon_PTPGrenade {
public:
    void OnUnGrip() override {
        SetCount(1);
        Weapon_PTPGrenade::OnUnGrip();
    }
};
