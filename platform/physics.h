#pragma once
// Rigid bodies, colliders and physics wheels. The world steps at a fixed 0.02 s
// (Engine::kPhysicsStep); poses of bodies are kept in step with their objects'
// transforms (a transform moved by code teleports its body before the next step).
// Contact hooks run after the step, never from inside the solver.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/scene.h"

namespace cp {

struct Bounds {
  Vec3 min{0.f}, max{0.f};
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  float friction = 0.6f;
  float restitution = 0.f;
  // World axis-aligned bounds from the current pose.
  virtual Bounds WorldBounds() const = 0;
  void OnDestroyed() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 center{0.f};  // local
  Vec3 size{1.f};    // local, before the object's scale
  Bounds WorldBounds() const override;

 private:
  // The bounds as last worked out, good while the pose (its version) and the box stay:
  // a lot's walls are asked every frame and never move.
  mutable Bounds bounds_{};
  mutable unsigned long long boundsVersion_ = ~0ull;
  mutable Vec3 boundsCenter_{0.f}, boundsSize_{0.f};
};

class Rigidbody : public Component {
 public:
  float mass = 1.f;
  bool isKinematic = false;
  float linearDamping = 0.f;
  float angularDamping = 0.05f;
  Vec3 centerOfMass{0.f};  // local offset
  bool canSleep = true;    // cars turn this off: slow parking moves must never freeze
  // Air drag: a force of airDrag × speed² against the motion, N per (m/s)².
  float airDrag = 0.f;

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  Vec3 velocity() const;  // world, m/s
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // world, rad/s
  void SetAngularVelocity(Vec3 w);
  void OnDestroyed() override;

  // Backend state.
  struct State;
  std::shared_ptr<State> state;

 private:
  bool useGravity_ = true;
  Vec3 velocity_{0.f};
  Vec3 angularVelocity_{0.f};
  friend class PhysicsBackend;
};

// Friction as a function of slip: rises to an extremum, then falls to an asymptote.
// Forward slip is (rim speed − ground speed) / ground speed, sideways slip is
// sideways speed / forward speed (both with a floor of 1 m/s under the divisor).
// Below the extremum the tyre grips (it holds whatever force is needed up to
// extremumValue × load); beyond it the tyre slides with the curve's value × load.
struct FrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.f;
};

// A raycast wheel on a child object of a rigid body's object. Torques in N·m,
// angles in degrees, rotation rate in revolutions per minute (negative rolling back).
class WheelCollider : public Component {
 public:
  Vec3 center{0.f};  // local to the wheel's object
  float radius = 0.34f;
  float mass = 20.f;
  float suspensionDistance = 0.2f;
  float spring = 35000.f;
  float damper = 4500.f;
  float targetPosition = 0.5f;  // rest point as a fraction of the suspension travel
  FrictionCurve forwardFriction;
  FrictionCurve sidewaysFriction{0.2f, 1.f, 0.5f, 0.75f, 1.f};
  // Gearing between the motor and this wheel: the wheel gets motorTorque × driveRatio.
  float driveRatio = 1.f;
  // Rolling resistance coefficient: a torque of rollingResistance × load × radius
  // against the spin, holding like a light brake at rest.
  float rollingResistance = 0.015f;
  // The motor's top rate at this wheel, revolutions per minute (0: none). Its torque
  // fades to nothing over the last twentieth before the limit, so a wheel off the
  // ground or spinning on ice cannot wind up for ever.
  float motorRpmLimit = 0.f;
  // Anti-lock brakes: while the tyre would slide under braking, the brake lets the
  // wheel turn at the slip of the tyre's peak grip instead of locking it, so the car
  // stops about as short and still steers. A crawl still ends held.
  bool antiLock = false;

  float steerAngle = 0.f;
  float motorTorque = 0.f;
  float brakeTorque = 0.f;

  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // Stops the wheel's spin at the next step (a car put back on the road by code).
  void StopSpin() {
    rpm_ = 0.f;
    spinStopped_ = true;
  }
  // World pose of the wheel: position including suspension travel, rotation
  // including spin and steer.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  void OnDestroyed() override;

  // Backend state (the solver writes these).
  float rpm_ = 0.f;
  bool grounded_ = false;
  float compression_ = 0.f;   // current suspension length from the top of travel
  float spinAngle_ = 0.f;     // degrees
  bool spinStopped_ = false;  // StopSpin was called since the last step

 private:
  // The pose as last worked out and what it was worked out from: frames between two
  // steps ask again with nothing changed.
  struct PoseFrom {
    unsigned long long version = ~0ull;
    Vec3 center{0.f};
    float compression = 0.f, steer = 0.f, spin = 0.f;
  };
  mutable PoseFrom poseFrom_;
  mutable Vec3 posePosition_{0.f};
  mutable Quat poseRotation_{1.f, 0.f, 0.f, 0.f};
};

struct ContactPair {
  SceneObject* a = nullptr;
  SceneObject* b = nullptr;
  Vec3 point{0.f};  // world: where they touch most deeply
};

// Which colliders a query counts. Solid colliders count unless the filter passes
// over them; triggers never count.
struct QueryFilter {
  // This object and everything under it are passed over (the querying car itself).
  const SceneObject* ignore = nullptr;
  // Objects carrying one of these tags, or lying under one that does, are passed over.
  std::vector<std::string> ignoreTags{};
  // When set, only the objects it accepts count.
  std::function<bool(const SceneObject&)> accept{};
};

struct RayHit {
  SceneObject* object = nullptr;  // the object of the collider hit
  Vec3 point{0.f};                // world
  Vec3 normal{0.f};               // the surface's outward normal
  float distance = 0.f;           // from the ray's origin
};

// The engine's physics world.
class PhysicsBackend {
 public:
  virtual ~PhysicsBackend() = default;
  // One fixed step: poses moved by code go in, the world steps, poses come out, and
  // `began` receives every pair of objects whose solid colliders began touching.
  virtual void Step(float dt, std::vector<ContactPair>& began) = 0;
  // A physics component is going away (destroyed or its object destroyed).
  virtual void Forget(Component& c) = 0;

  // Queries see the world as the last step left it: a pose moved by code since counts
  // from the next step on.
  //
  // The nearest collider the filter counts along the ray from `origin` towards
  // `direction`, within `maxDistance`; false when there is none. A ray that starts
  // inside a box does not hit that box.
  virtual bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                       const QueryFilter& filter = {}) = 0;
  // Many rays at once, each answered as Raycast answers it: `hits[i]` for `rays[i]`, its
  // object null where the ray meets nothing. For rays that lie close together (a car's
  // sensors): the world is searched once for what lies near them all.
  struct Ray {
    Vec3 origin{0.f}, direction{0.f, 0.f, 1.f};
    float maxDistance = 0.f;
  };
  virtual void Raycasts(std::span<const Ray> rays, std::span<RayHit> hits, const QueryFilter& filter = {}) = 0;
  // The objects whose colliders the filter counts and that overlap the box of
  // `halfExtents` around `center`, turned by `rotation`; each once, in creation order.
  virtual std::vector<SceneObject*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                               const QueryFilter& filter = {}) = 0;
  Vec3 gravity{0.f, -9.81f, 0.f};
  // Rays and overlaps asked of the world so far (what benchmarks compare against).
  unsigned long long rayQueries() const { return rayQueries_; }
  unsigned long long overlapQueries() const { return overlapQueries_; }

  static std::unique_ptr<PhysicsBackend> Create(Engine& engine);

 protected:
  static Vec3& VelocityOf(Rigidbody& rb) { return rb.velocity_; }
  static Vec3& AngularVelocityOf(Rigidbody& rb) { return rb.angularVelocity_; }
  unsigned long long rayQueries_ = 0, overlapQueries_ = 0;
};

}  // namespace cp
