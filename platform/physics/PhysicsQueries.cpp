// The static query API: rays, sphere sweeps and overlaps against the synced world.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace {

// Answers ray, sphere sweep and overlap questions against the Bullet world and hands the results
// back as colliders. A query builds a Filter, syncs the world so that moved transforms count, and
// runs a Bullet test whose callback turns objects away cheaply, maps what was hit to a collider
// and filters again for that collider. Collectors that must report a collider once stamp a query
// mark on its backend record. The calls that fill a caller's buffer work in scratch lists owned by
// the world, so two queries sharing a list must not overlap in time.
struct Filter {
    int mask;
    bool hitTriggers;
    bool Accepts(const Collider* c) const {
        // ResolveCollider gives null for a body without children, so callbacks may pass its result
        // straight in.
        if (!c) return false;
        if (c->isTrigger && !hitTriggers) return false;
        // The & 31 keeps the shift inside an int. With mask 4, layer 2 gives (4 >> 2) & 1 = 1 and
        // passes, while layer 3 gives 0.
        return (mask >> (c->gameObject()->layer & 31)) & 1;
    }
};

Filter MakeFilter(int mask, QueryTriggerInteraction q) {
    // UseGlobal is settled here, once per query, so a later change of the global flag does not
    // affect a filter already made.
    bool triggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
    return {mask, triggers};
}

// Cheap reject of a whole world object before the narrow phase.
bool ObjectMayPass(const btCollisionObject* o, const Filter& f) {
    // The user index says which backend type the user pointer holds; the casts here are valid only
    // after that check.
    if (o->getUserIndex() == kOwnerCollider)
        return f.Accepts(static_cast<ColliderBackend*>(o->getUserPointer())->collider);
    if (o->getUserIndex() == kOwnerBody) {
        // One acceptable child lets the whole body through, so the callbacks must filter the
        // resolved child again.
        for (Collider* c : static_cast<BodyBackend*>(o->getUserPointer())->children)
            if (f.Accepts(c)) return true;
    }
    return false;
}

// Fills what follows from the collider alone; point, normal and distance are left to the caller.
void FillHit(RaycastHit& h, Collider* c) {
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    h.material = c->sharedMaterial;
}

float Length(float maxDistance) {
    // Written as a negation so that NaN also ends up as 0, which the callers treat as no ray at
    // all.
    if (!(maxDistance > 0)) return 0;
    return std::min(maxDistance, Physics::Unlimited);
}

btVector3 WorldNormal(const btVector3& n, const btCollisionObject* o, bool inWorldSpace) {
    // A direction needs only the object's rotation; its position must not be added.
    return inWorldSpace ? n : o->getWorldTransform().getBasis() * n;
}

// Where the segment from + t * delta (t in [0, 1]) enters the box grown by pad; above 1 when it misses.
float SegmentEntry(const btVector3& from, const btVector3& delta, btVector3 mn, btVector3 mx, float pad,
                   float* exit = nullptr) {
    // Slab test: enter is the latest entry over the three axes and leave the earliest exit. From x
    // = -3 with delta 10 against a box from -1 to 1 and no pad, x gives 0.2 to 0.4. A start inside
    // the box yields 0, because enter never drops below its initial value.
    float enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        float lo = mn[i] - pad, hi = mx[i] + pad;
        // Almost no travel along this axis: dividing would blow up, so the start alone decides
        // whether the segment lies between the two planes.
        if (std::fabs(delta[i]) < 1e-12f) {
            if (from[i] < lo || from[i] > hi) return 2;
            continue;
        }
        float a = (lo - from[i]) / delta[i], b = (hi - from[i]) / delta[i];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return 2;
    }
    // Written only when the segment meets the box, so the caller has to give it a value
    // beforehand.
    if (exit) *exit = leave;
    return enter;
}

// Nothing lies outside the broadphase box, so a long ray is cut where it leaves it; false when it misses.
bool ClipToWorld(PhysicsWorld& w, const btVector3& from, btVector3& to) {
    btVector3 mn, mx;
    w.world()->getBroadphase()->getBroadphaseAabb(mn, mx);
    float leave = 1;
    // The one-unit pad keeps the cut clear of objects lying right at the edge of the broadphase
    // box.
    if (SegmentEntry(from, to - from, mn, mx, 1.0f, &leave) > 1) return false;
    // The end point moves in place, and hit fractions then refer to the shortened segment. A 1000
    // unit ray that leaves at 0.05 becomes 50 long, and a hit at fraction 0.5 is 25 units away.
    // Callers must therefore give the same clipped points to both the callback and rayTest.
    if (leave < 1) to = from.lerp(to, leave);
    return true;
}

// A ray against a box collider's own object, answered without Bullet's iterative cast where the answer is
// plain: Bullet's box is the inner box grown by its margin (rounded edges) within the full half extents, so a
// segment that misses the full box misses, and one that enters through a face away from the rounded rim hits
// there. Anything else (a start inside, a graze near an edge) is left to Bullet.
enum class BoxRay { Unknown, Miss, Hit };
BoxRay RayAgainstBox(const btCollisionObject* o, const btVector3& from, const btVector3& to, float& fraction,
                     btVector3& normal) {
    const btCollisionShape* shape = o->getCollisionShape();
    // Only a free collider's own object qualifies. A box that belongs to a body goes to Bullet,
    // whether it collides alone or in a compound.
    if (o->getUserIndex() != kOwnerCollider || !shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return BoxRay::Unknown;
    const auto* box = static_cast<const btBoxShape*>(shape);
    const btVector3 half = box->getHalfExtentsWithMargin();
    // The strip along each face's border where the rounding may matter. With half extents of 0.5
    // and a margin of 0.04, a hit counts as plain only where the other two coordinates stay within
    // about 0.46.
    const float rim = box->getMargin() + 1e-4f;
    constexpr float kSlack = 1e-4f;
    const btTransform& t = o->getWorldTransform();
    // Into the box's own space, where its faces lie on the axes. The transform has no scale, so a
    // fraction found here is also the fraction along the world segment.
    const btVector3 a = t.invXform(from), d = t.invXform(to) - a;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i]) >= half[i] - kSlack) inside = false;
    if (inside) return BoxRay::Unknown;
    float enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            // Parallel to this pair of faces: beyond them the segment cannot reach the box, and
            // within the rim the rounding decides, which is Bullet's to work out.
            if (std::fabs(a[i]) > half[i] + kSlack) return BoxRay::Miss;
            if (std::fabs(a[i]) > half[i] - rim) return BoxRay::Unknown;  // runs along a face
            continue;
        }
        float lo = (-half[i] - a[i]) / d[i], hi = (half[i] - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        // Remembers the axis whose plane is crossed last, since that is the face the segment
        // enters through. The axis stays -1 when no entry plane lies ahead of the start.
        if (lo > enter) {
            enter = lo;
            axis = i;
        }
        leave = std::min(leave, hi);
    }
    // Misses even the box grown by a little: Bullet's rounded box lies inside it.
    float grownEnter = 0, grownLeave = 1;
    // A second slab test on the slightly larger box. Axes with almost no travel are skipped
    // because the loop above has already dealt with them. A segment that misses the exact box but
    // touches this one is not called a miss; it falls through to Unknown.
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        float lo = (-half[i] - kSlack - a[i]) / d[i], hi = (half[i] + kSlack - a[i]) / d[i];
        if (lo > hi) std::swap(lo, hi);
        grownEnter = std::max(grownEnter, lo);
        grownLeave = std::min(grownLeave, hi);
    }
    if (grownEnter > grownLeave || grownEnter > 1) return BoxRay::Miss;
    if (axis < 0 || enter > leave || enter <= 0) return BoxRay::Unknown;
    // The entry point must lie on the flat part of the face. For half extents of 0.5, a start at x
    // = -2 and a travel of 4 along x, enter is (-0.5 + 2) / 4 = 0.375 and the point has x = -0.5;
    // its y and z then decide.
    const btVector3 p = a + d * enter;
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::fabs(p[i]) > half[i] - rim) return BoxRay::Unknown;  // on the rounded rim
    btVector3 n(0, 0, 0);
    // The face met looks back against the travel: moving towards +x enters through the -x face,
    // whose normal is -1.
    n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    fraction = enter;
    normal = t.getBasis() * n;
    return BoxRay::Hit;
}

// What the two ray callbacks share: a box collider's faces answered here, and Bullet's hits with their
// normals in world space, each handed to `Self::Take(object, child, fraction, normal)`.
template <class Self>
struct BoxFaceRay : btCollisionWorld::RayResultCallback {
    PhysicsWorld& world;
    Filter filter;
    // The clipped segment, the same one given to rayTest, so that fractions found here and
    // Bullet's can be compared.
    btVector3 from, to;
    BoxFaceRay(PhysicsWorld& w, Filter f, btVector3 a, btVector3 b) : world(w), filter(f), from(a), to(b) {}

    // Boxes answered here must be answered here for every query, so that all hits and the nearest agree.
    // False when Bullet need not test the object: a box missed, or its hit taken here.
    bool LeftToBullet(const btCollisionObject* o) const {
        float fraction;
        btVector3 normal;
        switch (RayAgainstBox(o, from, to, fraction, normal)) {
        case BoxRay::Unknown: return true;
        case BoxRay::Miss: return false;
        case BoxRay::Hit: break;
        }
        // As Bullet would report it: only nearer than the nearest so far.
        if (fraction < m_closestHitFraction) const_cast<Self*>(static_cast<const Self*>(this))->Take(o, -1, fraction, normal);
        // False after a hit as well: the box has been reported through Take, and letting Bullet
        // test it would report it a second time.
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound this carries the child index. Without shape info -1 is passed, which
        // ResolveCollider reads as the first child of a body; for a free collider it ignores the
        // index.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return static_cast<Self*>(this)->Take(r.m_collisionObject, child, r.m_hitFraction,
                                              WorldNormal(r.m_hitNormalLocal, r.m_collisionObject, normalInWorldSpace));
    }
};

// Every accepted hit, one per collider (its nearest).
struct RayCollector : BoxFaceRay<RayCollector> {
    std::vector<RawHit>& out;
    uint64_t mark;
    RayCollector(PhysicsWorld& w, Filter f, btVector3 a, btVector3 b, std::vector<RawHit>& o)
        : BoxFaceRay(w, f, a, b), out(o), mark(w.NextQueryMark()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The filter goes first because LeftToBullet may already record a hit through Take.
        return ObjectMayPass(o, filter) && LeftToBullet(o);
    }
    btScalar Take(const btCollisionObject* o, int child, float fraction, btVector3 n) {
        Collider* c = world.ResolveCollider(o, child);
        if (!filter.Accepts(c)) return m_closestHitFraction;
        btVector3 p = from.lerp(to, fraction);
        float dist = (p - from).length();
        ColliderBackend* cb = c->Backend();
        // The mark shows that this collider already has an entry. A further hit only replaces it
        // when nearer: a mesh met at 7 and then at 4 leaves one entry at 4.
        if (cb->queryMark == mark) {
            for (RawHit& h : out)
                if (h.collider == c && dist < h.distance) {
                    h.point = p;
                    h.normal = n.normalized();
                    h.distance = dist;
                }
            return m_closestHitFraction;
        }
        cb->queryMark = mark;
        // A zero normal is stored as it is, since normalizing it would divide by zero.
        out.push_back({c, p, n.length2() > 0 ? n.normalized() : n, dist});
        m_collisionObject = o;
        return m_closestHitFraction;  // keep going: every hit is wanted
    }
};

// Only the nearest accepted hit: Bullet clips the ray to it, so farther objects are never tested.
struct NearestRayCallback : BoxFaceRay<NearestRayCallback> {
    Vector3 origin;
    const Collider* only;  // when set, every other collider is ignored
    bool anyHit;           // whether something is hit, not what: the first accepted hit ends the test
    RawHit best{nullptr, {}, {}, 0};
    NearestRayCallback(PhysicsWorld& w, Filter f, btVector3 a, btVector3 b, Vector3 o, const Collider* single,
                       bool any = false)
        : BoxFaceRay(w, f, a, b), origin(o), only(single), anyHit(any) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // With a single collider wanted, the filter is bypassed and only the object that carries
        // it gets through. If that collider is not in the world, OwnObject is null and nothing
        // matches.
        if (only ? o != OwnObject(only) : !ObjectMayPass(o, filter)) return false;
        // Whatever lies wholly beyond the nearest hit so far cannot beat it.
        if (best.collider &&
            SegmentEntry(from, to - from, proxy->m_aabbMin, proxy->m_aabbMax, 0.01f) > m_closestHitFraction)
            return false;
        return LeftToBullet(o);
    }
    static const btCollisionObject* OwnObject(const Collider* c) {
        ColliderBackend* cb = c->Backend();
        if (!cb) return nullptr;
        // A collider is in the world either as its own object or as a child of its body; a free
        // one or a trigger has the former.
        if (cb->object && cb->objectInWorld) return cb->object.get();
        if (cb->body && cb->childIndex >= 0 && cb->body->inWorld) return cb->body->body.get();
        return nullptr;
    }
    btScalar Take(const btCollisionObject* o, int child, float fraction, btVector3 n) {
        Collider* c = world.ResolveCollider(o, child);
        // The object may be a compound, so its other children are still turned away here when one
        // collider is wanted.
        if (only ? c != only : !filter.Accepts(c)) return m_closestHitFraction;
        // Ties keep the first reported, as the stable order of the gathering query does.
        if (best.collider && fraction >= m_closestHitFraction) return m_closestHitFraction;
        // A collider the ray starts in does not count. It is dropped before the closest fraction
        // changes, so it cannot hide what lies behind it.
        if (c->ContainsPoint(origin)) return m_closestHitFraction;
        btVector3 p = from.lerp(to, fraction);
        best = {c, p, n.length2() > 0 ? n.normalized() : n, (p - from).length()};
        m_collisionObject = o;
        // A zero fraction makes Bullet stop visiting objects.
        m_closestHitFraction = anyHit ? 0 : fraction;
        return m_closestHitFraction;
    }
};

void FillHit(RaycastHit& h, const RawHit& r) {
    FillHit(h, r.collider);
    h.point = FromBt(r.point);
    h.normal = FromBt(r.normal);
    h.distance = r.distance;
}

bool RayNearest(Vector3 origin, Vector3 direction, float maxDistance, Filter f, const Collider* only,
                RaycastHit* hit) {
    auto& w = PhysicsWorld::Get();
    // The sync has to come before the clipping and the test, as both read boxes and poses it
    // updates.
    w.Sync();
    Vector3 dir = direction.normalized();
    float len = Length(maxDistance);
    if (dir.sqrMagnitude() < 1e-12f || len <= 0) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    if (!ClipToWorld(w, from, to)) return false;
    // Without a hit record to fill, the caller only wants yes or no, so the callback may stop at
    // its first accepted hit.
    NearestRayCallback cb(w, f, from, to, origin, only, hit == nullptr);
    w.world()->rayTest(from, to, cb);
    if (!cb.best.collider) return false;
    if (hit) FillHit(*hit, cb.best);
    return true;
}

// All hits of a ray, nearest first, without colliders the ray starts in.
void RayAll(Vector3 origin, Vector3 direction, float maxDistance, Filter f, std::vector<RaycastHit>& out) {
    out.clear();
    auto& w = PhysicsWorld::Get();
    w.Sync();
    Vector3 dir = direction.normalized();
    float len = Length(maxDistance);
    if (dir.sqrMagnitude() < 1e-12f || len <= 0) return;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    if (!ClipToWorld(w, from, to)) return;
    std::vector<RawHit>& raw = w.scratchRawHits;
    raw.clear();
    RayCollector cb(w, f, from, to, raw);
    w.world()->rayTest(from, to, cb);
    // Starting colliders can be removed after the test because RayCollector never shortens the
    // ray; in NearestRayCallback they have to be refused at once.
    raw.erase(std::remove_if(raw.begin(), raw.end(), [&](const RawHit& h) { return h.collider->ContainsPoint(origin); }),
              raw.end());
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) { return a.distance < b.distance; });
    out.resize(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) FillHit(out[i], raw[i]);
}

struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    PhysicsWorld& world;
    Filter filter;
    const btCollisionObject* self;
    std::vector<Collider*>& out;
    uint64_t mark;
    bool stopAtFirst;
    OverlapCollector(PhysicsWorld& w, Filter f, const btCollisionObject* s, std::vector<Collider*>& o, bool first)
        : world(w), filter(f), self(s), out(o), mark(w.NextQueryMark()), stopAtFirst(first) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Keeps further objects from being tested once something is found. The object under test
        // may still add more than one child, so callers should rely only on whether the list is
        // empty.
        if (stopAtFirst && !out.empty()) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return o != self && ObjectMayPass(o, filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points that are close but still apart; a positive distance is a gap,
        // not an overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can come on either side of the pair, and the child index must be taken from
        // the side that is not the probe.
        bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.ResolveCollider(other, selfFirst ? index1 : index0);
        if (!filter.Accepts(c) || c->Backend()->queryMark == mark) return 0;
        c->Backend()->queryMark = mark;
        out.push_back(c);
        return 0;
    }
};

void Overlap(Vector3 position, float radius, Filter f, std::vector<Collider*>& out, bool first = false) {
    out.clear();
    auto& w = PhysicsWorld::Get();
    w.Sync();
    // A zero, negative or NaN radius becomes a tiny sphere, so the query acts almost like a point
    // test.
    if (!(radius > 0)) radius = 1e-4f;
    btSphereShape sphere(radius);
    // The probe lives on the stack and is never added to the world; contactTest needs just its
    // shape and pose.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
    OverlapCollector cb(w, f, &probe, out, first);
    w.world()->contactTest(&probe, cb);
}

struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    PhysicsWorld& world;
    Filter filter;
    btVector3 from, to;
    std::vector<RaycastHit>& out;
    uint64_t skipMark;  // colliders overlapping the start
    uint64_t mark;
    SweepCollector(PhysicsWorld& w, Filter f, btVector3 a, btVector3 b, std::vector<RaycastHit>& o, uint64_t skip)
        : world(w), filter(f), from(a), to(b), out(o), skipMark(skip), mark(w.NextQueryMark()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ObjectMayPass(static_cast<btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.ResolveCollider(r.m_hitCollisionObject, child);
        if (!filter.Accepts(c)) return m_closestHitFraction;
        ColliderBackend* cb = c->Backend();
        // Sweep stamped the colliders touching the start with this mark. They are skipped here
        // whether or not they were reported, so none appears twice.
        if (cb->queryMark == skipMark) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // How far the sphere's centre travels before touching, not the distance to the contact
        // point: a 10 unit sweep stopped at fraction 0.3 gives 3.
        float dist = (to - from).length() * r.m_hitFraction;
        if (cb->queryMark == mark) {
            for (RaycastHit& h : out)
                if (h.collider == c && dist < h.distance) {
                    h.point = FromBt(r.m_hitPointLocal);
                    h.normal = FromBt(n.normalized());
                    h.distance = dist;
                }
            return m_closestHitFraction;
        }
        cb->queryMark = mark;
        RaycastHit h;
        FillHit(h, c);
        // Despite its name, Bullet gives this point in world space for a convex sweep, so it needs
        // no transform.
        h.point = FromBt(r.m_hitPointLocal);
        h.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
        h.distance = dist;
        out.push_back(h);
        return m_closestHitFraction;
    }
};

// Overlaps at the start (distance 0) first when asked, then the swept hits, nearest first.
void Sweep(Vector3 origin, float radius, Vector3 direction, float maxDistance, Filter f, bool reportStart,
           std::vector<RaycastHit>& out) {
    out.clear();
    auto& w = PhysicsWorld::Get();
    std::vector<Collider*>& start = w.scratchColliders;
    // Overlap also syncs the world, so no separate call is needed. Its result sits in the shared
    // collider scratch list, which must stay untouched until the loop below is done.
    Overlap(origin, radius, f, start);
    // Taken after Overlap, which leaves its own mark on what it finds, and before the collector
    // takes its mark, so the start and swept colliders can be told apart.
    uint64_t startMark = w.NextQueryMark();
    Vector3 dir = direction.normalized();
    for (Collider* c : start) {
        c->Backend()->queryMark = startMark;
        if (!reportStart) continue;
        RaycastHit h;
        FillHit(h, c);
        h.point = Vector3::zero();
        h.normal = -dir;
        h.distance = 0;
        out.push_back(h);
    }
    float len = Length(maxDistance);
    // A sweep without length still returns the overlaps at the start when they were asked for.
    if (dir.sqrMagnitude() < 1e-12f || len <= 0) return;
    // Only the swept part is sorted. With two start overlaps the sort begins at index 2 and they
    // stay in front.
    size_t firstSwept = out.size();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    SweepCollector cb(w, f, from, to, out, startMark);
    w.world()->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                               btTransform(btQuaternion::getIdentity(), to), cb);
    std::sort(out.begin() + static_cast<long>(firstSwept), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

int CopyOut(const std::vector<RaycastHit>& hits, RaycastHit* results, int capacity) {
    // A negative capacity counts as 0. Since the hits come sorted, a buffer of 3 for 5 hits
    // receives the nearest 3.
    int n = std::min(static_cast<int>(hits.size()), std::max(0, capacity));
    if (!results) return 0;
    for (int i = 0; i < n; ++i) results[i] = hits[static_cast<size_t>(i)];
    return n;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return RayNearest(origin, direction, maxDistance, MakeFilter(layerMask, triggers), nullptr, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return RayNearest(origin, direction, maxDistance, MakeFilter(layerMask, triggers), nullptr, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, int layerMask, QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    // The direction is normalized later, so its length is passed as the limit and the ray ends at
    // the end point. Equal points give a length of 0 and no hit.
    return Raycast(start, d, hit, d.magnitude(), layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RayAll(origin, direction, maxDistance, MakeFilter(layerMask, triggers), hits);
    return hits;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, RaycastHit* results, int capacity, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
    // A different list from the raw hits RayAll gathers in, as it reads one while filling the
    // other.
    auto& hits = PhysicsWorld::Get().scratchHits;
    RayAll(origin, direction, maxDistance, MakeFilter(layerMask, triggers), hits);
    return CopyOut(hits, results, capacity);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
    auto& hits = PhysicsWorld::Get().scratchHits2;
    Sweep(origin, radius, direction, maxDistance, MakeFilter(layerMask, triggers), false, hits);
    if (hits.empty()) return false;
    // Start overlaps were not requested, so the front is the nearest swept hit. On a miss the
    // caller's record is left unchanged.
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    Sweep(origin, radius, direction, maxDistance, MakeFilter(layerMask, triggers), true, hits);
    return hits;
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* results, int capacity,
                                float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto& hits = PhysicsWorld::Get().scratchHits2;
    // Overlaps at the start come first, at distance 0, and take up room in the buffer before any
    // swept hit.
    Sweep(origin, radius, direction, maxDistance, MakeFilter(layerMask, triggers), true, hits);
    return CopyOut(hits, results, capacity);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    Overlap(position, radius, MakeFilter(layerMask, triggers), out);
    return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, Collider** results, int capacity, int layerMask,
                                   QueryTriggerInteraction triggers) {
    auto& found = PhysicsWorld::Get().scratchColliders;
    Overlap(position, radius, MakeFilter(layerMask, triggers), found);
    // These are in the order Bullet found them, not by distance, so a small buffer does not
    // necessarily hold the nearest ones.
    int n = std::min(static_cast<int>(found.size()), std::max(0, capacity));
    if (!results) return 0;
    for (int i = 0; i < n; ++i) results[i] = found[static_cast<size_t>(i)];
    return n;
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    auto& found = PhysicsWorld::Get().scratchColliders;
    Overlap(position, radius, MakeFilter(layerMask, triggers), found, true);
    return !found.empty();
}

namespace {
// Compares bounding boxes only, with no narrow phase: a rotated or round collider can be reported
// when its box meets the query box though its surface does not.
struct BoxCollector : btBroadphaseAabbCallback {
    Filter filter;
    btVector3 mn, mx;
    std::vector<Collider*>& out;
    BoxCollector(Filter f, btVector3 a, btVector3 b, std::vector<Collider*>& o) : filter(f), mn(a), mx(b), out(o) {}
    void Take(Collider* c, const btCollisionShape* shape, const btTransform& t) {
        if (!filter.Accepts(c)) return;
        btVector3 a, b;
        shape->getAabb(t, a, b);
        if (TestAabbAgainstAabb2(a, b, mn, mx)) out.push_back(c);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider) {
            auto* cb = static_cast<ColliderBackend*>(o->getUserPointer());
            if (cb->shape) Take(cb->collider, cb->shape.get(), o->getWorldTransform());
        } else if (o->getUserIndex() == kOwnerBody) {
            auto* b = static_cast<BodyBackend*>(o->getUserPointer());
            if (!b->compound) return true;
            // Taking the smaller count keeps the index valid in both the compound and the child
            // list.
            int n = std::min(b->compound->getNumChildShapes(), static_cast<int>(b->children.size()));
            // Each child is tested by its own box, as the body's box may reach the query while
            // some children do not. Child transforms are relative to the centre of mass, where the
            // Bullet body sits, so multiplying the two gives the world pose.
            for (int i = 0; i < n; ++i)
                Take(b->children[static_cast<size_t>(i)], b->compound->getChildShape(i),
                     o->getWorldTransform() * b->compound->getChildTransform(i));
        }
        return true;
    }
};
}  // namespace

void Physics::CollidersInBox(const Bounds& box, std::vector<Collider*>& out, int layerMask,
                             QueryTriggerInteraction triggers) {
    auto& w = PhysicsWorld::Get();
    w.Sync();
    if (!w.world()) return;
    // Matches are appended after whatever the caller's list already holds.
    BoxCollector cb(MakeFilter(layerMask, triggers), ToBt(box.min()), ToBt(box.max()), out);
    w.world()->getBroadphase()->aabbTest(cb.mn, cb.mx, cb);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Passing this collider makes the callback ignore the filter, so layer and trigger state do
    // not matter. A ray that starts inside the collider gives no hit.
    return RayNearest(ray.origin, ray.direction, maxDistance, Filter{LayerMask::Everything, true}, this, &hit);
}

Bounds Collider::bounds() const {
    // The answer whenever the collider has no usable shape in the world: a box of zero size at the
    // transform's position.
    Bounds b(transform()->position(), Vector3::zero());
    // Asking for bounds must not create a physics world, hence IfExists rather than Get.
    auto* w = PhysicsWorld::IfExists();
    if (!w || !_backend) return b;
    w->Sync();
    ColliderBackend* cb = _backend;
    if (!cb->shape) return b;
    btVector3 mn, mx;
    btTransform t;
    if (cb->object && cb->objectInWorld) {
        t = cb->object->getWorldTransform();
    } else if (cb->body && cb->childIndex >= 0 && cb->body->compound &&
               cb->childIndex < cb->body->compound->getNumChildShapes()) {
        // A child has no object of its own, so its pose is put together from the body's pose and
        // its place in the compound.
        t = cb->body->body->getWorldTransform() * cb->body->compound->getChildTransform(cb->childIndex);
    } else {
        return b;
    }
    cb->shape->getAabb(t, mn, mx);
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}
