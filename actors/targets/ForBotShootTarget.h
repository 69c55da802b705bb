#pragma once
// The target enemies, drones and turrets aim at; sits on the player. The latest one created is published.
#include "actors/targets/AttackTarget.h"

class ForBotShootTarget : public AttackTarget {
public:
    static ForBotShootTarget* Instance() { return s_instance.Get(); }

    void Awake() override { s_instance = this; }

private:
    static inline Ref<ForBotShootTarget> s_instance;
};
