/*
 * Every list enters a shared registry in its constructor and leaves it in its destructor, so Find
 * can pick the scene's list without a search. Add, Remove and Contains then work on the one list
 * they are called on.
 */
#include "actors/targets/PlayerShootTargets.h"

#include <algorithm>

#include "actors/targets/ForPlayerShootTarget.h"

namespace {
std::vector<PlayerShootTargets*>& Alive() {
    // A function-local static is built on first use, so a list can register however early it is
    // constructed.
    static std::vector<PlayerShootTargets*> lists;
    return lists;
}
}  // namespace

PlayerShootTargets::PlayerShootTargets() { Alive().push_back(this); }
PlayerShootTargets::~PlayerShootTargets() { std::erase(Alive(), this); }

PlayerShootTargets* PlayerShootTargets::Find() {
    PlayerShootTargets* only = nullptr;
    int count = 0;
    for (PlayerShootTargets* l : Alive())
        if (l->IsAlive() && l->gameObject() && l->gameObject()->IsAlive()) {
            only = l;
            ++count;
        }
    if (count <= 1) return only;
    return FindObjectOfType<PlayerShootTargets>(true);
}

// Duplicates are not filtered: a target added twice needs two Remove calls, since each erases just
// the first match.
void PlayerShootTargets::Add(ForPlayerShootTarget* target) { Targets.emplace_back(target); }

void PlayerShootTargets::Remove(ForPlayerShootTarget* target) {
    auto it = std::find_if(Targets.begin(), Targets.end(), [&](const Ref<ForPlayerShootTarget>& t) { return t.Get() == target; });
    if (it != Targets.end()) Targets.erase(it);
}

bool PlayerShootTargets::Contains(const ForPlayerShootTarget* target) const {
    return std::any_of(Targets.begin(), Targets.end(), [&](const Ref<ForPlayerShootTarget>& t) { return t.Get() == target; });
}
