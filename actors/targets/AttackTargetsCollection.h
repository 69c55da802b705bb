#pragma once
// Every enabled AttackTarget, in order of enabling. Lives for the process; targets leave when disabled,
// so it is empty between scenes.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class AttackTarget;

class AttackTargetsCollection {
public:
    static std::vector<Ref<AttackTarget>>& Targets();

    static void Add(AttackTarget* target);
    static void Remove(AttackTarget* target);

    // The nearest Active target (by its aim point) of the tag (negative: any), other than excludingTarget.
    // Of equally distant targets the one enabled first wins.
    static bool TryGetNearest(Vector3 ofPosition, AttackTarget*& attackTarget, const AttackTarget* excludingTarget = nullptr,
                              int tag = -1);
};
