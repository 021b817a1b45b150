// The physics world on Bullet: rigid bodies with compound box shapes, static
// colliders, and our own raycast wheels (engine/wheel_solver.h says why not
// btRaycastVehicle). Bullet casts the wheels' rays and applies the forces the solver
// hands back, before the world steps, so they integrate together with gravity and
// contacts.
//
// Each step: components are synchronised into the world (new, removed, moved by
// code), wheel forces are solved and applied, the world steps once by the fixed
// step, poses and velocities are written back, and touching pairs are compared with
// the previous step's to report the pairs that began touching.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/wheel_solver.h"
#include "platform/application.h"
#include "platform/physics.h"

namespace cp {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kContactSlop = 0.001f;  // a point this close counts as touching
constexpr unsigned long long kSeparationSteps = 3;  // 0.06 s apart ends a touch
// How far around the wheels' rays their one search reaches: more than rounding could
// ever move a ray, so no leaf one of them would meet is missed.
constexpr float kWheelSearchMargin = 0.25f;

btVector3 Bt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 Cp(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
btQuaternion Bt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat Cp(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// A box of `size` around `center`, under the matrix `m` (translation, rotation,
// scale): its pose and half extents.
void BoxUnder(const glm::mat4& m, Vec3 center, Vec3 size, btTransform& pose, btVector3& half) {
  glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  float s0 = glm::length(c0), s1 = glm::length(c1), s2 = glm::length(c2);
  glm::mat3 r(s0 > 0 ? c0 / s0 : glm::vec3(1, 0, 0), s1 > 0 ? c1 / s1 : glm::vec3(0, 1, 0),
              s2 > 0 ? c2 / s2 : glm::vec3(0, 0, 1));
  Quat q = glm::normalize(glm::quat_cast(r));
  Vec3 p = Vec3(m * glm::vec4(center, 1.f));
  pose.setOrigin(Bt(p));
  pose.setRotation(Bt(q));
  half = btVector3(std::fabs(size.x) * s0 * 0.5f, std::fabs(size.y) * s1 * 0.5f, std::fabs(size.z) * s2 * 0.5f);
}

std::unique_ptr<btBoxShape> MakeBox(const btVector3& half) {
  btVector3 h(std::max(half.x(), 0.005f), std::max(half.y(), 0.005f), std::max(half.z(), 0.005f));
  auto box = std::make_unique<btBoxShape>(h);
  float smallest = std::min({h.x(), h.y(), h.z()});
  box->setMargin(std::min(0.04f, smallest * 0.5f));
  return box;
}

glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m(1.f);
  m = glm::translate(m, t.localPosition()) * glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.f), t.localScale());
  return m;
}

// Local-to-ancestor matrix of `obj` (ancestor's own transform excluded).
glm::mat4 RelativeMatrix(const SceneObject& obj, const SceneObject& ancestor) {
  glm::mat4 m(1.f);
  for (const SceneObject* o = &obj; o && o != &ancestor; o = o->parent()) m = LocalMatrix(o->transform()) * m;
  return m;
}

bool Usable(const Component& c) { return c.enabled() && !c.destroyed() && c.sceneObject().activeInHierarchy(); }

Rigidbody* BodyOf(const SceneObject& obj) {
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>(); rb && Usable(*rb)) return rb;
  return nullptr;
}

struct ChildSig {
  const Collider* collider;
  glm::mat4 rel;
  Vec3 center, size;
  float friction, restitution;
  bool operator==(const ChildSig&) const = default;
};

// What a body's colliders looked like when its shape was last checked: a collider's
// pose relative to the body changes exactly when its version grows more than the
// body's (a move of the body moves them all alike).
struct ColliderStamp {
  unsigned long long relativeVersion;
  Vec3 center, size;
  float friction, restitution;
  bool operator==(const ColliderStamp&) const = default;
};

struct BodyEntry {
  Rigidbody* rb = nullptr;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> shape;
  std::vector<std::unique_ptr<btBoxShape>> boxes;
  std::vector<ChildSig> sig;
  std::vector<BoxCollider*> colliders;  // attached, in order (from the last look at the scene)
  std::vector<ColliderStamp> stamps;
  unsigned long long version = ~0ull;
  Vec3 velOut{0.f}, angOut{0.f};
  float mass = -1.f;
  bool kinematic = false;
  bool gravity = true;
  bool inWorld = false;
  Vec3 com{0.f};
  unsigned seen = 0;
};

struct StaticEntry {
  BoxCollider* collider = nullptr;
  std::unique_ptr<btCollisionObject> obj;
  std::unique_ptr<btBoxShape> shape;
  unsigned long long version = ~0ull;
  Vec3 center{0.f}, size{0.f};
  btVector3 half{0, 0, 0};
  unsigned seen = 0;
};

struct WheelEntry {
  WheelCollider* wc = nullptr;
  Rigidbody* rb = nullptr;  // the body it hangs on (from the last look at the scene)
  float omega = 0.f;  // rad/s, positive rolling forward
  unsigned seen = 0;
  bool simulated = false;  // on a body this step (a wheel without one is left alone)
};

// Ray against the boxes of the world (static boxes and the boxes of compound bodies),
// passing over what `skip` rejects (a collision object and the index of its child box,
// -1 for a plain box). Our own slab test: Bullet's convex ray cast loses precision on
// very large boxes such as a ground slab.
struct BoxRay : btBroadphaseRayCallback {
  using Skip = std::function<bool(const btCollisionObject*, int child)>;
  BoxRay(const btVector3& from, const btVector3& to, Skip skip) : from_(from), to_(to), skip_(std::move(skip)) {
    btVector3 dir = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return true;
    const btCollisionShape* shape = co->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      if (!skip_(co, -1)) Test(co, -1, co->getWorldTransform(), static_cast<const btBoxShape*>(shape));
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i)
        if (cs->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE && !skip_(co, i))
          Test(co, i, co->getWorldTransform() * cs->getChildTransform(i),
               static_cast<const btBoxShape*>(cs->getChildShape(i)));
    }
    return true;
  }

  void Test(const btCollisionObject* co, int child, const btTransform& pose, const btBoxShape* box) {
    Test(co, child, pose, pose.inverse(), box);
  }
  // With the pose's inverse worked out already (a box many rays are tested against).
  void Test(const btCollisionObject* co, int child, const btTransform& pose, const btTransform& inv,
            const btBoxShape* box) {
    btVector3 p = inv * from_;
    btVector3 d = inv.getBasis() * (to_ - from_);
    btVector3 h = box->getHalfExtentsWithMargin();
    float tmin = 0.f, tmax = 1.f;
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (p[i] < -h[i] || p[i] > h[i]) return;
        continue;
      }
      float t1 = (-h[i] - p[i]) / d[i], t2 = (h[i] - p[i]) / d[i];
      float s = -1.f;
      if (t1 > t2) std::swap(t1, t2), s = 1.f;
      if (t1 > tmin) tmin = t1, axis = i, sign = s;
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return;
    }
    if (axis < 0 || tmin >= fraction) return;  // starting inside a box is no hit
    fraction = tmin;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    normal = pose.getBasis() * n;
    object = co;
    childIndex = child;
  }

  bool hasHit() const { return object != nullptr; }
  btVector3 point() const { return from_.lerp(to_, fraction); }

  btVector3 from_, to_;
  Skip skip_;
  float fraction = 1.f;
  btVector3 normal{0, 1, 0};
  const btCollisionObject* object = nullptr;
  int childIndex = -1;
};

// Every object a test box touches, with the child box touched.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int, const btCollisionObjectWrapper* b,
                           int, int) override {
    if (cp.getDistance() <= 0) {
      // A compound's child comes wrapped with its index.
      const btCollisionObjectWrapper* other = b->getCollisionObject() != self ? b : a;
      bool compound = other->getCollisionObject()->getCollisionShape()->getShapeType() == COMPOUND_SHAPE_PROXYTYPE;
      hits.push_back({other->getCollisionObject(), compound ? other->m_index : -1});
    }
    return 0;
  }
  const btCollisionObject* self = nullptr;
  std::vector<std::pair<const btCollisionObject*, int>> hits;
};

// The collision objects whose bounding boxes overlap a box and that `keep` accepts.
struct Candidates : btBroadphaseAabbCallback {
  using Keep = std::function<bool(btCollisionObject*)>;
  explicit Candidates(Keep keep) : keep_(std::move(keep)) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* co = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (keep_(co)) objects.push_back(co);
    return true;
  }
  std::vector<btCollisionObject*> objects;
  Keep keep_;
};

class BulletPhysics : public PhysicsBackend {
 public:
  explicit BulletPhysics(Engine& engine) : engine_(engine) {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    auto dbvt = std::make_unique<btDbvtBroadphase>();
    trees_ = dbvt.get();
    broadphase_ = std::move(dbvt);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(Bt(gravity));
    // Each step works out the bounds of what is awake; the static boxes rest (as Bullet
    // rests static bodies) and have their bounds worked out when code moves them.
    world_->setForceUpdateAllAabbs(false);
  }

  ~BulletPhysics() override {
    for (auto* e : bodyOrder_)
      if (e->inWorld) world_->removeRigidBody(e->body.get());
    for (auto* e : staticOrder_) world_->removeCollisionObject(e->obj.get());
    bodyOrder_.clear();
    staticOrder_.clear();
    bodies_.clear();
    statics_.clear();
    world_.reset();
  }

  void Step(float dt, std::vector<ContactPair>& began) override {
    world_->setGravity(Bt(gravity));
    SyncIn();
    SolveWheels(dt);
    world_->stepSimulation(dt, 0, dt);
    SyncOut(dt);
    Contacts(began);
  }

  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, const QueryFilter& filter) override {
    ++rayQueries_;
    float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    btVector3 from = Bt(origin), to = Bt(origin + direction * (maxDistance / len));
    BoxRay r(from, to, [&](const btCollisionObject* co, int child) { return !Counts(co, child, filter); });
    broadphase_->rayTest(from, to, r);
    if (!r.hasHit()) return false;
    hit.object = ObjectOf(r.object, r.childIndex);
    hit.point = Cp(r.point());
    hit.normal = Cp(r.normal.normalized());
    hit.distance = r.fraction * maxDistance;
    return true;
  }

  void Raycasts(std::span<const Ray> rays, std::span<RayHit> hits, const QueryFilter& filter) override {
    rayQueries_ += rays.size();
    const std::size_t n = std::min(rays.size(), hits.size());
    struct Segment {
      btVector3 from, to;
      bool valid;
    };
    std::vector<Segment> segs(n);
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
      hits[i] = RayHit{};
      const Ray& r = rays[i];
      float len = glm::length(r.direction);
      segs[i].valid = len > 0 && r.maxDistance > 0;
      if (!segs[i].valid) continue;
      segs[i].from = Bt(r.origin);
      segs[i].to = Bt(r.origin + r.direction * (r.maxDistance / len));
      lo.setMin(segs[i].from), lo.setMin(segs[i].to), hi.setMax(segs[i].from), hi.setMax(segs[i].to);
      any = true;
    }
    if (!any) return;
    // The boxes the filter counts whose bounds meet the rays' bounds: every box one of
    // the rays could meet is among them, so each ray is tested against them alone.
    struct Target {
      const btCollisionObject* co;
      int child;
      btTransform pose, inverse;
      const btBoxShape* box;
    };
    std::vector<Target> targets;
    Candidates near([&](btCollisionObject* co) {
      if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
      const btCollisionShape* shape = co->getCollisionShape();
      if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (Counts(co, -1, filter))
          targets.push_back({co, -1, co->getWorldTransform(), co->getWorldTransform().inverse(),
                             static_cast<const btBoxShape*>(shape)});
      } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && !BodyPassedOver(co, filter)) {
        auto* cs = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < cs->getNumChildShapes(); ++i)
          if (cs->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE && Counts(co, i, filter)) {
            const btTransform pose = co->getWorldTransform() * cs->getChildTransform(i);
            targets.push_back({co, i, pose, pose.inverse(), static_cast<const btBoxShape*>(cs->getChildShape(i))});
          }
      }
      return false;
    });
    broadphase_->aabbTest(lo, hi, near);
    if (targets.empty()) return;
    for (std::size_t i = 0; i < n; ++i) {
      if (!segs[i].valid) continue;
      BoxRay r(segs[i].from, segs[i].to, {});
      for (const Target& t : targets) r.Test(t.co, t.child, t.pose, t.inverse, t.box);
      if (!r.hasHit()) continue;
      hits[i].object = ObjectOf(r.object, r.childIndex);
      hits[i].point = Cp(r.point());
      hits[i].normal = Cp(r.normal.normalized());
      hits[i].distance = r.fraction * rays[i].maxDistance;
    }
  }

  std::vector<SceneObject*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                       const QueryFilter& filter) override {
    ++overlapQueries_;
    btBoxShape box(btVector3(std::max(halfExtents.x, 1e-4f), std::max(halfExtents.y, 1e-4f),
                             std::max(halfExtents.z, 1e-4f)));
    box.setMargin(0.f);
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(btTransform(Bt(glm::normalize(rotation)), Bt(center)));
    OverlapCollector found;
    found.self = &probe;
    // Only the objects the filter may count are tested shape against shape: most
    // queries (a car's sensors, a bay's check) have nothing but the asking car and the
    // ground near them, and are answered by the bounding boxes alone.
    btVector3 lo, hi;
    box.getAabb(probe.getWorldTransform(), lo, hi);
    Candidates near([&](btCollisionObject* co) {
      if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
      if (!found.needsCollision(co->getBroadphaseHandle())) return false;
      const btCollisionShape* shape = co->getCollisionShape();
      if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return Counts(co, -1, filter);
      if (BodyPassedOver(co, filter)) return false;
      auto* cs = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < cs->getNumChildShapes(); ++i)
        if (Counts(co, i, filter)) return true;
      return false;
    });
    broadphase_->aabbTest(lo, hi, near);
    for (btCollisionObject* co : near.objects) world_->contactPairTest(&probe, co, found);
    std::vector<SceneObject*> out;
    for (auto [co, child] : found.hits) {
      if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) continue;
      if (!Counts(co, child, filter)) continue;
      SceneObject* o = ObjectOf(co, child);
      if (o && std::find(out.begin(), out.end(), o) == out.end()) out.push_back(o);
    }
    std::sort(out.begin(), out.end(), [](SceneObject* x, SceneObject* y) { return x->serial() < y->serial(); });
    return out;
  }

  void Forget(Component& c) override {
    if (auto it = bodies_.find(&c); it != bodies_.end()) {
      RemoveBody(*it->second);
      bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), it->second.get()), bodyOrder_.end());
      bodies_.erase(it);
    }
    if (auto it = statics_.find(&c); it != statics_.end()) {
      world_->removeCollisionObject(it->second->obj.get());
      staticOrder_.erase(std::remove(staticOrder_.begin(), staticOrder_.end(), it->second.get()), staticOrder_.end());
      statics_.erase(it);
    }
    if (auto it = wheels_.find(&c); it != wheels_.end()) {
      wheelOrder_.erase(std::remove(wheelOrder_.begin(), wheelOrder_.end(), it->second.get()), wheelOrder_.end());
      wheels_.erase(it);
    }
  }

 private:
  // ---------- queries ----------

  // The scene object behind a collision object (and one of its child boxes).
  SceneObject* ObjectOf(const btCollisionObject* co, int child) const {
    auto* o = static_cast<SceneObject*>(co->getUserPointer());
    if (!o || child < 0) return o;
    auto* rb = o->GetComponent<Rigidbody>();
    auto it = rb ? bodies_.find(rb) : bodies_.end();
    if (it == bodies_.end() || child >= int(it->second->sig.size())) return o;
    return &it->second->sig[child].collider->sceneObject();
  }

  bool Counts(const btCollisionObject* co, int child, const QueryFilter& f) const {
    SceneObject* o = ObjectOf(co, child);
    return o && !PassedOver(o, f) && (!f.accept || f.accept(*o));
  }
  // The object is the ignored one, lies under it, or it or an object above it carries an
  // ignored tag.
  static bool PassedOver(const SceneObject* o, const QueryFilter& f) {
    for (const SceneObject* a = o; a; a = a->parent()) {
      if (a == f.ignore) return true;
      for (const std::string& tag : f.ignoreTags)
        if (a->CompareTag(tag)) return true;
    }
    return false;
  }
  // A body's boxes lie on its object or under it: when the body's object is passed
  // over, so is every one of them.
  static bool BodyPassedOver(const btCollisionObject* co, const QueryFilter& f) {
    auto* o = static_cast<const SceneObject*>(co->getUserPointer());
    return o && PassedOver(o, f);
  }

  // ---------- components into the world ----------

  // Which components take part, and how colliders attach to bodies, changes only with
  // the scene's make-up: it is worked out again when the engine's structure version
  // moved (or a collider turned into a trigger or back). Every step then only looks
  // for what code changed on the known entries.
  void SyncIn() {
    bool relook = engine_.structureVersion() != seenStructure_;
    for (std::size_t i = 0; i < boxes_.size() && !relook; ++i) relook = boxes_[i]->isTrigger != triggers_[i];
    if (relook) {
      seenStructure_ = engine_.structureVersion();
      LookAtScene();
      return;
    }
    // In the order of the last look, so Bullet sees its calls in the same order.
    for (StaticEntry* e : staticSeq_) SyncStatic(*e);
    for (BodyEntry* e : bodySeq_) SyncBody(*e->rb, e->colliders, false);
    for (WheelEntry* e : wheelOrder_) {
      if (e->wc->spinStopped_) e->omega = 0.f;
      e->wc->spinStopped_ = false;
    }
  }

  void LookAtScene() {
    ++generation_;
    std::vector<Rigidbody*> rbs;
    std::vector<BoxCollider*>& boxes = boxes_;
    std::vector<WheelCollider*> wheels;
    boxes.clear();
    for (SceneObject* o : engine_.PhysicsObjects()) {
      if (o->destroyed() || !o->activeInHierarchy()) continue;
      for (auto& c : o->components()) {
        if (c->destroyed() || !c->enabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
          rbs.push_back(rb);
        else if (auto* bc = dynamic_cast<BoxCollider*>(c.get()))
          boxes.push_back(bc);
        else if (auto* wc = dynamic_cast<WheelCollider*>(c.get()))
          wheels.push_back(wc);
        else if (dynamic_cast<Collider*>(c.get()) && warned_.insert(c.get()).second)
          engine_.log().Warning("physics: collider kind on \"" + o->name() + "\" is not simulated (boxes only)");
      }
    }

    triggers_.clear();
    for (BoxCollider* bc : boxes) triggers_.push_back(bc->isTrigger);
    std::vector<StaticEntry*>& statics = staticSeq_;
    std::vector<BodyEntry*>& bodies = bodySeq_;
    statics.clear();
    bodies.clear();

    // Colliders of each body, in order.
    std::unordered_map<Rigidbody*, std::vector<BoxCollider*>> attached;
    for (BoxCollider* bc : boxes) {
      if (bc->isTrigger) continue;  // triggers are never solid, never hit by rays
      if (Rigidbody* rb = BodyOf(bc->sceneObject()))
        attached[rb].push_back(bc);
      else
        statics.push_back(&SyncStatic(StaticFor(*bc)));
    }
    for (Rigidbody* rb : rbs) bodies.push_back(&SyncBody(*rb, attached[rb], true));
    for (WheelCollider* wc : wheels) {
      auto& e = wheels_[wc];
      if (!e) {
        e = std::make_unique<WheelEntry>();
        e->wc = wc;
        e->omega = wc->rpm_ * 2.f * kPi / 60.f;
        wheelOrder_.push_back(e.get());
      }
      e->rb = BodyOf(wc->sceneObject());
      if (wc->spinStopped_) e->omega = 0.f;
      wc->spinStopped_ = false;
      e->seen = generation_;
    }

    // Whatever was not seen went inactive or disabled: it leaves the world.
    for (std::size_t i = 0; i < bodyOrder_.size();) {
      BodyEntry* e = bodyOrder_[i];
      if (e->seen != generation_) {
        Rigidbody* key = e->rb;
        RemoveBody(*e);
        bodyOrder_.erase(bodyOrder_.begin() + i);
        bodies_.erase(key);
      } else {
        ++i;
      }
    }
    for (std::size_t i = 0; i < staticOrder_.size();) {
      StaticEntry* e = staticOrder_[i];
      if (e->seen != generation_) {
        world_->removeCollisionObject(e->obj.get());
        BoxCollider* key = e->collider;
        staticOrder_.erase(staticOrder_.begin() + i);
        statics_.erase(key);
      } else {
        ++i;
      }
    }
    for (std::size_t i = 0; i < wheelOrder_.size();) {
      WheelEntry* e = wheelOrder_[i];
      if (e->seen != generation_) {
        WheelCollider* key = e->wc;
        wheelOrder_.erase(wheelOrder_.begin() + i);
        wheels_.erase(key);
      } else {
        ++i;
      }
    }
  }

  StaticEntry& StaticFor(BoxCollider& bc) {
    auto& e = statics_[&bc];
    if (!e) {
      e = std::make_unique<StaticEntry>();
      e->collider = &bc;
      e->obj = std::make_unique<btCollisionObject>();
      e->obj->setUserPointer(&bc.sceneObject());
      staticOrder_.push_back(e.get());
    }
    e->seen = generation_;
    return *e;
  }

  StaticEntry& SyncStatic(StaticEntry& entry) {
    StaticEntry* e = &entry;
    BoxCollider& bc = *e->collider;
    const Transform& t = bc.transform();
    bool fresh = !e->shape;
    if (fresh || t.version() != e->version || e->center != bc.center || e->size != bc.size) {
      btTransform pose;
      btVector3 half;
      BoxUnder(t.localToWorld(), bc.center, bc.size, pose, half);
      bool reshape = fresh || half != e->half;
      if (reshape) {
        e->half = half;
        if (!fresh) world_->removeCollisionObject(e->obj.get());
        e->shape = MakeBox(half);
        e->obj->setCollisionShape(e->shape.get());
        e->obj->setWorldTransform(pose);
        e->obj->setCollisionFlags(e->obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        e->obj->setActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(e->obj.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      } else {
        e->obj->setWorldTransform(pose);
        world_->updateSingleAabb(e->obj.get());
      }
      e->version = t.version();
      e->center = bc.center;
      e->size = bc.size;
    }
    if (e->obj->getFriction() != bc.friction) e->obj->setFriction(bc.friction);
    if (e->obj->getRestitution() != bc.restitution) e->obj->setRestitution(bc.restitution);
    return *e;
  }

  btTransform BodyPose(const BodyEntry& e) const {
    const Transform& t = e.rb->transform();
    btTransform pose(Bt(t.rotation()), Bt(t.position()));
    return pose * btTransform(btQuaternion::getIdentity(), Bt(e.com));
  }

  // `colliders` are the body's, in order; `relook`: they come from a fresh look at the
  // scene (else they are the entry's own list).
  BodyEntry& SyncBody(Rigidbody& rb, const std::vector<BoxCollider*>& colliders, bool relook) {
    auto& e = bodies_[&rb];
    bool fresh = !e;
    if (fresh) {
      e = std::make_unique<BodyEntry>();
      e->rb = &rb;
      bodyOrder_.push_back(e.get());
    }
    e->seen = generation_;
    SceneObject& obj = rb.sceneObject();
    if (relook) e->colliders = colliders;

    // The shape is compared in full only when a collider may have changed.
    bool stampsChanged = relook || e->stamps.size() != e->colliders.size();
    const unsigned long long bodyVersion = rb.transform().version();
    for (std::size_t i = 0; i < e->colliders.size(); ++i) {
      const BoxCollider* bc = e->colliders[i];
      ColliderStamp st{bc->transform().version() - bodyVersion, bc->center, bc->size, bc->friction, bc->restitution};
      if (i >= e->stamps.size()) {
        e->stamps.push_back(st);
      } else if (!(e->stamps[i] == st)) {
        e->stamps[i] = st;
        stampsChanged = true;
      }
    }
    e->stamps.resize(e->colliders.size());
    bool rebuild = fresh || e->com != rb.centerOfMass || e->mass != rb.mass || e->kinematic != rb.isKinematic;
    std::vector<ChildSig> sig;
    if (rebuild || stampsChanged) {
      sig.reserve(e->colliders.size());
      for (BoxCollider* bc : e->colliders)
        sig.push_back({bc, RelativeMatrix(bc->sceneObject(), obj), bc->center, bc->size, bc->friction, bc->restitution});
      rebuild = rebuild || sig != e->sig;
    }
    if (rebuild) RebuildBody(*e, std::move(sig));

    btRigidBody& body = *e->body;
    // A pose moved by code teleports the body; a velocity set by code goes in.
    if (rebuild || rb.transform().version() != e->version || rb.isKinematic) {
      btTransform pose = BodyPose(*e);
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.updateInertiaTensor();
      world_->updateSingleAabb(&body);
      body.activate(true);
      e->version = rb.transform().version();
    }
    Vec3& v = VelocityOf(rb);
    Vec3& w = AngularVelocityOf(rb);
    if (!rb.isKinematic && (rebuild || v != e->velOut || w != e->angOut)) {
      body.setLinearVelocity(Bt(v));
      body.setAngularVelocity(Bt(w));
      body.setInterpolationLinearVelocity(Bt(v));
      body.setInterpolationAngularVelocity(Bt(w));
      if (v != Vec3(0.f) || w != Vec3(0.f)) body.activate(true);
    }
    btVector3 g = rb.useGravity() ? Bt(gravity) : btVector3(0, 0, 0);
    if (rebuild || rb.useGravity() != e->gravity || body.getGravity() != g) {
      body.setGravity(g);
      if (rb.useGravity() != e->gravity) body.activate(true);
      e->gravity = rb.useGravity();
    }
    body.setDamping(rb.linearDamping, rb.angularDamping);
    if (!rb.canSleep)
      body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
      body.forceActivationState(ACTIVE_TAG);
    return *e;
  }

  void RemoveBody(BodyEntry& e) {
    if (e.inWorld) world_->removeRigidBody(e.body.get());
    e.inWorld = false;
  }

  void RebuildBody(BodyEntry& e, std::vector<ChildSig> sig) {
    Rigidbody& rb = *e.rb;
    RemoveBody(e);
    e.sig = std::move(sig);
    e.com = rb.centerOfMass;
    e.mass = rb.mass;
    e.kinematic = rb.isKinematic;
    e.boxes.clear();
    e.shape = std::make_unique<btCompoundShape>(false, int(e.sig.size()));
    bool solid = !e.sig.empty();
    glm::mat4 bodyScale = glm::scale(glm::mat4(1.f), rb.transform().lossyScale());
    float friction = 0.6f, restitution = 0.f;
    for (std::size_t i = 0; i < e.sig.size(); ++i) {
      btTransform pose;
      btVector3 half;
      BoxUnder(bodyScale * e.sig[i].rel, e.sig[i].center, e.sig[i].size, pose, half);
      pose.setOrigin(pose.getOrigin() - Bt(e.com));
      e.boxes.push_back(MakeBox(half));
      e.shape->addChildShape(pose, e.boxes.back().get());
      if (i == 0) {
        friction = e.sig[i].friction;
        restitution = e.sig[i].restitution;
      }
    }
    float mass = rb.isKinematic ? 0.f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (solid) {
        e.shape->calculateLocalInertia(mass, inertia);
      } else {
        float i = 0.4f * mass * 0.25f * 0.25f;  // a shapeless body spins like a small ball
        inertia = btVector3(i, i, i);
      }
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
    info.m_friction = friction;
    info.m_restitution = restitution;
    info.m_linearDamping = rb.linearDamping;
    info.m_angularDamping = rb.angularDamping;
    info.m_startWorldTransform = BodyPose(e);
    e.body = std::make_unique<btRigidBody>(info);
    e.body->setUserPointer(&rb.sceneObject());
    int flags = e.body->getCollisionFlags();
    if (rb.isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.body->setCollisionFlags(flags);
    e.body->setFlags(e.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (rb.isKinematic) e.body->forceActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(e.body.get());
    e.inWorld = true;
    e.version = ~0ull;
  }

  // ---------- wheels ----------

  void SolveWheels(float dt) {
    // Group the wheels by body, in the bodies' order.
    groups_.clear();
    auto& groups = groups_;
    for (WheelEntry* we : wheelOrder_) {
      Rigidbody* rb = we->rb;
      auto it = rb ? bodies_.find(rb) : bodies_.end();
      we->simulated = it != bodies_.end() && !rb->isKinematic;
      if (!we->simulated) {
        we->wc->grounded_ = false;
        continue;
      }
      auto g = std::find_if(groups.begin(), groups.end(), [&](auto& p) { return p.first == it->second.get(); });
      if (g == groups.end()) {
        groups.push_back({it->second.get(), {}});
        g = groups.end() - 1;
      }
      g->second.push_back({we->wc, &we->omega});
    }
    for (auto& [be, list] : groups) SolveVehicle(*be, list, dt);
  }

  void SolveVehicle(BodyEntry& be, const std::vector<WheelSlot>& list, float dt) {
    btRigidBody& body = *be.body;
    Rigidbody& rb = *be.rb;
    WheelBody wb;
    wb.invMass = body.getInvMass();
    const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) wb.invInertiaWorld[c][r] = invI[r][c];
    wb.centerOfMass = Cp(body.getCenterOfMassPosition());
    wb.velocity = Cp(body.getLinearVelocity());
    wb.angularVelocity = Cp(body.getAngularVelocity());
    wb.gravity = rb.useGravity() ? gravity : Vec3(0.f);
    wb.airDrag = rb.airDrag;
    // The wheels' rays lie close together under the car: the world's trees are searched
    // once for the leaves near them all, and each ray then meets those of them that its
    // own search would, in the same order and by the same test.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const WheelSlot& slot : list) {
      const WheelCollider& wc = *slot.wheel;
      const Transform& t = wc.transform();
      const Vec3 top = t.TransformPoint(wc.center);
      const Vec3 end = top - t.up() * (wc.suspensionDistance + wc.radius);
      lo.setMin(Bt(top)), lo.setMin(Bt(end)), hi.setMax(Bt(top)), hi.setMax(Bt(end));
    }
    const btVector3 margin(kWheelSearchMargin, kWheelSearchMargin, kWheelSearchMargin);
    const btDbvtVolume near = btDbvtVolume::FromMM(lo - margin, hi + margin);
    struct Leaves : btDbvt::ICollide {
      std::vector<const btDbvtNode*>* out = nullptr;
      void Process(const btDbvtNode* leaf) override { out->push_back(leaf); }
    } leaves;
    wheelLeaves_.clear();
    leaves.out = &wheelLeaves_;
    for (btDbvt& tree : trees_->m_sets) tree.collideTV(tree.m_root, near, leaves);
    auto ray = [&](Vec3 from, Vec3 to) {
      BoxRay r(Bt(from), Bt(to), [&body](const btCollisionObject* co, int) { return co == &body; });
      for (const btDbvtNode* leaf : wheelLeaves_) {
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1.f;
        if (btRayAabb2(r.from_, r.m_rayDirectionInverse, r.m_signs, bounds, tmin, 0.f, r.m_lambda_max))
          r.process(static_cast<const btDbvtProxy*>(leaf->data));
      }
      WheelGround g;
      if (!r.hasHit()) return g;
      g.hit = true;
      g.fraction = r.fraction;
      g.point = Cp(r.point());
      g.normal = Cp(r.normal);
      if (auto* gb = btRigidBody::upcast(r.object)) {
        g.velocity = Cp(gb->getVelocityInLocalPoint(r.point() - gb->getCenterOfMassPosition()));
        if (gb->getInvMass() > 0) g.movable = const_cast<btRigidBody*>(gb);
      }
      return g;
    };
    forces_.clear();
    cp::SolveWheels(wb, list, dt, ray, forces_);
    for (const BodyForce& f : forces_.body) body.applyForce(Bt(f.force), Bt(f.rel));
    for (const GroundForce& f : forces_.grounds) {
      auto* other = static_cast<btRigidBody*>(f.ground);
      other->applyForce(Bt(f.force), Bt(f.point) - other->getCenterOfMassPosition());
    }
  }

  // ---------- world back into the components ----------

  void SyncOut(float dt) {
    for (BodyEntry* e : bodyOrder_) {
      if (!e->inWorld || e->rb->isKinematic) continue;
      const btRigidBody& b = *e->body;
      btTransform pose = b.getWorldTransform() * btTransform(btQuaternion::getIdentity(), -Bt(e->com));
      Transform& t = e->rb->transform();
      t.SetPositionAndRotation(Cp(pose.getOrigin()), Cp(pose.getRotation()));
      e->version = t.version();
      e->velOut = Cp(b.getLinearVelocity());
      e->angOut = Cp(b.getAngularVelocity());
      VelocityOf(*e->rb) = e->velOut;
      AngularVelocityOf(*e->rb) = e->angOut;
    }
    for (WheelEntry* we : wheelOrder_) {
      if (!we->simulated) continue;
      AdvanceWheelSpin(*we->wc, we->omega, dt);
    }
  }

  // A pair touches when a point is within kContactSlop or carried an impulse. Bullet
  // sometimes drops a resting pair's manifold for a single step and builds it again;
  // a pair counts as separated only after kSeparationSteps steps without touching.
  void Contacts(std::vector<ContactPair>& began) {
    ++step_;
    auto& fresh = fresh_;
    fresh.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
      bool touching = false;
      btVector3 where(0, 0, 0);
      float deepest = 1e30f;
      for (int p = 0; p < m->getNumContacts(); ++p) {
        const btManifoldPoint& pt = m->getContactPoint(p);
        if (pt.getDistance() > kContactSlop && pt.getAppliedImpulse() <= 0) continue;
        touching = true;
        if (pt.getDistance() < deepest) {
          deepest = pt.getDistance();
          where = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
        }
      }
      if (!touching) continue;
      auto* a = static_cast<SceneObject*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<SceneObject*>(m->getBody1()->getUserPointer());
      if (!a || !b || a == b) continue;
      if (a->serial() > b->serial()) std::swap(a, b);
      auto key = std::make_pair(a->serial(), b->serial());
      auto it = touching_.find(key);
      if (it != touching_.end() && it->second == step_) continue;  // a second manifold of the pair
      if (it == touching_.end() || step_ - it->second > kSeparationSteps)
        fresh.push_back({key, ContactPair{a, b, Cp(where)}});
      touching_[key] = step_;
    }
    std::erase_if(touching_, [&](const auto& kv) { return step_ - kv.second > kSeparationSteps; });
    std::sort(fresh.begin(), fresh.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& f : fresh) began.push_back(f.second);
  }

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  btDbvtBroadphase* trees_ = nullptr;  // the broadphase, as the trees its searches walk
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  unsigned generation_ = 0;
  std::unordered_map<const Component*, std::unique_ptr<BodyEntry>> bodies_;
  std::unordered_map<const Component*, std::unique_ptr<StaticEntry>> statics_;
  std::unordered_map<const Component*, std::unique_ptr<WheelEntry>> wheels_;
  // Creation order: the world sees the same sequence of operations in every run.
  std::vector<BodyEntry*> bodyOrder_;
  std::vector<StaticEntry*> staticOrder_;
  std::vector<WheelEntry*> wheelOrder_;
  std::map<std::pair<unsigned long long, unsigned long long>, unsigned long long> touching_;  // pair -> last step touching
  unsigned long long step_ = 0;
  std::set<const Component*> warned_;
  WheelForces forces_;
  std::vector<const btDbvtNode*> wheelLeaves_;  // near the wheels' rays, from this step's search
  unsigned long long seenStructure_ = ~0ull;
  std::vector<BoxCollider*> boxes_;  // every enabled box collider of the last look, in order
  std::vector<StaticEntry*> staticSeq_;  // the statics and bodies of the last look, in its order
  std::vector<BodyEntry*> bodySeq_;
  std::vector<bool> triggers_;       // and whether it was a trigger then
  std::vector<std::pair<BodyEntry*, std::vector<WheelSlot>>> groups_;
  std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, ContactPair>> fresh_;
};

}  // namespace

std::unique_ptr<PhysicsBackend> PhysicsBackend::Create(Engine& engine) { return std::make_unique<BulletPhysics>(engine); }

}  // namespace cp
