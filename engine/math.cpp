#include "platform/math.h"

#include <algorithm>
#include <cmath>

namespace cp {

namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.f;
}

Quat AngleAxis(float degrees, Vec3 axis) { return glm::angleAxis(degrees * kDeg, glm::normalize(axis)); }

Quat FromEuler(Vec3 d) {
  // Applied Z, then X, then Y: q = qy * qx * qz.
  return AngleAxis(d.y, kUp) * AngleAxis(d.x, kRight) * AngleAxis(d.z, kForward);
}

Vec3 ToEuler(Quat q) {
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. With R = Ry Rx Rz:
  //   R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
  //   R(1,0) = cos x sin z, R(1,1) = cos x cos z.
  float r12 = m[2][1];
  float x, y, z;
  if (std::fabs(r12) < 0.99999f) {
    x = std::asin(std::clamp(-r12, -1.f, 1.f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: fold the roll into the heading.
    x = r12 < 0 ? 3.14159265f / 2 : -3.14159265f / 2;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Repeat(x / kDeg, 360.f), Repeat(y / kDeg, 360.f), Repeat(z / kDeg, 360.f)};
}

Quat LookRotation(Vec3 forward, Vec3 up) {
  float len = glm::length(forward);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = forward / len;
  Vec3 r = glm::cross(up, f);
  // Forward parallel to up: any right axis will do.
  if (glm::length(r) < 1e-6f) r = glm::cross(std::fabs(f.z) < 0.9f ? kForward : kRight, f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Repeat(float t, float length) {
  float r = t - std::floor(t / length) * length;
  if (r >= length) r -= length;
  if (r < 0) r = 0;
  return r;
}

float DeltaAngle(float from, float to) {
  float d = Repeat(to - from, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}

float Clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

Color32 ToColor32(Vec4 c) {
  auto b = [](float f) { return static_cast<unsigned char>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace cp
