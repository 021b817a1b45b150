// Parts of the physics components that do not depend on the solver.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/physics.h"

namespace cp {

Bounds BoxCollider::WorldBounds() const {
  const unsigned long long version = transform().version();
  if (version == boundsVersion_ && center == boundsCenter_ && size == boundsSize_) return bounds_;
  glm::mat4 m = transform().localToWorld();
  Vec3 h = size * 0.5f;
  Bounds b{Vec3(1e30f), Vec3(-1e30f)};
  for (int i = 0; i < 8; ++i) {
    Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    Vec3 w = Vec3(m * glm::vec4(corner, 1.f));
    b.min = glm::min(b.min, w);
    b.max = glm::max(b.max, w);
  }
  bounds_ = b;
  boundsVersion_ = version;
  boundsCenter_ = center;
  boundsSize_ = size;
  return b;
}

void Collider::OnDestroyed() { engine().physics().Forget(*this); }
void Rigidbody::OnDestroyed() { engine().physics().Forget(*this); }
void WheelCollider::OnDestroyed() { engine().physics().Forget(*this); }

void Rigidbody::SetUseGravity(bool on) { useGravity_ = on; }
Vec3 Rigidbody::velocity() const { return velocity_; }
void Rigidbody::SetVelocity(Vec3 v) { velocity_ = v; }
Vec3 Rigidbody::angularVelocity() const { return angularVelocity_; }
void Rigidbody::SetAngularVelocity(Vec3 w) { angularVelocity_ = w; }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
  // Compared bit for bit: a pose worked out again from the same inputs is the same pose.
  const PoseFrom from{transform().version(), center, compression_, steerAngle, spinAngle_};
  if (std::memcmp(&from.version, &poseFrom_.version, sizeof from.version) == 0 &&
      std::memcmp(&from.center, &poseFrom_.center, sizeof from.center) == 0 &&
      std::memcmp(&from.compression, &poseFrom_.compression, sizeof(float)) == 0 &&
      std::memcmp(&from.steer, &poseFrom_.steer, sizeof(float)) == 0 &&
      std::memcmp(&from.spin, &poseFrom_.spin, sizeof(float)) == 0) {
    position = posePosition_;
    rotation = poseRotation_;
    return;
  }
  // The wheel hangs `compression_` below the top of its travel, spun and steered.
  Vec3 top = transform().TransformPoint(center);
  Vec3 down = -transform().up();
  position = top + down * compression_;
  rotation = transform().rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(spinAngle_, kRight);
  poseFrom_ = from;
  posePosition_ = position;
  poseRotation_ = rotation;
}

}  // namespace cp
