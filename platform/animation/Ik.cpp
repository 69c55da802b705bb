/*
 * Bends bone chains toward goals by turning transforms in world space. AimIk sweeps its chain
 * repeatedly, turning each bone until the aiming axis is within tolerance; LookAtIk makes one pass
 * up the spine and then turns the head; TwoBoneIk places the middle joint directly from the
 * triangle of bone lengths. Each Solve starts from the pose it finds and writes its result to the
 * transforms, so the animated pose must be in place first, and a second call would build on the
 * first.
 */
#include "platform/animation/Ik.h"

#include <cmath>

namespace {
// Mostly compared with squared lengths, where it cuts off at 0.001 units; TwoBoneIk also tests
// plain lengths against it.
constexpr float kTiny = 1e-6f;

// Multiplying on the left applies q about world axes, on top of the rotation the transform already
// has.
void RotateWorld(Transform* t, Quaternion q) { t->SetRotation(q * t->rotation()); }

Vector3 AnyPerpendicular(Vector3 v) {
    Vector3 p = Vector3::Cross(v, Vector3::up());
    if (p.sqrMagnitude() < kTiny) p = Vector3::Cross(v, Vector3::right());
    return p.normalized();
}
}  // namespace

Vector3 AimIk::TargetPosition() const { return target ? target->position() : targetPosition; }

float AimIk::AngleToTarget() const {
    Transform* aim = aimTransform.Get();
    if (!aim) return 180;
    Vector3 to = TargetPosition() - aim->position();
    if (to.sqrMagnitude() < kTiny) return 0;
    return Vector3::Angle(aim->rotation() * axis, to);
}

namespace {
// Sizes the stack arrays in AimIk::Solve. IsLine turns longer chains away, so the loops there
// cannot run past them.
constexpr size_t kMaxChain = 8;

// The chain as a line of parents (each bone below the one before, the aiming transform below the last):
// then the solve can turn poses held here instead of moving the transforms and reading them back.
bool IsLine(const std::vector<IkBone>& bones, const Transform* aim) {
    if (bones.size() > kMaxChain) return false;
    const Transform* above = nullptr;
    for (const IkBone& b : bones) {
        const Transform* t = b.transform.Get();
        if (!t || (above && (t == above || !t->IsChildOf(above)))) return false;
        above = t;
    }
    return aim != above && aim->IsChildOf(above);
}
}  // namespace

void AimIk::Solve() {
    Transform* aim = aimTransform.Get();
    const float w = Mathf::Clamp01(weight);
    if (!aim || w <= 0 || bones.empty()) return;
    const Vector3 goal = TargetPosition();
    if (IsLine(bones, aim)) {
        // One read of the chain: world poses of the bones and the aiming transform, turned here about each
        // bone's pivot as the transforms would be, written back once at the end. The animated pose is held
        // here too, not in the kept list, which lies on a line of its own.
        const size_t n = bones.size();
        Quaternion animated[kMaxChain];
        Vector3 pos[kMaxChain];
        Quaternion rot[kMaxChain];
        bool turned[kMaxChain] = {};
        for (size_t i = 0; i < n; ++i) {
            Transform* t = bones[i].transform.RawPointer();  // alive: IsLine read every handle
            animated[i] = t->localRotation();
            pos[i] = t->position();
            rot[i] = t->rotation();
        }
        Vector3 aimPos = aim->position();
        Quaternion aimRot = aim->rotation();
        bool blend = true;
        for (int it = 0; it < maxIterations && blend; ++it) {
            for (size_t i = 0; i < n; ++i) {
                if (bones[i].weight <= 0) continue;
                Vector3 to = goal - aimPos;
                Vector3 dir = aimRot * axis;
                if (to.sqrMagnitude() < kTiny || dir.sqrMagnitude() < kTiny) {
                    blend = false;  // as the per-transform solve: stop where it stands, unblended
                    break;
                }
                Quaternion q = Quaternion::FromToRotation(dir, to);
                if (bones[i].weight < 1) q = Quaternion::Slerp(Quaternion::identity(), q, bones[i].weight);
                const Vector3 pivot = pos[i];
                rot[i] = (q * rot[i]).normalized();
                turned[i] = true;
                // Turning bone i swings everything below it around its pivot, so later bones and
                // the aiming transform are carried along here. Bones above stay put, which holds
                // only because IsLine has proved the order.
                for (size_t j = i + 1; j < n; ++j) {
                    pos[j] = pivot + q * (pos[j] - pivot);
                    rot[j] = (q * rot[j]).normalized();
                }
                aimPos = pivot + q * (aimPos - pivot);
                aimRot = (q * aimRot).normalized();
            }
            if (!blend) break;
            const Vector3 to = goal - aimPos;
            if (to.sqrMagnitude() < kTiny || Vector3::Angle(aimRot * axis, to) <= tolerance) break;
        }
        // Root first, so each write sees its parent's final pose; untouched bones keep their own rotation.
        for (size_t i = 0; i < n; ++i)
            if (turned[i]) bones[i].transform->SetRotation(rot[i]);
        // Blending works on local rotations, after the whole solved pose is written: a parent's
        // blend then leaves the child's solved local rotation intact. At w 0.5 each bone ends
        // halfway between animated and solved.
        if (blend && w < 1)
            for (size_t i = 0; i < n; ++i)
                bones[i].transform->SetLocalRotation(
                    Quaternion::Slerp(animated[i], bones[i].transform->localRotation(), w));
        return;
    }
    std::vector<Quaternion>& animated = _animated;
    animated.clear();
    // A dead handle still gets an entry, so indices match bones in the blend below.
    for (auto& b : bones) animated.push_back(b.transform ? b.transform->localRotation() : Quaternion::identity());
    for (int i = 0; i < maxIterations; ++i) {
        for (auto& b : bones) {
            Transform* t = b.transform.Get();
            if (!t || b.weight <= 0) continue;
            Vector3 to = goal - aim->position();
            Vector3 dir = aim->rotation() * axis;
            if (to.sqrMagnitude() < kTiny || dir.sqrMagnitude() < kTiny) return;
            Quaternion q = Quaternion::FromToRotation(dir, to);
            if (b.weight < 1) q = Quaternion::Slerp(Quaternion::identity(), q, b.weight);
            RotateWorld(t, q);
        }
        if (AngleToTarget() <= tolerance) break;
    }
    if (w < 1)
        for (size_t i = 0; i < bones.size(); ++i)
            if (Transform* t = bones[i].transform.Get())
                t->SetLocalRotation(Quaternion::Slerp(animated[i], t->localRotation(), w));
}

Vector3 LookAtIk::TargetPosition() const { return target ? target->position() : targetPosition; }

void LookAtIk::Solve() {
    const float w = Mathf::Clamp01(weight);
    if (w <= 0) return;
    const Vector3 goal = TargetPosition();
    auto turn = [&](Transform* t, float share) {
        if (!t || share <= 0) return;
        Vector3 facing = t->rotation() * axis;
        Vector3 to = goal - t->position();
        if (to.sqrMagnitude() < kTiny || facing.sqrMagnitude() < kTiny) return;
        Quaternion q = Quaternion::FromToRotation(facing, to);
        // The limit comes before the share: a target 120 degrees off with maxAngle 90 and share
        // 0.5 gives a 45 degree turn. A negative maxAngle counts as zero.
        q = Quaternion::RotateTowards(Quaternion::identity(), q, std::max(0.0f, maxAngle));
        RotateWorld(t, Quaternion::Slerp(Quaternion::identity(), q, Mathf::Clamp01(share)));
    };
    // Each spine bone takes its share of what is left, so the head finishes the turn.
    const float n = static_cast<float>(spine.size());
    // With three bones of weight 1, w 1 and bodyWeight 0.5, the shares are 1/6, 1/4 and 1/2, each
    // of the angle still left after the bones before it.
    for (size_t i = 0; i < spine.size(); ++i)
        turn(spine[i].transform.Get(), w * bodyWeight * spine[i].weight / (n - static_cast<float>(i)));
    turn(head.transform.Get(), w * headWeight * head.weight);
}

void TwoBoneIk::Solve() {
    Transform* a = upper.Get();
    Transform* b = lower.Get();
    Transform* c = end.Get();
    if (!a || !b || !c) return;
    const float pw = Mathf::Clamp01(positionWeight);
    const float rw = Mathf::Clamp01(rotationWeight);
    const Vector3 goalPosition = target ? target->position() : targetPosition;
    const Quaternion goalRotation = target ? target->rotation() : targetRotation;
    if (pw > 0) {
        Vector3 pa = a->position(), pb = b->position(), pc = c->position();
        // The position weight moves the goal, not the rotations: at 0.5 the limb reaches for the
        // midpoint.
        Vector3 goal = Vector3::Lerp(pc, goalPosition, pw);
        float lenA = (pb - pa).magnitude(), lenB = (pc - pb).magnitude();
        Vector3 d = goal - pa;
        float dist = d.magnitude();
        if (lenA > kTiny && lenB > kTiny && dist > kTiny) {
            Vector3 dn = d / dist;
            // Keeps the triangle solvable and never quite flat. A goal beyond reach leaves the
            // limb almost straight, pointing at it.
            dist = Mathf::Clamp(dist, std::fabs(lenA - lenB) + 1e-4f, lenA + lenB - 1e-4f);
            Vector3 hint = bendHint ? bendHint->position() : (useBendHintPosition ? bendHintPosition : pb);
            Vector3 bend = Vector3::ProjectOnPlane(hint - pa, dn);
            if (bend.sqrMagnitude() < kTiny) bend = Vector3::ProjectOnPlane(pb - pa, dn);
            bend = bend.sqrMagnitude() < kTiny ? AnyPerpendicular(dn) : bend.normalized();
            // Law of cosines for the angle at the upper joint. With both bones 0.5 long and dist
            // 0.8, cosA is 0.8 and sinA 0.6, so the knee lies 0.4 along the line and 0.3 toward
            // the bend.
            float cosA = Mathf::Clamp((lenA * lenA + dist * dist - lenB * lenB) / (2 * lenA * dist), -1.0f, 1.0f);
            float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
            Vector3 knee = pa + dn * (lenA * cosA) + bend * (lenA * sinA);
            RotateWorld(a, Quaternion::FromToRotation(pb - pa, knee - pa));
            // Read afresh, because turning the upper bone has moved both the lower and end bones.
            Vector3 kb = b->position();
            RotateWorld(b, Quaternion::FromToRotation(c->position() - kb, goal - kb));
        }
    }
    // Comes last, since turning the upper and lower bones also carries the end bone's rotation.
    if (rw > 0) c->SetRotation(Quaternion::Slerp(c->rotation(), goalRotation, rw));
}
