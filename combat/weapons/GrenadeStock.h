#pragma once
// Thrown grenades kept for the next throw. A grenade that has gone off (or was defused with its throw-back
// weapon still on it) is switched off and parked instead of destroyed; a later throw of the same kind takes
// it back rearmed once its blast has played out. A fight builds no new grenades once it has had as many
// out at once as it ever has.
#include <vector>

#include "platform/core/Scene.h"

class GrenadeStock {
public:
    // A grenade of the kind at the pose: a parked one rearmed (switched off: the caller sets it up and
    // switches it on) or, when none is ready, a new build (already on, as Instantiate leaves it).
    static SceneObject* Take(const ObjectTemplate& kind, Vector3 position, Quaternion rotation);
    // Builds parked grenades of the kind until `count` are held, at a level's start so that the fight builds
    // none; a throw-back grenade's inner one (what goes off when it is not thrown back) is held as many times.
    static void Reserve(const ObjectTemplate& kind, size_t count);
    // Parks a grenade the stock handed out; any other grenade is destroyed as before.
    static void Return(SceneObject* grenade);
    // Grenades the stock holds, out or parked (a test's view).
    static size_t Held();
    static size_t Parked();

private:
    struct Entry {
        Ref<SceneObject> object;
        bool parked = false;
    };
    struct Kind {
        std::string key, guid;
        std::vector<Entry> entries;
    };
    static std::vector<Kind>& Kinds();
    // The kind's entry (added when new), its gone grenades dropped.
    static Kind& KindOf(const ObjectTemplate& kind);
    // A new grenade of the kind, noted as handed out when it can come back.
    static SceneObject* Build(Kind& k, const ObjectTemplate& kind, Vector3 position, Quaternion rotation);
};
