#include "combat/damage/SphericalDamageTool.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "combat/damage/IDamageable.h"
#include "combat/damage/SphereRayCast.h"

namespace {
// The excluded object and everything below it: a prop's own child colliders lead back to the prop.
bool Excluded(const Transform* t, const Transform* exclude) { return exclude && t && (t == exclude || t->IsChildOf(exclude)); }

// The lists of a fan's tick, kept between ticks so a tick allocates nothing. A victim's damage may start
// another fan (a death that sets something alight), so each nesting depth has its own.
struct FanLists {
    std::vector<RaycastHit> hits;
    std::vector<IDamageable*> done;
    std::vector<const void*> doneKeys;
    std::vector<Ref<Collider>> colliders;
};
// Sized when the program starts, so that a level's first blasts allocate nothing either: a fan's rays, the
// victims of a crowded blast, two nested depths. More only grows them, once.
std::vector<std::unique_ptr<FanLists>> MakeFanLists() {
    std::vector<std::unique_ptr<FanLists>> out;
    out.reserve(4);
    for (int depth = 0; depth < 2; ++depth) {
        auto l = std::make_unique<FanLists>();
        l->hits.reserve(512);
        l->done.reserve(64);
        l->doneKeys.reserve(64);
        l->colliders.reserve(128);
        out.push_back(std::move(l));
    }
    return out;
}
std::vector<std::unique_ptr<FanLists>> s_fanLists = MakeFanLists();
size_t s_fanDepth = 0;
std::vector<Collider*> s_found(128);

// This depth's lists for as long as it lives.
struct Nested {
    FanLists& lists;
    Nested() : lists(Take()) { ++s_fanDepth; }
    ~Nested() { --s_fanDepth; }
    static FanLists& Take() {
        if (s_fanDepth == s_fanLists.size()) s_fanLists.push_back(std::make_unique<FanLists>());
        FanLists& l = *s_fanLists[s_fanDepth];
        l.hits.clear();
        l.done.clear();
        l.doneKeys.clear();
        l.colliders.clear();
        return l;
    }
};

// The colliders in the sphere, held by reference: an earlier victim's damage may remove later ones.
void Overlapping(Vector3 position, float radius, std::vector<Ref<Collider>>& out) {
    std::vector<Collider*>& found = s_found;
    int n = 0;
    // A full buffer may have cut the list short: a bigger one asks again.
    while ((n = Physics::OverlapSphereNonAlloc(position, radius, found.data(), static_cast<int>(found.size()))) ==
           static_cast<int>(found.size()))
        found.resize(found.size() * 2);
    for (int i = 0; i < n; ++i) out.emplace_back(found[static_cast<size_t>(i)]);
}

void FanDamage(Vector3 position, float radius, float damage, DamageTypes type, Transform* exclude, int step) {
    Nested nested;
    FanLists& lists = nested.lists;
    std::vector<IDamageable*>& done = lists.done;
    SphereRayCast::Cast(position, Vector3::forward(), radius, step, 0, lists.hits);
    for (const RaycastHit& hit : lists.hits) {
        if (Excluded(hit.transform, exclude)) continue;
        IDamageable* d = IDamageable::Find(hit.transform);
        if (!d || std::find(done.begin(), done.end(), d) != done.end()) continue;
        done.push_back(d);
        d->OnDamage(DamageData{type, damage, {}, hit.point, hit.transform, {}});
    }
}
}  // namespace

bool SphericalDamageTool::CastToTarget(Vector3 castPoint, Collider* target, RaycastHit& hit) {
    hit = RaycastHit{};
    // A blast touching the victim sees it: a ray starting inside (or within the contact margin of) a collider
    // does not report it, and would run on to whatever lies behind.
    if ((target->ClosestPointOnBounds(castPoint) - castPoint).magnitude() < 0.05f) return true;
    const Vector3 centre = target->bounds().center;
    if (!Physics::Raycast(castPoint, centre - castPoint, hit, 100)) {
        hit = RaycastHit{};
        return true;
    }
    return hit.collider == target;
}

void SphericalDamageTool::Explosion(Vector3 position, float radius, float damage, float force,
                                    Transform* excludeTransform, const std::string& additionalInfo) {
    Nested nested;
    std::vector<IDamageable*>& done = nested.lists.done;
    std::vector<Ref<Collider>>& colliders = nested.lists.colliders;
    Overlapping(position, radius, colliders);
    for (auto& ref : colliders) {
        Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier victim may have removed it
        Transform* t = c->transform();
        if (Excluded(t, excludeTransform)) continue;
        RaycastHit los;
        if (!CastToTarget(position, c, los)) continue;
        IDamageable* d = IDamageable::Find(t);
        if (!d || std::find(done.begin(), done.end(), d) != done.end()) continue;
        done.push_back(d);
        // A line of sight that met nothing has no hit point; the victim's own position stands in for it, so a
        // ragdoll is never pushed from the world origin.
        const Vector3 point = los.collider ? los.point : t->position();
        d->OnDamage(DamageData{DamageTypes::Explosion, damage, SafeNormalize(t->position() - position) * force, point,
                               t, additionalInfo});
    }
}

void SphericalDamageTool::ExplosionWOBlocking(Vector3 position, float radius, float damage, float force,
                                              Transform* excludeTransform) {
    Nested nested;
    std::vector<const void*>& done = nested.lists.doneKeys;
    std::vector<Ref<Collider>>& colliders = nested.lists.colliders;
    Overlapping(position, radius, colliders);
    for (auto& ref : colliders) {
        Collider* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Transform* t = c->transform();
        if (Excluded(t, excludeTransform)) continue;
        IDamageable* d = IDamageable::Find(t);
        if (!d) continue;
        const void* key = d->GetDamagedObject();
        if (!key) key = d;  // a relay without a target still counts once
        if (std::find(done.begin(), done.end(), key) != done.end()) continue;
        done.push_back(key);
        d->OnDamage(DamageData{DamageTypes::Explosion, damage, SafeNormalize(t->position() - position) * force,
                               t->position(), t, {}});
    }
}

void SphericalDamageTool::Burn(Vector3 position, float radius, float damage, Transform* excludeTransform) {
    FanDamage(position, radius, damage, DamageTypes::Fire, excludeTransform, 10);
}

void SphericalDamageTool::Cast(Vector3 position, float radius, float damage, DamageTypes type,
                               Transform* excludeTransform) {
    FanDamage(position, radius, damage, type, excludeTransform, 5);
}
