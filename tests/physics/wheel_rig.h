#pragma once
// The police car's wheels on a flat floor with an integrator of our own: the wheel
// solver alone, with no physics library underneath. The car is built as the game
// builds it; its pose is moved here each step and the solver's forces integrated
// semi-implicitly, as a rigid-body world would.
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include "engine/wheel_solver.h"
#include "platform/physics.h"
#include "support/test_engine.h"
#include "vehicle/PolisArabasi.h"

namespace cptest {

class WheelRig {
 public:
  static constexpr float kDt = 0.02f;

  WheelRig() {
    car_ = PolisArabasi::Kur(te_.engine(), "araba", cp::Vec3(0.f), 0.f);
    const cp::Rigidbody& rb = *car_.govde;
    mass_ = rb.mass;
    comLocal_ = rb.centerOfMass;
    // A solid box the size of the body's collider.
    cp::Vec3 s = car_.carpisma->size;
    glm::vec3 i = mass_ / 12.f * glm::vec3(s.y * s.y + s.z * s.z, s.x * s.x + s.z * s.z, s.x * s.x + s.y * s.y);
    invInertiaLocal_ = glm::mat3(1.f / i.x, 0, 0, 0, 1.f / i.y, 0, 0, 0, 1.f / i.z);
    // Start at the ride height: each wheel at half travel carries its share.
    position_ = cp::Vec3(0.f);
    Place();
  }

  PolisArabasi& car() { return car_; }
  cp::WheelCollider& wheel(int i) { return *car_.tekerler[i]; }
  float omega(int i) const { return omega_[i]; }
  cp::Vec3 position() const { return position_; }
  cp::Quat rotation() const { return rotation_; }
  cp::Vec3 velocity() const { return velocity_; }
  cp::Vec3 forward() const { return rotation_ * cp::kForward; }
  float forwardSpeed() const { return glm::dot(velocity_, forward()); }
  float heading() const { return glm::degrees(std::atan2(forward().x, forward().z)); }
  // Sum of the vertical forces the last step's wheels put into the body.
  float lastLift() const { return lift_; }
  // Takes the floor away (the car then falls, its wheels in the air) or puts it back.
  void SetFloor(bool on) { floor_ = on; }

  // Motor torque on the rear wheels, brake on all four, front steer angle in degrees.
  void Controls(float motor, float brake, float steer = 0.f) {
    for (int i = 0; i < 4; ++i) {
      wheel(i).motorTorque = i >= 2 ? motor : 0.f;
      wheel(i).brakeTorque = brake;
      wheel(i).steerAngle = i < 2 ? steer : 0.f;
    }
  }

  void Step() {
    glm::mat3 r = glm::mat3_cast(rotation_);
    cp::WheelBody body;
    body.invMass = 1.f / mass_;
    body.invInertiaWorld = r * invInertiaLocal_ * glm::transpose(r);
    body.centerOfMass = position_ + rotation_ * comLocal_;
    body.velocity = velocity_;
    body.angularVelocity = angular_;
    body.gravity = cp::Vec3(0.f, -9.81f, 0.f);
    body.airDrag = car_.govde->airDrag;
    cp::WheelSlot slots[4];
    for (int i = 0; i < 4; ++i) slots[i] = {&wheel(i), &omega_[i]};
    forces_.clear();
    cp::SolveWheels(body, slots, kDt, [this](cp::Vec3 a, cp::Vec3 b) { return floor_ ? Floor(a, b) : cp::WheelGround{}; },
                    forces_);

    cp::Vec3 force = body.gravity * mass_, torque(0.f);
    lift_ = 0.f;
    for (const cp::BodyForce& f : forces_.body) {
      force += f.force;
      torque += glm::cross(f.rel, f.force);
      lift_ += f.force.y;
    }
    velocity_ += force / mass_ * kDt;
    angular_ += body.invInertiaWorld * torque * kDt;
    cp::Vec3 com = body.centerOfMass + velocity_ * kDt;
    float a = glm::length(angular_) * kDt;
    if (a > 0) rotation_ = glm::normalize(glm::angleAxis(a, glm::normalize(angular_)) * rotation_);
    position_ = com - rotation_ * comLocal_;
    for (int i = 0; i < 4; ++i) cp::AdvanceWheelSpin(wheel(i), omega_[i], kDt);
    Place();
  }

  void Run(float seconds) {
    int n = int(std::lround(seconds / kDt));
    for (int k = 0; k < n; ++k) Step();
  }

 private:
  // The floor: the plane y = 0, fixed.
  static cp::WheelGround Floor(cp::Vec3 from, cp::Vec3 to) {
    cp::WheelGround g;
    if (from.y < 0.f || to.y > 0.f || from.y == to.y) return g;
    g.hit = true;
    g.fraction = from.y / (from.y - to.y);
    g.point = from + (to - from) * g.fraction;
    g.normal = cp::kUp;
    return g;
  }

  void Place() {
    car_.kok->transform().SetPosition(position_);
    car_.kok->transform().SetRotation(rotation_);
  }

  TestEngine te_{0.02};
  PolisArabasi car_;
  float mass_ = 0.f;
  cp::Vec3 comLocal_{0.f};
  glm::mat3 invInertiaLocal_{1.f};
  cp::Vec3 position_{0.f}, velocity_{0.f}, angular_{0.f};
  cp::Quat rotation_{1.f, 0.f, 0.f, 0.f};
  float omega_[4] = {0, 0, 0, 0};
  float lift_ = 0.f;
  bool floor_ = true;
  cp::WheelForces forces_;
};

}  // namespace cptest
