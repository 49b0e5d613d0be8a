// afus engine math: vectors, quaternions, colours and 4x4 matrices.
//
// Conventions (the whole engine and every scene file rely on them):
//  - Left-handed, y up, z forward, x right; lengths in metres.
//  - Rotations are unit quaternions. Euler angles are degrees, applied about
//    Z, then X, then Y (q = qY * qX * qZ), and read back in [0, 360).
//  - Two positions are equal when their squared distance is below
//    kPositionEqualityThreshold.
//
// Index: Vec2, Vec3, Vec4/Color, Quat, Mat4, scalar helpers, blends.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace afus {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kPositionEqualityThreshold = 9.9999994e-11f;

// ---------------------------------------------------------------- Vec2
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float length_squared() const { return x * x + y * y; }
};

// ---------------------------------------------------------------- Vec3
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    // Approximate equality: squared distance below kPositionEqualityThreshold.
    bool operator==(const Vec3& o) const { return (*this - o).length_squared() < kPositionEqualityThreshold; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    bool exactly_equals(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float length_squared() const { return x * x + y * y + z * z; }
    // Zero vector when the length is (almost) zero.
    Vec3 normalized() const {
        float len = length();
        return len > 1e-5f ? *this / len : Vec3{};
    }

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 down() { return {0, -1, 0}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
    static constexpr Vec3 left() { return {-1, 0, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 back() { return {0, 0, -1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// Unsigned angle in degrees between two directions.
inline float angle_between(Vec3 a, Vec3 b) {
    float denom = std::sqrt(a.length_squared() * b.length_squared());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(dot(a, b) / denom, -1.0f, 1.0f)) * kRadToDeg;
}
inline Vec3 project_on_plane(Vec3 v, Vec3 normal) {
    float sq = normal.length_squared();
    if (sq < 1e-12f) return v;
    return v - normal * (dot(v, normal) / sq);
}

// ---------------------------------------------------------------- Vec4 / Color
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

// ---------------------------------------------------------------- Quat
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat identity() { return {0, 0, 0, 1}; }

    constexpr Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Inverse of a unit quaternion.
    constexpr Quat inverse() const { return conjugate(); }
    Quat normalized() const {
        float len = std::sqrt(x * x + y * y + z * z + w * w);
        if (len < 1e-12f) return identity();
        return {x / len, y / len, z / len, w / len};
    }
    constexpr bool operator==(const Quat&) const = default;

    // Degrees; applied about Z, then X, then Y.
    static Quat from_euler(Vec3 degrees);
    static Quat from_euler(float x, float y, float z) { return from_euler(Vec3{x, y, z}); }
    // Degrees, each in [0, 360).
    Vec3 euler() const;
    static Quat angle_axis(float degrees, Vec3 axis);
    // The rotation whose forward (+z) is `forward` and whose up lies in the
    // plane of `forward` and `up`. Identity for a zero forward.
    static Quat look_rotation(Vec3 forward, Vec3 up = Vec3::up());
    static Quat from_to_rotation(Vec3 from, Vec3 to);
};

constexpr float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// Angle in degrees between two rotations (0 when they are equal within 1e-6 of the dot product).
float angle_between(Quat a, Quat b);
// Spherical blend, t clamped to 0..1, along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
Quat slerp_unclamped(Quat a, Quat b, float t);
// Normalised linear blend, t clamped to 0..1, along the shorter arc.
Quat nlerp(Quat a, Quat b, float t);
// Rotate `from` towards `to` by at most `max_degrees`.
Quat rotate_towards(Quat from, Quat to, float max_degrees);

// ---------------------------------------------------------------- Mat4
// Column-major 4x4 matrix (m[column][row]), as OpenGL expects.
struct Mat4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    static Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
    static Mat4 orthographic(float left, float right, float bottom, float top, float near_plane, float far_plane);
    // View matrix of a camera at `position` with `rotation` (looking along its +z).
    static Mat4 view(Vec3 position, Quat rotation);
    Mat4 operator*(const Mat4& o) const;
    Vec3 transform_point(Vec3 p) const;
    Vec3 transform_direction(Vec3 d) const;
    // Inverse of an affine matrix (rotation, scale, translation).
    Mat4 affine_inverse() const;
};

// ---------------------------------------------------------------- scalar helpers
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// start + (end - start) * t with t clamped to 0..1.
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }
inline Color lerp(Color a, Color b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
inline float lerp_unclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float inverse_lerp(float a, float b, float v) { return a != b ? clamp01((v - a) / (b - a)) : 0.0f; }
// Advance towards the target by at most max_step; lands exactly on the target.
inline float move_towards(float current, float target, float max_step) {
    if (std::fabs(target - current) <= max_step) return target;
    return current + (target > current ? max_step : -max_step);
}
Vec3 move_towards(Vec3 current, Vec3 target, float max_step);
// t wrapped into [0, length).
inline float repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// Degrees wrapped into [0, 360).
inline float wrap_degrees_360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r + 0.0f;  // + 0 turns -0 into 0
}
// Shortest signed difference target - current in degrees, in [-180, 180].
inline float delta_angle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}
inline float move_towards_angle(float current, float target, float max_step) {
    float d = delta_angle(current, target);
    if (-max_step < d && d < max_step) return target;
    return move_towards(current, current + d, max_step);
}
// Critically damped spring towards target, as engines' smooth-damp: never overshoots.
float smooth_damp(float current, float target, float& velocity, float smooth_time, float dt,
                  float max_speed = INFINITY);
Vec3 smooth_damp(Vec3 current, Vec3 target, Vec3& velocity, float smooth_time, float dt,
                 float max_speed = INFINITY);
inline float sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace afus
