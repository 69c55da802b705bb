#include "actors/targets/PlayerShootTargets.h"

#include <algorithm>

#include "actors/targets/ForPlayerShootTarget.h"

void PlayerShootTargets::Add(ForPlayerShootTarget* target) { Targets.emplace_back(target); }

void PlayerShootTargets::Remove(ForPlayerShootTarget* target) {
    auto it = std::find_if(Targets.begin(), Targets.end(), [&](const Ref<ForPlayerShootTarget>& t) { return t.Get() == target; });
    if (it != Targets.end()) Targets.erase(it);
}

bool PlayerShootTargets::Contains(const ForPlayerShootTarget* target) const {
    return std::any_of(Targets.begin(), Targets.end(), [&](const Ref<ForPlayerShootTarget>& t) { return t.Get() == target; });
}
