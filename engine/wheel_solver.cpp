// How the wheels are solved: the suspension first, then limits from the slip, then
// sweeps of impulses over brake, forward and sideways grip.
#include "engine/wheel_solver.h"

#include <algorithm>
#include <cmath>

namespace cp {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr int kWheelIterations = 12;
constexpr float kSlipFloor = 1.f;     // m/s under the slip divisors
constexpr float kAirSpinDrag = 0.5f;  // N·m per rad/s on a wheel in the air

float FrictionLimit(const FrictionCurve& c, float slip) {
  float v;
  if (slip <= c.extremumSlip)
    v = c.extremumValue;
  else if (slip >= c.asymptoteSlip || c.asymptoteSlip <= c.extremumSlip)
    v = c.asymptoteValue;
  else
    v = c.extremumValue + (c.asymptoteValue - c.extremumValue) * (slip - c.extremumSlip) / (c.asymptoteSlip - c.extremumSlip);
  return std::max(0.f, v * c.stiffness);
}

struct WheelWork {
  WheelCollider* wc = nullptr;
  float* omega = nullptr;
  bool grounded = false;
  Vec3 point{0.f}, normal{0.f}, fwd{0.f}, side{0.f}, rel{0.f};  // rel: contact point from the centre of mass
  // What an impulse along the tyre's directions does to the body's spin, worked out once
  // a step: the lever (rel × dir), which also reads the contact point's speed along dir
  // from the body's spin, and the spin an impulse of one gives (inverse inertia × lever).
  Vec3 leverFwd{0.f}, leverSide{0.f}, spinFwd{0.f}, spinSide{0.f};
  void* ground = nullptr;
  float load = 0.f;        // N
  float longLimit = 0.f;   // N·s
  float sideLimit = 0.f;   // N·s
  float sideSoft = 0.f;    // softness of the sideways grip, (m/s) per N·s
  float brakeLimit = 0.f;  // N·m·s
  float massLong = 0.f, massSide = 0.f;
  float inertia = 1.f;
  // What the sweeps multiply by rather than divide, worked out once a step.
  float perMassLong = 0.f, perSide = 0.f;
  float jLong = 0.f, jSide = 0.f, jBrake = 0.f;
};

// The torque the motor gives the wheel at its present spin: all of it up to the last
// twentieth before the rate limit, fading to nothing at the limit. A torque against
// the spin (braking with the motor, or reversing) is never cut.
float MotorTorque(const WheelCollider& wc, float omega) {
  float torque = wc.motorTorque * wc.driveRatio;
  if (wc.motorRpmLimit <= 0 || torque * omega <= 0) return torque;
  float rpm = std::fabs(omega) * 60.f / (2.f * kPi);
  float fade = std::clamp((wc.motorRpmLimit - rpm) / (wc.motorRpmLimit * 0.05f), 0.f, 1.f);
  return torque * fade;
}

// The inverse mass the body shows to an impulse along `dir` at `rel`, with the lever
// and the spin per unit of impulse that go with it.
float InvMassAlong(const WheelBody& b, Vec3 rel, Vec3 dir, Vec3& lever, Vec3& spin) {
  lever = glm::cross(rel, dir);
  spin = b.invInertiaWorld * lever;
  return b.invMass + glm::dot(lever, spin);
}

// The brake may slow the rim to the slip of the tyre's peak grip and no further: the
// part of the brake's impulse that would take the spin below that is let off. Below
// the slip floor's share of a metre per second the rim may stop, so a crawl ends held.
void AntiLock(WheelWork& ww, float groundSpeed, float& omega) {
  const WheelCollider& wc = *ww.wc;
  float dir = groundSpeed >= 0 ? 1.f : -1.f;
  float speed = std::fabs(groundSpeed);
  float slip = std::max(wc.forwardFriction.extremumSlip, 0.f);
  float least = std::max(0.f, speed - slip * std::max(speed, kSlipFloor)) / wc.radius;  // rad/s
  float spin = omega * dir;
  float braking = -ww.jBrake * dir;  // brake impulse against rolling along the ground
  if (spin >= least || braking <= 0) return;
  float release = std::min((least - spin) * ww.inertia, braking);
  ww.jBrake += release * dir;
  omega += release * dir / ww.inertia;
}

// The body's predicted motion while the tyres act, with what it takes to push it.
struct Motion {
  const WheelBody& body;
  Vec3 com;
  float invMass;
  const glm::mat3& invI;
  float dt;
  Vec3 v, w;  // predicted velocities: what the world step will give before the tyres act
  Vec3 PointVelocity(Vec3 rel) const { return v + glm::cross(w, rel); }
  // The speed along `dir` of a point whose lever for `dir` is `lever` (rel × dir).
  float SpeedAlong(Vec3 dir, Vec3 lever) const { return glm::dot(v, dir) + glm::dot(w, lever); }
  // An impulse `j` along `dir` whose spin per unit is `spin`.
  void Push(Vec3 dir, Vec3 spin, float j) {
    v += dir * (j * invMass);
    w += spin * j;
  }
};

// A wheel's suspension on this step: the ray down from the top of its travel, the spring
// and damper's load at the contact, the tyre's directions there.
WheelWork Suspend(const WheelSlot& slot, Motion& m, float preload, const GroundRay& ray, Vec3& force, Vec3& torque,
                  WheelForces& out) {
  WheelCollider& wc = *slot.wheel;
  WheelWork ww;
  ww.wc = &wc;
  ww.omega = slot.omega;
  ww.inertia = std::max(0.5f * std::max(wc.mass, 0.1f) * wc.radius * wc.radius, 1e-3f);
  const Transform& t = wc.transform();
  Vec3 top = t.TransformPoint(wc.center);
  Vec3 down = -t.up();
  float reach = wc.suspensionDistance + wc.radius;
  WheelGround hit = ray(top, top + down * reach);
  if (!hit.hit) {
    wc.grounded_ = false;
    wc.compression_ = wc.suspensionDistance;
    return ww;
  }
  float d = hit.fraction * reach;
  float length = d - wc.radius;  // from the top of travel to the wheel centre
  wc.compression_ = std::clamp(length, 0.f, wc.suspensionDistance);
  wc.grounded_ = true;
  ww.grounded = true;
  ww.point = hit.point;
  ww.normal = glm::normalize(hit.normal);
  ww.ground = hit.movable;
  ww.rel = ww.point - m.com;
  float comp = wc.suspensionDistance - length;  // may pass the travel: the stop is stiff
  float target = (1.f - std::clamp(wc.targetPosition, 0.f, 1.f)) * wc.suspensionDistance;
  // Compression speed along the ground normal (the ray may lean with the body).
  Vec3 pv = m.v + glm::cross(m.w, top - m.com);
  pv -= hit.velocity;
  float compSpeed = -glm::dot(pv, ww.normal);
  float spring = preload + wc.spring * (comp - target) + wc.damper * compSpeed;
  if (comp > wc.suspensionDistance) spring += wc.spring * 10.f * (comp - wc.suspensionDistance);
  ww.load = std::max(0.f, spring);
  Vec3 f = ww.normal * ww.load;
  force += f;
  torque += glm::cross(ww.rel, f);
  out.body.push_back({f, ww.rel});
  if (ww.ground) out.grounds.push_back({ww.ground, -f, ww.point});

  Quat steer = t.rotation() * AngleAxis(wc.steerAngle, kUp);
  Vec3 fwd = steer * kForward;
  fwd = fwd - ww.normal * glm::dot(fwd, ww.normal);
  if (glm::dot(fwd, fwd) < 1e-8f) fwd = t.forward();
  ww.fwd = glm::normalize(fwd);
  ww.side = glm::normalize(glm::cross(ww.normal, ww.fwd));
  ww.massLong = InvMassAlong(m.body, ww.rel, ww.fwd, ww.leverFwd, ww.spinFwd);
  ww.massSide = InvMassAlong(m.body, ww.rel, ww.side, ww.leverSide, ww.spinSide);
  ww.perMassLong = 1.f / ww.massLong;
  return ww;
}

// Limits from the slip before the tyres act; motor torque spins the wheel up.
void SlipLimits(WheelWork& ww, const Motion& m) {
  WheelCollider& wc = *ww.wc;
  float& omega = *ww.omega;
  const float dt = m.dt;
  omega += MotorTorque(wc, omega) * dt / ww.inertia;
  ww.brakeLimit = (std::fabs(wc.brakeTorque) + wc.rollingResistance * ww.load * wc.radius) * dt;
  if (!ww.grounded) return;
  Vec3 pv = m.PointVelocity(ww.rel);
  float vl = glm::dot(pv, ww.fwd), vs = glm::dot(pv, ww.side);
  float floorSpeed = std::max(std::fabs(vl), kSlipFloor);
  float slipLong = std::fabs(omega * wc.radius - vl) / floorSpeed;
  float slipSide = std::fabs(vs) / floorSpeed;
  ww.longLimit = FrictionLimit(wc.forwardFriction, slipLong) * ww.load * dt;
  ww.sideLimit = FrictionLimit(wc.sidewaysFriction, slipSide) * ww.load * dt;
  // Sideways the tyre is elastic: its force grows with the slip up to the extremum (a
  // soft constraint), so a car whose wheels disagree (both front wheels at the same
  // lock) still rolls, with a little slip.
  const FrictionCurve& sc = wc.sidewaysFriction;
  float peak = sc.extremumValue * sc.stiffness * ww.load;
  ww.sideSoft = peak > 0 ? std::max(sc.extremumSlip, 1e-3f) * floorSpeed / (peak * dt) : 0.f;
  ww.perSide = 1.f / (ww.massSide + ww.sideSoft);
}

// In the air only the brake (and a little drivetrain drag) acts on the spin.
void SpinInTheAir(WheelWork& ww, const Motion& m, bool firstSweep) {
  float& omega = *ww.omega;
  const float I = ww.inertia;
  float acc = std::clamp(ww.jBrake - omega * I, -ww.brakeLimit, ww.brakeLimit);
  omega += (acc - ww.jBrake) / I;
  ww.jBrake = acc;
  if (firstSweep) omega -= omega * std::min(1.f, kAirSpinDrag * m.dt / I);
}

// Forward and brake together: the wheel is a small mass between the ground and the
// brake, so both are solved at once for this wheel.
void ForwardAndBrake(WheelWork& ww, Motion& m) {
  WheelCollider& wc = *ww.wc;
  float& omega = *ww.omega;
  const float I = ww.inertia, r = wc.radius;
  float vc = m.SpeedAlong(ww.fwd, ww.leverFwd);
  float kb = ww.massLong;
  float L = ww.longLimit, B = ww.brakeLimit;
  auto rolling = [&](float dB) { return ((omega + dB / I) * r - vc) / (kb + r * r / I); };
  // Held: the brake stops the spin and the tyre stops the ground.
  float dJ = -vc * ww.perMassLong;
  float dB = dJ * r - omega * I;
  if (std::fabs(ww.jLong + dJ) > L) {
    // The tyre slides at its limit; the brake stops the spin if it can, else the wheel
    // rolls against the brake.
    dJ = std::clamp(ww.jLong + dJ, -L, L) - ww.jLong;
    dB = dJ * r - omega * I;
    float bn = std::clamp(ww.jBrake + dB, -B, B);
    if (bn != ww.jBrake + dB) {
      dB = bn - ww.jBrake;
      dJ = std::clamp(ww.jLong + rolling(dB), -L, L) - ww.jLong;
    }
  } else if (std::fabs(ww.jBrake + dB) > B) {
    // The brake slips: the wheel rolls against the brake's whole torque.
    dB = std::clamp(ww.jBrake + dB, -B, B) - ww.jBrake;
    dJ = std::clamp(ww.jLong + rolling(dB), -L, L) - ww.jLong;
  }
  ww.jLong += dJ;
  ww.jBrake += dB;
  m.Push(ww.fwd, ww.spinFwd, dJ);
  omega += (dB - dJ * r) / I;
  if (wc.antiLock) AntiLock(ww, vc, omega);
}

// Sideways: no sliding while the tyre grips.
void Sideways(WheelWork& ww, Motion& m) {
  float u = m.SpeedAlong(ww.side, ww.leverSide);
  float acc =
      std::clamp(ww.jSide - (u + ww.sideSoft * ww.jSide) * ww.perSide, -ww.sideLimit, ww.sideLimit);
  float dj = acc - ww.jSide;
  ww.jSide = acc;
  m.Push(ww.side, ww.spinSide, dj);
}

// Friction ellipse: forward and sideways share the grip. Under anti-lock braking the
// brake gives way first, so the grip left to the tyre keeps the car on its line and
// steering.
void ShareTheGrip(WheelWork& ww, Motion& m) {
  WheelCollider& wc = *ww.wc;
  if (!(ww.longLimit > 0 && ww.sideLimit > 0)) return;
  float a = ww.jLong / ww.longLimit, b = ww.jSide / ww.sideLimit;
  float r2 = a * a + b * b;
  if (r2 <= 1.f) return;
  float s = 1.f / std::sqrt(r2);
  float nl = ww.jLong * s, ns = ww.jSide * s;
  if (wc.antiLock && wc.brakeTorque != 0 && ww.jBrake * ww.jLong > 0) {
    // Braking: the brake's impulse has the tyre's sign along the wheel.
    float side = std::min(std::fabs(b), 1.f);
    ns = std::copysign(side * ww.sideLimit, ww.jSide);
    nl = std::copysign(std::sqrt(1.f - side * side) * ww.longLimit, ww.jLong);
  }
  float dl = nl - ww.jLong, ds = ns - ww.jSide;
  m.v += (ww.fwd * dl + ww.side * ds) * m.invMass;
  m.w += ww.spinFwd * dl + ww.spinSide * ds;
  *ww.omega -= dl * wc.radius / ww.inertia;
  ww.jLong = nl;
  ww.jSide = ns;
}

}  // namespace

void SolveWheels(const WheelBody& body, std::span<const WheelSlot> wheels, float dt, const GroundRay& ray,
                 WheelForces& out) {
  const float invMass = body.invMass;
  const float mass = invMass > 0 ? 1.f / invMass : 0.f;
  if (mass <= 0 || wheels.empty()) return;
  const Vec3 g = body.gravity;
  Motion m{body, body.centerOfMass, invMass, body.invInertiaWorld, dt, body.velocity, body.angularVelocity};
  // Each grounded wheel carries its share of the body's weight at its rest point.
  const float preload = mass * glm::length(g) / float(wheels.size());

  Vec3 force = g * mass;
  Vec3 torque(0.f);
  if (body.airDrag > 0) {
    Vec3 drag = -m.v * (body.airDrag * glm::length(m.v));
    force += drag;
    out.body.push_back({drag, Vec3(0.f)});
  }
  std::vector<WheelWork> work;
  work.reserve(wheels.size());
  for (const WheelSlot& slot : wheels) work.push_back(Suspend(slot, m, preload, ray, force, torque, out));
  m.v += force * invMass * dt;
  m.w += m.invI * torque * dt;

  for (WheelWork& ww : work) SlipLimits(ww, m);
  // A few sweeps of sequential impulses over brake, forward and sideways friction.
  for (int it = 0; it < kWheelIterations; ++it)
    for (WheelWork& ww : work) {
      if (!ww.grounded) {
        SpinInTheAir(ww, m, it == 0);
        continue;
      }
      ForwardAndBrake(ww, m);
      Sideways(ww, m);
      ShareTheGrip(ww, m);
    }

  for (WheelWork& ww : work) {
    if (!ww.grounded) continue;
    Vec3 f = (ww.fwd * ww.jLong + ww.side * ww.jSide) * (1.f / dt);
    out.body.push_back({f, ww.rel});
    if (ww.ground) out.grounds.push_back({ww.ground, -f, ww.point});
  }
}

void AdvanceWheelSpin(WheelCollider& wheel, float omega, float dt) {
  wheel.rpm_ = omega * 60.f / (2.f * kPi);
  wheel.spinAngle_ = Repeat(wheel.spinAngle_ + omega * dt * 180.f / kPi, 360.f);
}

}  // namespace cp
