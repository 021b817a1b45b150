#pragma once
// The wheels and tyres of one car, solved before the world steps: suspension from a
// ray under each wheel, the wheel's own spin with inertia, motor and brake torques on
// that spin, and stick/slip friction between tyre and ground, as sequential impulses
// on the body's predicted velocities. The solver knows nothing of the physics
// library: the caller casts the rays and applies the forces, so a test can drive it
// with a ground and an integrator of its own.
//
// Why not Bullet's btRaycastVehicle: its engine force and brake are impulses applied
// after the step has integrated, its wheel spin only follows the ground (no
// wheelspin, no lock, so rpm says nothing about slip), brakes cannot hold a car on a
// slope, and there is no rolling resistance. Our wheels carry their own spin with
// inertia; motor and brake torques act on that spin, and the tyre couples spin and
// ground through stick/slip friction.
#include <functional>
#include <span>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/physics.h"

namespace cp {

// What a wheel's ray found beneath it.
struct WheelGround {
  bool hit = false;
  float fraction = 1.f;  // along the ray, 0 at its start
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};
  Vec3 velocity{0.f};       // the ground's own velocity at the point
  void* movable = nullptr;  // a ground that takes the reaction forces; null for fixed ground
};

// The body that carries the wheels, as it stands before the step.
struct WheelBody {
  float invMass = 0.f;
  glm::mat3 invInertiaWorld{0.f};
  Vec3 centerOfMass{0.f};  // world
  Vec3 velocity{0.f};
  Vec3 angularVelocity{0.f};
  Vec3 gravity{0.f};  // acceleration the world will apply this step
  float airDrag = 0.f;
};

// One wheel of the car and the spin it carries between steps (rad/s, positive
// rolling forward).
struct WheelSlot {
  WheelCollider* wheel = nullptr;
  float* omega = nullptr;
};

struct BodyForce {
  Vec3 force{0.f};
  Vec3 rel{0.f};  // point of application from the body's centre of mass
};

struct GroundForce {
  void* ground = nullptr;
  Vec3 force{0.f};
  Vec3 point{0.f};  // world
};

// Everything one solve asks the world to apply during the coming step, in order.
struct WheelForces {
  std::vector<BodyForce> body;
  std::vector<GroundForce> grounds;
  void clear() {
    body.clear();
    grounds.clear();
  }
};

using GroundRay = std::function<WheelGround(Vec3 from, Vec3 to)>;

// Solves the wheels of one body for a step of `dt`: writes each wheel's contact state
// (grounded, compression) and spin, and appends the forces to apply.
void SolveWheels(const WheelBody& body, std::span<const WheelSlot> wheels, float dt, const GroundRay& ray,
                 WheelForces& out);

// After the step: the wheel's reported rate and the visible spin follow `omega`.
void AdvanceWheelSpin(WheelCollider& wheel, float omega, float dt);

}  // namespace cp
