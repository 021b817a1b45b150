#include "platform/scene.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/routine_scheduler.h"
#include "platform/ads.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace cp {

// ---------------- SceneObject ----------------

SceneObject::SceneObject(Engine& engine, std::string name, unsigned long long serial)
    : engine_(engine), name_(std::move(name)), serial_(serial), transform_(*this) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed_) return false;
  return true;
}

void SceneObject::SetActive(bool on) {
  if (destroyed_ || active_ == on) return;
  active_ = on;
  // Components that were never awake because they sat under an inactive object wake now.
  if (on && activeInHierarchy()) engine_.RunAwakes();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorldPose) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
  transform_.Touched();
}

SceneObject* SceneObject::FindChild(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (SceneObject* c : children_) {
    if (c->destroyed_ || c->name_ != head) continue;
    if (slash == std::string::npos) return c;
    if (SceneObject* deeper = c->FindChild(path.substr(slash + 1))) return deeper;
  }
  return nullptr;
}

void SceneObject::Adopt(std::unique_ptr<Component> c) {
  c->object_ = this;
  if (dynamic_cast<Rigidbody*>(c.get()) || dynamic_cast<Collider*>(c.get()) ||
      dynamic_cast<WheelCollider*>(c.get())) {
    hasPhysics_ = true;
    engine_.physicsObjectsStale_ = true;
  }
  Component& ref = *c;
  components_.push_back(std::move(c));
  engine_.ComponentAdded(ref);
}

// ---------------- Component ----------------

Component::~Component() = default;

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

RoutineId Component::StartRoutine(Routine r) { return engine().routines().Start(*this, std::move(r)); }
void Component::StopRoutine(RoutineId id) { engine().routines().Stop(id); }
void Component::StopAllRoutines() { engine().routines().StopAllOf(*this); }

// ---------------- Clock ----------------

namespace {
class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(double dt) : dt_(dt) {}
  double NextFrame() override { return dt_; }

 private:
  double dt_;
};

class RealClock : public Clock {
 public:
  double NextFrame() override {
    auto now = std::chrono::steady_clock::now();
    double dt = first_ ? 1.0 / 60 : std::chrono::duration<double>(now - last_).count();
    first_ = false;
    last_ = now;
    // A long stall (window dragged, debugger) must not turn into a huge step.
    return std::clamp(dt, 0.0, 0.1);
  }

 private:
  bool first_ = true;
  std::chrono::steady_clock::time_point last_;
};
}  // namespace

std::unique_ptr<Clock> Clock::Simulated(double frameSeconds) { return std::make_unique<SimulatedClock>(frameSeconds); }
std::unique_ptr<Clock> Clock::Real() { return std::make_unique<RealClock>(); }

// ---------------- Engine ----------------

Engine::Engine(Options options) : options_(std::move(options)) {
  std::uint64_t seed = options_.seed;
  if (seed == 0) seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  log_ = std::make_unique<Log>();
  input_ = std::make_unique<Input>();
  app_ = std::make_unique<Application>(*log_, seed);
  files_ = std::make_unique<Files>(options_.assetDir);
  ui_ = std::make_unique<UiSystem>(*this);
  routines_ = std::make_unique<RoutineScheduler>(*this);
  routines_->SetSettleAsync(options_.simulatedClock);
  physics_ = PhysicsBackend::Create(*this);
}

Engine::~Engine() {
  // Components go before the facilities they use.
  for (auto& o : objects_) MarkDestroyed(*o);
  routines_.reset();
  objects_.clear();
  physics_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_->Error("scene \"" + name + "\" is not registered; nothing was loaded");
    return false;
  }
  pendingScene_ = name;
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!HasScene(name)) {
    log_->Error("scene \"" + name + "\" is not registered; nothing was loaded");
    return false;
  }
  DoSceneLoad(name);
  return true;
}

void Engine::KeepAcrossLoads(SceneObject& obj) {
  SceneObject* root = &obj;
  while (root->parent()) root = root->parent();
  root->keepAcrossLoads_ = true;
}

void Engine::DoSceneLoad(const std::string& name) {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->parent_ == nullptr && !o->keepAcrossLoads_) MarkDestroyed(*o);
  CollectGarbage();
  sceneName_ = name;
  building_ = true;
  scenes_[name](*this);
  building_ = false;
  RunAwakes();
}

SceneObject& Engine::CreateObject(const std::string& name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, name, nextSerial_++));
  SceneObject& o = *objects_.back();
  if (parent) o.SetParent(parent, false);
  return o;
}

void Engine::ComponentAdded(Component& c) {
  pendingAwake_.push_back(&c);
  if (!building_) RunAwakes();
}

void Engine::RunAwakes() {
  if (building_) return;
  // Awake hooks may add components; those join the list and wake in the same pass.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c->destroyed_ || c->awoken_) continue;
    if (!c->object_->activeInHierarchy()) continue;
    c->awoken_ = true;
    c->OnAwake();
  }
  std::erase_if(pendingAwake_, [](Component* c) { return c->awoken_ || c->destroyed_; });
}

void Engine::MarkDestroyed(SceneObject& obj) {
  if (obj.destroyed_) return;
  obj.destroyed_ = true;
  garbage_ = true;
  if (obj.hasPhysics_) physicsObjectsStale_ = true;
  for (auto& c : obj.components_) {
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    routines_->StopAllOf(*c);
    c->OnDestroyed();
  }
  for (SceneObject* ch : obj.children_) MarkDestroyed(*ch);
}

void Engine::Destroy(SceneObject& obj) { MarkDestroyed(obj); }

void Engine::CollectGarbage() {
  if (!garbage_) return;
  garbage_ = false;
  std::erase_if(pendingAwake_, [](Component* c) { return c->destroyed_; });
  // Detach dead objects from live parents first, then free them.
  for (auto& o : objects_)
    if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    }
  std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

SceneObject* Engine::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

SceneObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Engine::Objects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_) out.push_back(o.get());
  return out;
}

const std::vector<SceneObject*>& Engine::PhysicsObjects() {
  if (physicsObjectsStale_) {
    physicsObjects_.clear();
    for (auto& o : objects_)
      if (o->hasPhysics_ && !o->destroyed_) physicsObjects_.push_back(o.get());
    physicsObjectsStale_ = false;
  }
  return physicsObjects_;
}

Camera* Engine::MainCamera() const {
  for (auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (auto& c : o->components_)
      if (auto* cam = dynamic_cast<Camera*>(c.get()); cam && !cam->destroyed_ && cam->enabled() && cam->isMain)
        return cam;
  }
  return nullptr;
}

std::vector<Component*> Engine::LiveComponents() const {
  std::vector<Component*> out;
  out.reserve(objects_.size() * 2);
  for (auto& o : objects_) {
    if (o->destroyed_ || !o->activeInHierarchy()) continue;
    for (auto& c : o->components_)
      if (!c->destroyed_ && c->enabled_ && c->awoken_) out.push_back(c.get());
  }
  return out;
}

void Engine::Frame(double seconds) {
  frameDelta_ = static_cast<float>(seconds);
  time_ += seconds;
  ++frameCount_;

  // 1. Events were fed by the front end; platform services deliver their callbacks.
  if (services_) services_->Pump();
  if (ads_) ads_->rewarded().Pump(time_);

  // 2. Start hooks.
  for (Component* c : LiveComponents()) {
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->OnStart();
  }

  // 3. Physics ticks.
  accumulator_ += seconds;
  int steps = 0;
  std::vector<ContactPair> began;
  while (accumulator_ + 1e-9 >= kPhysicsStep && steps < 50) {
    accumulator_ -= kPhysicsStep;
    ++steps;
    inPhysics_ = true;
    input_->AdvanceKeys(kPhysicsStep);
    for (Component* c : LiveComponents())
      if (c->started_ && c->isActiveAndEnabled()) c->OnPhysicsTick();
    began.clear();
    physics_->Step(kPhysicsStep, began);
    ++physicsSteps_;
    for (const ContactPair& p : began) {
      SceneObject* pair[2][2] = {{p.a, p.b}, {p.b, p.a}};
      for (auto& side : pair) {
        SceneObject* self = side[0];
        SceneObject* other = side[1];
        if (!self || !other || self->destroyed_ || other->destroyed_) continue;
        std::vector<Component*> comps;
        for (auto& c : self->components_) comps.push_back(c.get());
        for (Component* c : comps)
          if (!other->destroyed_ && c->isActiveAndEnabled() && c->awoken_) c->OnContact(*other);
      }
    }
    inPhysics_ = false;
  }
  if (steps == 50) accumulator_ = 0;  // drop what a stalled frame could not catch up

  // 4. Frame ticks.
  for (Component* c : LiveComponents())
    if (c->started_ && c->isActiveAndEnabled()) c->OnFrame();

  // 5. Timed routines.
  routines_->ResumeDue(time_);

  // 6. Scene load.
  if (!pendingScene_.empty()) {
    std::string name = std::exchange(pendingScene_, {});
    DoSceneLoad(name);
  }
  CollectGarbage();
  input_->EndFrame();
}

}  // namespace cp
