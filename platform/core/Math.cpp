/*
 * Does vector, rotation, matrix and scalar arithmetic, plus ray tests, gradient noise and random
 * draws. Angles go in and out in degrees, except the turn limit of the vector RotateTowards, and
 * become radians at the trigonometric calls. Degenerate input often gets a fixed answer, such as a
 * zero vector or the identity rotation; the rotation builders test for the exact zero that
 * normalized() returns. The only changing state is the random engine, which the draws share, so
 * their order decides the results.
 */
#include "platform/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
constexpr float kNormEps = 1e-5f;
// Brings an angle into [0, 360). fmod keeps the sign, so -30 stays -30 and then becomes 330. A
// tiny negative plus 360 can round to exactly 360, which the last test turns into 0.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    return a;
}
}  // namespace

Vector2 Vector2::normalized() const {
    float m = magnitude();
    return m > kNormEps ? Vector2(x / m, y / m) : Vector2();
}
float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector2 Vector2::LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
// Lands exactly on t when it is within d. From (0, 0) to (3, 4) with d = 2 the length is 5, giving
// (1.2, 1.6). The m == 0 test prevents a division by zero when d is negative.
Vector2 Vector2::MoveTowards(Vector2 c, Vector2 t, float d) {
    Vector2 diff = t - c;
    float m = diff.magnitude();
    if (m <= d || m == 0) return t;
    return c + diff / m * d;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}
float Vector2::Angle(Vector2 a, Vector2 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
// Positive when b lies counter-clockwise from a with y up: (1, 0) to (0, 1) gives +90.
float Vector2::SignedAngle(Vector2 a, Vector2 b) {
    float s = Mathf::Sign(a.x * b.y - a.y * b.x);
    return Angle(a, b) * s;
}

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > kNormEps ? Vector3(x / m, y / m, z / m) : Vector3();
}
float Vector3::Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
// Turns the direction and blends the length separately: halfway from (1, 0, 0) to (0, 2, 0) is 45
// degrees round at length 1.5.
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < kNormEps || lb < kNormEps) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of nb perpendicular to na. It vanishes when the two are parallel or opposite,
    // leaving no plane to turn in, hence the fall back to Lerp.
    Vector3 rel = (nb - na * dot).normalized();
    if (rel.sqrMagnitude() < 1e-12f) return Lerp(a, b, t);
    Vector3 dir = na * std::cos(theta) + rel * std::sin(theta);
    return dir * Mathf::LerpUnclamped(la, lb, t);
}
Vector3 Vector3::MoveTowards(Vector3 c, Vector3 t, float d) {
    Vector3 diff = t - c;
    float m = diff.magnitude();
    if (m <= d || m == 0) return t;
    return c + diff / m * d;
}
// The turn is limited by maxRad and the length change by maxMag, independently. For vectors 90
// degrees apart and a maxRad of 30 degrees in radians, t is 1/3.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRad, float maxMag) {
    float lc = current.magnitude(), lt = target.magnitude();
    if (lc < kNormEps || lt < kNormEps) return MoveTowards(current, target, maxMag);
    float angle = Angle(current, target) * Mathf::Deg2Rad;
    float t = angle > 0 ? std::min(1.0f, maxRad / angle) : 1.0f;
    Vector3 dir = Slerp(current / lc, target / lt, t).normalized();
    return dir * Mathf::MoveTowards(lc, lt, maxMag);
}
Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float dt,
                            float maxSpeed) {
    Vector3 r;
    // The axes are damped separately, so maxSpeed limits each component. The caller must keep
    // velocity between calls.
    for (int i = 0; i < 3; ++i) r[i] = Mathf::SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
    return r;
}
Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float m = v.magnitude();
    return m > maxLength && m > 0 ? v / m * maxLength : v;
}
// Dividing by Dot(n, n) means n need not be unit length: (3, 4, 0) on (0, 2, 0) gives n * (8 / 4)
// = (0, 4, 0). A near-zero n gives zero, so ProjectOnPlane then returns v unchanged.
Vector3 Vector3::Project(Vector3 v, Vector3 n) {
    float s = Dot(n, n);
    return s < 1e-15f ? Vector3() : n * (Dot(v, n) / s);
}
Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }
// Needs a unit n, unlike Project: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
Vector3 Vector3::Reflect(Vector3 d, Vector3 n) { return d - n * (2.0f * Dot(d, n)); }
float Vector3::Angle(Vector3 a, Vector3 b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0;
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}
float Vector3::SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
    float s = Mathf::Sign(Dot(axis, Cross(a, b)));
    return Angle(a, b) * s;
}

// Euler: R = Ry * Rx * Rz (z applied first).
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    glm::quat qx = glm::angleAxis(glm::radians(ex), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(ey), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(ez), glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    return glm::angleAxis(glm::radians(degrees), glm::vec3(n));
}
// Builds a rotation taking +z to forward. up is only a hint: the real up is recomputed from f and
// r, because quat_cast needs perpendicular unit columns.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-10f) {
        // Up parallel to forward: pick any perpendicular right.
        r = Vector3::Cross(std::abs(f.y) < 0.99f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m{glm::vec3(r), glm::vec3(u), glm::vec3(f)};
    return glm::normalize(glm::quat_cast(m));
}
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(a, b);
    // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
    // perpendicular axis is used. The second cross product covers a lying along the x axis.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The sine and 1 + cosine of the full angle are in the ratio of the half-angle sine and
    // cosine, so normalizing is enough. From x to y this is (0, 0, 1, 1) before scaling, a 90
    // degree turn about z.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return glm::normalize(glm::slerp(glm::quat(a), glm::quat(b), Mathf::Clamp01(t)));
}
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    // b and -b are the same rotation; flipping the sign takes the shorter way round.
    if (Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .normalized();
}
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::abs(Dot(a.normalized(), b.normalized())), 1.0f);
    // acos is coarse near 1, so differences below about 0.16 degrees count as 0. RotateTowards
    // then returns its target exactly.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}
// With 90 degrees to go and a step of 30, t is 1/3. A negative step leaves the rotation where it
// is, because Slerp clamps t to 0.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}
Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}
Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of R = Ry * Rx * Rz; pitch comes from element (1,2) = -sin(x).
    glm::mat3 m = glm::mat3_cast(glm::normalize(glm::quat(*this)));
    // glm is column-major: m[col][row].
    float m12 = m[2][1];  // row 1, col 2
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Both arguments of each atan2 below carry the factor cos(x), which cancels while it is
    // clearly above zero. Past about 89.7 degrees of pitch it is too small to rely on.
    if (std::abs(sx) < 0.99999f) {
        ey = std::atan2(m[2][0], m[2][2]);  // row0 col2, row2 col2
        ez = std::atan2(m[0][1], m[1][1]);  // row1 col0, row1 col1
    } else {
        // Gimbal lock: put everything into yaw.
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0;
    }
    return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

// The product applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b) { return glm::quat(a) * glm::quat(b); }
Vector3 operator*(Quaternion q, Vector3 v) { return glm::quat(q) * glm::vec3(v); }
// The absolute value makes q and -q equal. Both sides are expected to be unit length, as the dot
// product is not scaled.
bool operator==(Quaternion a, Quaternion b) { return std::abs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f; }

// r must already be unit length, since it is not normalized here. The bottom row is 0, 0, 0, 1, so
// MultiplyPoint3x4 gives the full result for such a matrix.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    // Built directly: rotation columns scaled, translation last (the hot path of every transform refresh).
    const float x2 = r.x + r.x, y2 = r.y + r.y, z2 = r.z + r.z;
    const float xx = r.x * x2, yy = r.y * y2, zz = r.z * z2;
    const float xy = r.x * y2, xz = r.x * z2, yz = r.y * z2;
    const float wx = r.w * x2, wy = r.w * y2, wz = r.w * z2;
    glm::mat4 m;
    m[0] = glm::vec4((1 - (yy + zz)) * s.x, (xy + wz) * s.x, (xz - wy) * s.x, 0);
    m[1] = glm::vec4((xy - wz) * s.y, (1 - (xx + zz)) * s.y, (yz + wx) * s.y, 0);
    m[2] = glm::vec4((xz + wy) * s.z, (yz - wx) * s.z, (1 - (xx + yy)) * s.z, 0);
    m[3] = glm::vec4(t.x, t.y, t.z, 1);
    return m;
}
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
    return glm::perspective(glm::radians(fov), aspect, n, f);
}
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    glm::vec4 r = m * glm::vec4(glm::vec3(p), 1.0f);
    // The division by w applies perspective; at w = 0 the undivided coordinates are returned.
    return r.w != 0 ? Vector3(glm::vec3(r) / r.w) : Vector3(glm::vec3(r));
}
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return Vector3(glm::vec3(m * glm::vec4(glm::vec3(p), 1.0f))); }
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return Vector3(glm::mat3(m) * glm::vec3(v)); }

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Narrows the range of the ray inside the box, one axis at a time. For x from 1 to 3, an origin at
// 5 and direction -1, t1 = 4 and t2 = 2 are swapped to give 2 to 4. Since tmin starts at 0, a box
// behind the ray fails and an origin inside gives distance 0. Distances are in multiples of the
// direction's length.
bool Bounds::IntersectRay(const Ray& ray, float* distance) const {
    Vector3 mn = min(), mx = max();
    float tmin = 0, tmax = Mathf::Infinity;
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to this pair of faces can only hit if it starts between them.
        if (std::abs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
        } else {
            float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
    }
    if (distance) *distance = tmin;
    return true;
}

// The plane is the points where Dot(normal, p) + distance = 0. From height 5 straight down onto y
// = 0, enter is -5 / -1 = 5. For a plane behind the ray the result is false, yet enter holds the
// negative distance.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::abs(vdot) < 1e-12f) {
        enter = 0;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0;
}

namespace Mathf {
float MoveTowards(float c, float t, float d) {
    if (std::abs(t - c) <= d) return t;
    return c + Sign(t - c) * d;
}
float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor makes negatives wrap upward: -30 with length 360 gives 330. The clamp absorbs rounding
    // at the ends.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Rises to length and falls back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}
// The shortest signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float c, float t) {
    float d = Repeat(t - c, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
float MoveTowardsAngle(float c, float t, float d) {
    float delta = DeltaAngle(c, t);
    if (-d < delta && delta < d) return t;
    // Aims at c + delta, not t, to go the short way: 350 towards 10 by 5 heads for 370 and gives
    // 355. The result is not wrapped.
    return MoveTowards(c, c + delta, d);
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // Critically damped spring, the engine's classic approximation.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance handled in one call: with smoothTime 0.5 and maxSpeed 4, a gap of 10 is
    // treated as 2 and target is moved to match.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Both tests true means the value passed the target going up; both false, that it reached or
    // passed it going down. It is then set on the target and the velocity becomes 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0;
    }
    return out;
}
float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000; the Epsilon term takes over
    // near zero, where the relative one vanishes.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8);
}

namespace {
int Perm(int i) {
    static const int p[256] = {
        151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
        8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
        117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
        71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
        55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
        18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
        124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
        28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
        129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
        242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
        181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
        67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};
    // The mask also maps negative cells into the table (-1 becomes 255), so the noise repeats
    // every 256 units on each axis.
    return p[i & 255];
}
// Its slope is zero at 0 and 1, so neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Grad(int h, float x, float y) {
    switch (h & 3) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        default: return -x - y;
    }
}
}  // namespace

// Blends the gradient values of the four cell corners, each taken at the offset from its own
// corner. At whole coordinates the offset is zero, so the result is 0.5.
float PerlinNoise(float x, float y) {
    int xi = FloorToInt(x), yi = FloorToInt(y);
    float xf = x - xi, yf = y - yi;
    float u = Fade(xf), v = Fade(yf);
    int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
    int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
    float x1 = LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    // Map [-1, 1] into [0, 1] like the engine's noise.
    return Clamp01((LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}
}  // namespace Mathf

std::mt19937& Random::Engine() {
    // The fixed seed repeats the same sequence each run until InitState is called.
    static std::mt19937 engine(12345u);
    return engine;
}
void Random::InitState(uint32_t seed) { Engine().seed(seed); }
// The distribution excludes its upper bound, so the bound is the next float above 1 to let 1
// itself come up.
float Random::value() { return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Engine()); }
float Random::Range(float a, float b) {
    if (a == b) return a;
    float lo = std::min(a, b), hi = std::max(a, b);
    float t = value();
    return Mathf::Clamp(lo + (hi - lo) * t, lo, hi);
}
// b is excluded: Range(0, 3) gives 0, 1 or 2. An empty range returns a without using a draw.
int Random::Range(int a, int b) {
    if (a >= b) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Engine());
}
Vector2 Random::insideUnitCircle() {
    // The square root evens out the area: a draw of 0.25 gives radius 0.5, which encloses a
    // quarter of the disc.
    float r = std::sqrt(value());
    float t = value() * 2.0f * Mathf::PI;
    return {r * std::cos(t), r * std::sin(t)};
}
Vector3 Random::onUnitSphere() {
    // Equal slices of z cover equal areas of a sphere, so a uniform z spreads the points evenly.
    float z = Range(-1.0f, 1.0f);
    float t = value() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(t), r * std::sin(t), z};
}
// Volume grows with the cube of the radius, hence the cube root: a draw of 1/8 gives radius 0.5.
Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }
Quaternion Random::rotation() {
    return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}
