/*
 * Keeps one process-wide list of targets and searches it in a straight pass. The list holds Refs,
 * so a destroyed target reads as null and is skipped or swept out.
 */
#include "actors/targets/AttackTargetsCollection.h"

#include <algorithm>

#include "actors/targets/AttackTarget.h"

std::vector<Ref<AttackTarget>>& AttackTargetsCollection::Targets() {
    // Built on first use, so it is ready however early a target registers.
    static std::vector<Ref<AttackTarget>> targets;
    return targets;
}

void AttackTargetsCollection::Add(AttackTarget* target) {
    auto& list = Targets();
    // Entries of destroyed targets can linger only if a disable hook never ran; drop them here.
    std::erase_if(list, [](const Ref<AttackTarget>& t) { return !t; });
    list.emplace_back(target);
}

void AttackTargetsCollection::Remove(AttackTarget* target) {
    auto& list = Targets();
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<AttackTarget>& t) { return t.Get() == target; });
    // Erases one matching entry, and a target not in the list is ignored.
    if (it != list.end()) list.erase(it);
    std::erase_if(list, [](const Ref<AttackTarget>& t) { return !t; });
}

bool AttackTargetsCollection::TryGetNearest(Vector3 ofPosition, AttackTarget*& attackTarget, const AttackTarget* excludingTarget,
                                            int tag) {
    attackTarget = nullptr;
    float best = 0;
    for (const auto& ref : Targets()) {
        AttackTarget* t = ref.Get();
        if (!t || !t->Active()) continue;
        if (tag >= 0 && t->Tag != tag) continue;
        if (excludingTarget && t == excludingTarget) continue;
        float d = Vector3::Distance(ofPosition, t->AimTransform()->position());
        // The strict comparison keeps the earlier of two equal distances. best has no meaning
        // until attackTarget is set, hence the first test.
        if (!attackTarget || d < best) {
            attackTarget = t;
            best = d;
        }
    }
    return attackTarget != nullptr;
}
