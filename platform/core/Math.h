/*
 * Supplies small value types for positions, rotations, matrices, colours and simple shapes, along
 * with scalar helpers and a shared random source. Vectors and quaternions convert implicitly to
 * and from their glm counterparts, so library results flow back without casts, while the matrix
 * type wraps a glm::mat4 directly. The shapes build on the vectors: a ray or plane constructed
 * from arguments normalises its direction once, and later distance queries rely on that unit
 * length. Fields are public, so code that writes them directly must keep such rules itself.
 */
#pragma once
// Vectors, rotations and scalar helpers in the game's conventions: left-handed, Y up, Z forward, X right,
// angles in degrees. Euler (x, y, z) applies z (roll), then x (pitch), then y (yaw), about the parent axes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

// A plain pair of floats, passed by value throughout. The implicit glm conversions let a Vector2
// go straight into glm functions and their results come straight back.
struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2(const glm::vec2& v) : x(v.x), y(v.y) {}
    operator glm::vec2() const { return {x, y}; }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared limit: a length under 3 means
    // sqrMagnitude() < 9.
    float sqrMagnitude() const { return x * x + y * y; }
    Vector2 normalized() const;
    // There is no range check: 0 selects x and every other index selects y.
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t);
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static float Angle(Vector2 from, Vector2 to);
    static float SignedAngle(Vector2 from, Vector2 to);
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    // Leaving out z puts the point on the z = 0 plane, so Vector3(2, 5) is (2, 5, 0).
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    Vector3(const glm::vec3& v) : x(v.x), y(v.y), z(v.z) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    operator glm::vec3() const { return {x, y, z}; }
    // Explicit because it drops z; the opposite conversion is implicit, since it loses nothing and
    // fills z with 0.
    explicit operator Vector2() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    // Index 0 is x, 1 is y and anything else is z, with no range check.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping the arguments negates the result. With the axes used here,
    // Cross(right, up) gives z = 1*1 - 0*0 = 1, which is forward. Parallel inputs give the zero
    // vector, so test for that before normalising.
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t);
    static Vector3 Slerp(Vector3 a, Vector3 b, float t);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
    // The turn limit is in radians here, whereas Quaternion::RotateTowards takes degrees.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    // The velocity is taken by reference and carries state from one call to the next, so each
    // smoothed value needs its own variable that outlives the call. The infinite default for
    // maxSpeed means no speed cap.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float deltaTime,
                              float maxSpeed = std::numeric_limits<float>::infinity());
    static Vector3 ClampMagnitude(Vector3 v, float maxLength);
    static Vector3 Project(Vector3 v, Vector3 onNormal);
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
    static Vector3 Reflect(Vector3 dir, Vector3 normal);
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Unsigned angle in degrees.
    static float Angle(Vector3 from, Vector3 to);
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
};

// Mainly the homogeneous form for Matrix4x4::operator*: w = 1 lets a matrix's translation apply, w
// = 0 leaves it out. The default w is 0.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Vector4(const glm::vec4& v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
    operator glm::vec4() const { return {x, y, z, w}; }
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
inline Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
// A zero divisor is not caught; by float rules it yields infinities or NaN, so callers check
// first.
inline Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
inline Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
inline Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
inline Vector2& operator*=(Vector2& a, float s) { return a = a * s; }
inline Vector2& operator/=(Vector2& a, float s) { return a = a / s; }
// Equality within a small tolerance, like the engine's vectors.
inline bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

inline Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
inline Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
inline Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
inline Vector3& operator*=(Vector3& a, float s) { return a = a * s; }
// The divisor is copied before anything is written, so v /= v.x is well defined: (2, 4, 6) becomes
// (1, 2, 3) rather than dividing later parts by the new x.
inline Vector3& operator/=(Vector3& a, float s) { return a = a / s; }
// The limit applies to the squared distance, so vectors closer than 1e-5 count as equal: a gap of
// 5e-6 gives 2.5e-11 and passes, 2e-5 gives 4e-10 and fails. The tolerance is absolute; near 1000,
// neighbouring floats are about 6e-5 apart, so there it amounts to exact equality. It is also not
// transitive, and a vector holding NaN is unequal even to itself.
inline bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
inline bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

// A rotation stored as x, y, z, w. The default has w = 1, which is the identity; the functions
// that treat it as a rotation expect unit length, which Transform keeps by normalising what it
// stores.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    Quaternion(const glm::quat& q) : x(q.x), y(q.y), z(q.z), w(q.w) {}
    // The glm constructor takes w first, unlike the one above, so the order of arguments here must
    // not be "tidied" to x, y, z, w.
    operator glm::quat() const { return glm::quat(w, x, y, z); }

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Degrees; z first, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // This is the conjugate, which equals the inverse only at unit length. For (0, 0, 0, 2) the
    // product with its result has w = 4 instead of 1, so normalise first. Transform::SetRotation
    // uses it to take the parent's rotation out of a world rotation.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static float Angle(Quaternion a, Quaternion b);
    // For unit quaternions the result lies in [-1, 1]. q and -q are the same rotation yet give -1,
    // so compare the absolute value when only the orientation matters.
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;
};

Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion q, Vector3 v);
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

// Wraps a column-major glm matrix that multiplies column vectors, so m[c][r] is column c, row r.
// The default is the identity.
struct Matrix4x4 {
    glm::mat4 m{1.0f};
    Matrix4x4() = default;
    Matrix4x4(const glm::mat4& v) : m(v) {}
    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Needs a non-zero determinant: a matrix that scales an axis by 0 has no inverse.
    // Transform::InverseTransformPoint depends on this to go from world to local space.
    Matrix4x4 inverse() const { return glm::inverse(m); }
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 operator*(Vector4 v) const { return m * glm::vec4(v); }
    // The right-hand matrix acts first: in parent * local, a point goes through local and then
    // through parent.
    Matrix4x4 operator*(const Matrix4x4& o) const { return m * o.m; }
    // Translation sits in the fourth column, hence the fixed first index 3.
    Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// Float channels that are not clamped, so results above 1 are kept. Alpha defaults to 1, making a
// three-argument colour opaque.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(Color a, Color b, float t);
    // Exact comparison of all four channels, unlike the vectors' tolerant one, so computed colours
    // that differ in the last bit are unequal.
    bool operator==(const Color& o) const = default;
};
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha is scaled along with the rest: white * 0.5f is (0.5, 0.5, 0.5, 0.5). To darken without
// fading, restore a afterwards.
inline Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }

// Stored as a corner plus a size, so changing x or y moves the whole rectangle rather than one
// edge. The tests below expect width and height not to be negative.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 size() const { return {width, height}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // The low edges are inside and the high edges outside, so a point on the border of two
    // adjoining rectangles belongs to just one. An empty rectangle contains no point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons mean that touching edges do not overlap: (0, 0, 2, 2) and (2, 0, 2, 2)
    // fail on 2 < 2.
    bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    static Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
    bool operator==(const Rect& o) const = default;
};

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Ray() = default;
    // Normalising makes the argument of GetPoint a real length: a direction of (0, 0, 5) is stored
    // as (0, 0, 1), and GetPoint(3) lies 3 units away. Assigning direction directly bypasses this.
    Ray(Vector3 o, Vector3 d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned box kept as its centre and half size. The default is a single point at the
// origin, not an empty box, so growing it with Encapsulate keeps the origin inside; start from the
// first real point instead.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    Bounds() = default;
    // Takes the full size and stores half of it, so size (2, 4, 6) becomes extents (1, 2, 3).
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // The extents come first because the centre is derived from them. Each part of mn should be no
    // greater than that of mx; otherwise the extents turn negative and Contains rejects every
    // point.
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    // Two opposite corners are enough, since each axis is widened separately.
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // Both faces are included, in contrast to Rect::Contains; Intersects likewise counts boxes
    // that merely touch.
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    // Clamps each axis to the box, so a point already inside comes back unchanged.
    Vector3 ClosestPoint(Vector3 p) const { return Vector3::Max(min(), Vector3::Min(max(), p)); }
    bool IntersectRay(const Ray& ray, float* distance = nullptr) const;
};

// Holds the points p for which Dot(normal, p) + distance is 0, so distance is the negated offset
// of the plane along its normal.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;
    Plane() = default;
    // The normal is declared, and so initialised, before distance, which reads the normalised
    // member; reordering the fields would break this. Normal (0, 2, 0) through (0, 3, 0) gives (0,
    // 1, 0) and -3.
    Plane(Vector3 inNormal, Vector3 inPoint) : normal(inNormal.normalized()), distance(-Vector3::Dot(normal, inPoint)) {}
    bool Raycast(const Ray& ray, float& enter) const;
    // Signed: positive on the side the normal points to. With normal (0, 1, 0) and distance -3,
    // the point (0, 5, 0) gives 5 - 3 = 2.
    float GetDistanceToPoint(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not a rounding tolerance: adding it to 1 leaves 1 unchanged.
inline constexpr float Epsilon = 1.17549435e-38f;
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// Expects a <= b. NaN fails both comparisons and passes through, so Clamp01 and Lerp do not filter
// it out either.
inline float Clamp(float v, float a, float b) { return v < a ? a : (v > b ? b : v); }
inline int Clamp(int v, int a, int b) { return v < a ? a : (v > b ? b : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends return 0 to avoid dividing by zero. A descending range works too: InverseLerp(10, 0,
// 7.5) is -2.5 / -10 = 0.25.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float PingPong(float t, float length);
// Shortest difference between two angles in degrees, in [-180, 180].
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = Infinity);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. In
// all three conversions the rounded value must fit in an int.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Rounds downwards where a bare cast would go towards zero: -1.5 gives -2, not -1.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float PerlinNoise(float x, float y);
}  // namespace Mathf

// Seedable source shared by the game. A float between a and b may equal either end; a whole number from a up
// to b never equals b.
class Random {
public:
    static void InitState(uint32_t seed);
    static float Range(float a, float b);
    // The argument types choose the overload: Range(0, 3) draws whole numbers and Range(0.0f,
    // 3.0f) floats. Mixing an int with a float is ambiguous and does not compile.
    static int Range(int a, int b);
    static float value();  // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    // Returned by reference, so drawing from it advances the generator itself, not a copy.
    static std::mt19937& Engine();
};
