/*
 * Stores each object's pose relative to its parent and works out world values by going up the
 * parents. Setters end in Touched, which raises version_ here and below; a cached world value
 * holds while its own version equals version_. The drawn variants instead blend the poses of the
 * last two physics steps, for display only.
 */
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene.h"

namespace cp {

// Multiplies axis by axis and ignores rotation: scales of 2 and 3 on x give 6. Skew from uneven
// scales on turned parents shows only in localToWorld.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (SceneObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
  return s;
}

Quat Transform::rotation() const {
  if (rotationVersion_ == version_) return worldRotation_;
  Quat q = localRotation_;
  // Each parent's turn goes on the left, so the innermost rotation applies first.
  for (SceneObject* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
  worldRotation_ = q;
  rotationVersion_ = version_;
  return q;
}

Vec3 Transform::position() const {
  SceneObject* p = owner_.parent();
  if (!p) return localPosition_;
  if (positionVersion_ == version_) return worldPosition_;
  const Transform& pt = p->transform();
  // Scale, then turn, then shift: under an unrotated parent at x 10 with scale 2, local x 1 lands
  // at 12.
  worldPosition_ = pt.position() + pt.rotation() * (pt.lossyScale() * localPosition_);
  positionVersion_ = version_;
  return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
  SceneObject* p = owner_.parent();
  if (!p) {
    localPosition_ = world;
  } else {
    const Transform& pt = p->transform();
    Vec3 s = pt.lossyScale();
    Vec3 local = glm::inverse(pt.rotation()) * (world - pt.position());
    // Undoes the parent's scale; an axis scaled to zero cannot be undone and gets 0 instead of a
    // division by zero.
    localPosition_ = Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
  }
  Touched();
}

void Transform::SetPositionAndRotation(Vec3 world, Quat worldRotation) {
  SceneObject* p = owner_.parent();
  if (!p) {
    localPosition_ = world;
    localRotation_ = glm::normalize(worldRotation);
    Touched();
    return;
  }
  // As SetPosition and then SetRotation would leave it (neither reads what the other
  // writes), with one change for what hangs below.
  const Transform& pt = p->transform();
  const Quat pr = pt.rotation();
  const Vec3 s = pt.lossyScale();
  const Vec3 local = glm::inverse(pr) * (world - pt.position());
  localPosition_ = Vec3(s.x != 0 ? local.x / s.x : 0, s.y != 0 ? local.y / s.y : 0, s.z != 0 ? local.z / s.z : 0);
  localRotation_ = glm::normalize(glm::inverse(pr) * worldRotation);
  Touched();
}

void Transform::SetRotation(Quat world) {
  SceneObject* p = owner_.parent();
  // Normalised so that rounding does not build up over repeated turns.
  localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
  Touched();
}

Vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(Vec3 d) { SetRotation(FromEuler(d)); }
void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touched();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  Touched();
}
Vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 d) { SetLocalRotation(FromEuler(d)); }
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touched();
}

Vec3 Transform::forward() const { return rotation() * kForward; }
Vec3 Transform::right() const { return rotation() * kRight; }
Vec3 Transform::up() const { return rotation() * kUp; }

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation is left alone.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, worldUp));
}

// Directions use the rotation alone and keep their length; the point versions below use the full
// matrix, with scale and position.
Vec3 Transform::InverseTransformDirection(Vec3 worldDir) const { return glm::inverse(rotation()) * worldDir; }
Vec3 Transform::TransformDirection(Vec3 localDir) const { return rotation() * localDir; }
Vec3 Transform::TransformPoint(Vec3 p) const { return Vec3(localToWorld() * glm::vec4(p, 1.f)); }
Vec3 Transform::InverseTransformPoint(Vec3 p) const { return Vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.f)); }

glm::mat4 Transform::localToWorld() const {
  if (matrixVersion_ == version_) return worldMatrix_;
  glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.f), localScale_);
  SceneObject* p = owner_.parent();
  worldMatrix_ = p ? p->transform().localToWorld() * local : local;
  matrixVersion_ = version_;
  return worldMatrix_;
}

namespace {
// A step that moves a followed object further than this (or turns it more) is a jump,
// drawn at once: a car at 250 km/h moves 1.4 m a step.
constexpr float kJumpMetres = 5.f;
// The dot product of two unit quaternions is the cosine of half the turn between them, and cos 30
// degrees is 0.866.
constexpr float kJumpCosHalfAngle = 0.866f;  // 60 degrees
}  // namespace

void Transform::DrawnLocal(Vec3& position, Quat& rotation) const {
  const auto& h = owner_.history_;
  position = localPosition_;
  rotation = localRotation_;
  // A version that differs means the pose changed after the last step, so the current one is drawn
  // unblended.
  if (!h.followed || h.version != version_) return;
  // The absolute value is needed because q and -q are the same rotation.
  if (glm::length(h.p1 - h.p0) > kJumpMetres || std::fabs(glm::dot(h.q0, h.q1)) < kJumpCosHalfAngle) return;
  float t = owner_.engine().stepFraction();
  // At t 0.25, a step from x 0 to x 1 is drawn at 0.25.
  position = glm::mix(h.p0, h.p1, t);
  rotation = glm::slerp(h.q0, h.q1, t);
}

// Not cached, because the step fraction changes from frame to frame without raising version_.
glm::mat4 Transform::drawnLocalToWorld() const {
  Vec3 p;
  Quat q;
  DrawnLocal(p, q);
  glm::mat4 local = glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), localScale_);
  SceneObject* parent = owner_.parent();
  return parent ? parent->transform().drawnLocalToWorld() * local : local;
}

Vec3 Transform::drawnPosition() const { return Vec3(drawnLocalToWorld()[3]); }

Quat Transform::drawnRotation() const {
  Vec3 p;
  Quat q;
  DrawnLocal(p, q);
  // Combines the rotations directly, since the drawn matrix also contains scale.
  for (SceneObject* o = owner_.parent(); o; o = o->parent()) {
    Vec3 op;
    Quat oq;
    o->transform().DrawnLocal(op, oq);
    q = oq * q;
  }
  return q;
}

// A change moves everything below the object too: their versions grow with it, so
// reading a version never walks the hierarchy.
void Transform::Touched() {
  // Versions are compared only for equality here, so a child's count may differ from its parent's.
  ++version_;
  for (SceneObject* c : owner_.children()) c->transform().Touched();
}

}  // namespace cp
