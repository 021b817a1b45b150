#pragma once
// World conventions: Y up, Z forward, X right (left-handed). A positive turn about
// Y carries +Z towards +X. Euler angles are degrees, applied Z, then X, then Y, and
// read back in [0, 360). Storage types are glm's; these helpers carry the conventions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace cp {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

inline constexpr Vec3 kUp{0.f, 1.f, 0.f};
inline constexpr Vec3 kForward{0.f, 0.f, 1.f};
inline constexpr Vec3 kRight{1.f, 0.f, 0.f};

// Rotation of `degrees` about `axis` (a positive turn about Y carries +Z towards +X).
Quat AngleAxis(float degrees, Vec3 axis);
// Rotation from Euler degrees (x, y, z), applied Z, then X, then Y.
Quat FromEuler(Vec3 degrees);
// Euler degrees of a rotation, each in [0, 360).
Vec3 ToEuler(Quat q);
// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up`
// as possible. A zero forward gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kUp);

// Angle helpers, degrees.
float Repeat(float t, float length);          // t wrapped into [0, length)
float DeltaAngle(float from, float to);       // shortest difference, in [-180, 180]
float LerpAngle(float from, float to, float t);  // t clamped to [0, 1], shorter way round
float Clamp01(float t);

// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), like the speed and time displays.
int RoundHalfEven(double v);

// 8-bit RGBA colour as used by the UI, and its float form.
struct Color32 {
  unsigned char r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
};
inline Vec4 ToVec4(Color32 c) { return Vec4(c.r, c.g, c.b, c.a) / 255.f; }
Color32 ToColor32(Vec4 c);

}  // namespace cp
