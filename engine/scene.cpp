/*
 * Keeps the tree of scene objects and their components and drives it one frame at a time. Frame
 * starts new components, runs the fixed physics steps the elapsed time covers, then the frame
 * hooks and due routines, and last swaps scenes and frees what was destroyed. Destroying only
 * marks an object and takes its components off the work lists; CollectGarbage frees the memory
 * later, so pointers held during a pass stay usable. The work lists stay in creation order, with
 * Relist adding and removing components as their state changes.
 */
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

// The result is cached and built on the parent's cached result, so parents are refreshed before
// children. An unchanged result ends the walk: switching off a child under an inactive parent
// relists nothing.
void SceneObject::RefreshActive() {
  bool now = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& c : components_) engine_.Relist(*c);
  for (SceneObject* c : children_) c->RefreshActive();
}

void SceneObject::SetActive(bool on) {
  if (destroyed_ || active_ == on) return;
  active_ = on;
  ++engine_.structureVersion_;
  RefreshActive();
  // Components that were never awake because they sat under an inactive object wake now.
  if (on && activeInHierarchy()) engine_.RunAwakes();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
  if (parent == parent_ || parent == this) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read while the old parent is still linked; afterwards the same local values would give a
  // different world pose.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  ++engine_.structureVersion_;
  RefreshActive();
  if (keepWorldPose) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
  // Without keepWorldPose nothing above raises the transform's version, and world poses cached
  // under the old parent would still be returned.
  transform_.Touched();
}

// For "a/b" it looks for a child "a" and asks it for "b"; if that fails, the next child named "a"
// is tried. Inactive children are found too.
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
  c->index_ = static_cast<unsigned>(components_.size());
  if (dynamic_cast<Rigidbody*>(c.get()) || dynamic_cast<Collider*>(c.get()) ||
      dynamic_cast<WheelCollider*>(c.get())) {
    hasPhysics_ = true;
    engine_.physicsObjectsStale_ = true;
  }
  // Taken before the move, which leaves c empty. ComponentAdded may run OnAwake at once, so the
  // object must already own the component by then.
  Component& ref = *c;
  components_.push_back(std::move(c));
  found_.clear();
  engine_.ComponentAdded(ref);
}

// ---------------- Component ----------------

Component::~Component() = default;

// Governs starting and ticking but not waking, as RunAwakes does not look at enabled_. Without an
// object only the flag is stored.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_) return;
  ++engine().structureVersion_;
  engine().Relist(*this);
}

// Orders by object first, then by place on it: component 2 of object 3 comes before component 0 of
// object 4.
bool Component::Before(const Component& o) const {
  if (object_->serial() != o.object_->serial()) return object_->serial() < o.object_->serial();
  return index_ < o.index_;
}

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
    // The first call has no earlier reading to measure from, so it gives a sixtieth of a second. A
    // 0.4 s stall is cut to 0.1.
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
  // The controls come from the game's assets; an engine without an asset folder (a bare
  // test) has none bound.
  if (!options_.assetDir.empty()) {
    TextRead r = files_->ReadAsset(kBindingsAsset);
    try {
      // Thrown as the same type as a parse failure, so one handler logs both and the engine is
      // still built, just without bindings.
      if (!r.error.empty()) throw InputBindingsError(r.error);
      input_->SetBindings(InputBindings::Parse(r.text, files_->AssetPath(kBindingsAsset)));
    } catch (const InputBindingsError& e) {
      log_->Error(std::string("controls: ") + e.what() + "; no key or pad button works");
    }
  }
  ui_ = std::make_unique<UiSystem>(*this);
  routines_ = std::make_unique<RoutineScheduler>(*this);
  routines_->SetSettleAsync(options_.simulatedClock);
  physics_ = PhysicsBackend::Create(*this);
}

// Marking runs the OnDestroyed hooks while the objects and the scheduler still exist, since
// MarkDestroyed calls routines_. Only then are routines, objects and physics released, in that
// order.
Engine::~Engine() {
  // Components go before the facilities they use.
  for (auto& o : objects_) MarkDestroyed(*o);
  routines_.reset();
  objects_.clear();
  physics_.reset();
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) != 0; }

// True means the name is registered, not that the scene is loaded. A second request in the same
// frame replaces the first.
bool Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    log_->Error("scene \"" + name + "\" is not registered; nothing was loaded");
    return false;
  }
  pendingScene_ = name;
  return true;
}

// Frees the outgoing scene's objects within the call, so it must not be made from a hook or
// routine of one of them.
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
  // DoSceneLoad checks this flag on roots only, so keeping a child keeps its whole tree.
  root->keepAcrossLoads_ = true;
}

void Engine::DoSceneLoad(const std::string& name) {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->parent_ == nullptr && !o->keepAcrossLoads_) MarkDestroyed(*o);
  CollectGarbage();
  sceneName_ = name;
  // A new scene shows the keys' focus only once something there works it.
  ui_->SetFocusEnabled(false);
  ui_->Focus(nullptr);
  // While this is set RunAwakes returns at once, so OnAwake hooks first run when the builder has
  // put the whole scene together.
  building_ = true;
  scenes_[name](*this);
  building_ = false;
  RunAwakes();
}

SceneObject& Engine::CreateObject(const std::string& name, SceneObject* parent) {
  // Serials only grow and new objects go at the end, which keeps objects_ itself in serial order.
  objects_.push_back(std::make_unique<SceneObject>(*this, name, nextSerial_++));
  SceneObject& o = *objects_.back();
  if (parent) o.SetParent(parent, false);
  return o;
}

void Engine::InsertInOrder(std::vector<Component*>& list, Component* c) {
  // Nearly always the newest: it goes at the end.
  auto at = list.end();
  // With serials 1, 4 and 7 listed and 5 arriving, the last is not before 5, so the search runs
  // and 5 goes in ahead of 7.
  if (!list.empty() && !list.back()->Before(*c))
    at = std::upper_bound(list.begin(), list.end(), c, [](Component* a, Component* b) { return a->Before(*b); });
  list.insert(at, c);
}

// The lists are filled before waking, so an OnAwake that looks up cameras or a kept type already
// finds this component.
void Engine::ComponentAdded(Component& c) {
  ++structureVersion_;
  if (dynamic_cast<Camera*>(&c)) InsertInOrder(cameras_, &c);
  // Bodies and cameras move in physics steps: their drawn poses ease between steps.
  if ((dynamic_cast<Camera*>(&c) || dynamic_cast<Rigidbody*>(&c)) && !c.object_->history_.followed) {
    c.object_->history_.followed = true;
    followed_.push_back(c.object_);
  }
  for (auto& [type, kept] : kept_)
    if (kept.matches(&c)) InsertInOrder(kept.items, &c);
  pendingAwake_.push_back(&c);
  if (!building_) RunAwakes();
}

// Hands out the live list, disabled and inactive components included; a destroyed one stays in it
// until CollectGarbage. Walking objects_ in serial order leaves it sorted, as InsertInOrder needs.
const std::vector<Component*>& Engine::Kept(std::type_index type, bool (*matches)(Component*)) const {
  auto it = kept_.find(type);
  if (it != kept_.end()) return it->second.items;
  // First asked for: one walk, kept up to date from then on.
  KeptList& k = kept_[type];
  k.matches = matches;
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (!c->destroyed_ && matches(c.get())) k.items.push_back(c.get());
  return k.items;
}

// Does nothing if c is not listed, which is normal: StartComponents and RunHooks also drop entries
// on their own.
void Engine::RemoveInOrder(std::vector<Component*>& list, Component* c) {
  auto at = std::lower_bound(list.begin(), list.end(), c, [](Component* a, Component* b) { return a->Before(*b); });
  if (at != list.end() && *at == c) list.erase(at);
}

// listed_ holds the last outcome, so a repeated call cannot insert a component twice. A component
// that has not woken is neither started nor ticked.
void Engine::Relist(Component& c) {
  bool runnable = !c.destroyed_ && c.enabled_ && c.awoken_ && c.object_->activeInHierarchy_;
  if (runnable == c.listed_) return;
  c.listed_ = runnable;
  if (runnable) {
    if (!c.started_) InsertInOrder(unstarted_, &c);
    if (!(c.idle_ & Component::kNoFrameWork)) InsertInOrder(frameWork_, &c);
    if (!(c.idle_ & Component::kNoPhysicsWork)) InsertInOrder(physicsWork_, &c);
  } else {
    RemoveInOrder(unstarted_, &c);
    RemoveInOrder(frameWork_, &c);
    RemoveInOrder(physicsWork_, &c);
  }
}

// Hooks may change a list while a pass walks it, so the pass walks this copy. The buffer is
// shared: a second Snapshot would overwrite it, so passes must not nest.
const std::vector<Component*>& Engine::Snapshot(const std::vector<Component*>& list) {
  snapshot_.assign(list.begin(), list.end());
  return snapshot_;
}

void Engine::RunAwakes() {
  if (building_) return;
  // Awake hooks may add components; those join the list and wake in the same pass.
  for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
    Component* c = pendingAwake_[i];
    if (c->destroyed_ || c->awoken_) continue;
    if (!c->object_->activeInHierarchy()) continue;
    // Set before the hook: if OnAwake adds a component, a nested pass runs over the same list and
    // must skip this one.
    c->awoken_ = true;
    Relist(*c);
    c->OnAwake();
  }
  std::erase_if(pendingAwake_, [](Component* c) { return c->awoken_ || c->destroyed_; });
}

void Engine::MarkDestroyed(SceneObject& obj) {
  if (obj.destroyed_) return;
  obj.destroyed_ = true;
  obj.activeInHierarchy_ = false;
  garbage_ = true;
  ++structureVersion_;
  if (obj.hasPhysics_) physicsObjectsStale_ = true;
  for (auto& c : obj.components_) {
    if (c->destroyed_) continue;
    // Set first because Relist reads it to delist the component. Hooks of child objects run after
    // those of their parent.
    c->destroyed_ = true;
    Relist(*c);
    routines_->StopAllOf(*c);
    c->OnDestroyed();
  }
  for (SceneObject* ch : obj.children_) MarkDestroyed(*ch);
}

void Engine::Destroy(SceneObject& obj) { MarkDestroyed(obj); }

void Engine::CollectGarbage() {
  if (!garbage_) return;
  garbage_ = false;
  auto dead = [](Component* c) { return c->destroyed_; };
  // These lists hold bare pointers and the tests read through them, so they are purged before
  // objects_ frees anything. The work lists need no purge, since Relist already took dead
  // components off.
  std::erase_if(pendingAwake_, dead);
  std::erase_if(cameras_, dead);
  for (auto& [type, kept] : kept_) std::erase_if(kept.items, dead);
  // Detach dead objects from live parents first, then free them.
  for (auto& o : objects_)
    if (o->destroyed_ && o->parent_ && !o->parent_->destroyed_) {
      auto& sib = o->parent_->children_;
      sib.erase(std::remove(sib.begin(), sib.end(), o.get()), sib.end());
    }
  std::erase_if(followed_, [](SceneObject* o) { return o->destroyed_; });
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

// State is tested on each call because cameras_ also holds disabled cameras. The earliest created
// match wins; without one the result is null.
Camera* Engine::MainCamera() const {
  for (Component* c : cameras_) {
    auto* cam = static_cast<Camera*>(c);
    if (!cam->destroyed_ && cam->enabled() && cam->isMain && cam->object_->activeInHierarchy_) return cam;
  }
  return nullptr;
}

// A component added by an OnStart is not in the snapshot and starts next frame; until then
// RunHooks passes it over because started_ is false.
void Engine::StartComponents() {
  if (unstarted_.empty()) return;
  bool any = false;
  for (Component* c : Snapshot(unstarted_)) {
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = any = true;
    c->OnStart();
  }
  if (any) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Engine::PhysicsStep(std::vector<ContactPair>& began) {
  // A pose set by code since the last step starts the easing afresh.
  for (SceneObject* o : followed_) {
    auto& h = o->history_;
    if (h.version != o->transform_.version()) {
      // If the last step left x at 0 and code then set it to 10, a step to 10.2 is eased from 10,
      // not from 0.
      h.p1 = o->transform_.localPosition();
      h.q1 = o->transform_.localRotation();
    }
  }
  inPhysics_ = true;
  input_->AdvanceKeys(kPhysicsStep);
  RunHooks(physicsWork_, Component::kNoPhysicsWork, &Component::OnPhysicsTick);
  began.clear();
  physics_->Step(kPhysicsStep, began);
  ++physicsSteps_;
  ReportContacts(began);
  inPhysics_ = false;
  // The poses the easing runs between: the last step's and this one's.
  for (SceneObject* o : followed_) {
    auto& h = o->history_;
    h.p0 = h.p1;
    h.q0 = h.q1;
    h.p1 = o->transform_.localPosition();
    h.q1 = o->transform_.localRotation();
    h.version = o->transform_.version();
  }
}

// Both sides of a pair are told. A component must be awake but need not have started, so OnContact
// can come before OnStart.
void Engine::ReportContacts(const std::vector<ContactPair>& began) {
  for (const ContactPair& p : began) {
    SceneObject* pair[2][2] = {{p.a, p.b}, {p.b, p.a}};
    for (auto& side : pair) {
      SceneObject* self = side[0];
      SceneObject* other = side[1];
      if (!self || !other || self->destroyed_ || other->destroyed_) continue;
      // A hook may add a component to this same object and reallocate components_, so the walk
      // uses a copy.
      std::vector<Component*> comps;
      for (auto& c : self->components_) comps.push_back(c.get());
      for (Component* c : comps)
        if (!other->destroyed_ && c->isActiveAndEnabled() && c->awoken_) {
          c->OnContactAt(*other, p.point);
          if (!other->destroyed_ && c->isActiveAndEnabled()) c->OnContact(*other);
        }
    }
  }
}

void Engine::RunHooks(std::vector<Component*>& list, unsigned char noWork, void (Component::*hook)()) {
  bool idle = false;
  for (Component* c : Snapshot(list))
    if (c->started_ && c->isActiveAndEnabled()) {
      (c->*hook)();
      // Read after the hook, so a mark set during it counts at once. Removal waits until the walk
      // is over.
      idle = idle || (c->idle_ & noWork);
    }
  if (idle) std::erase_if(list, [noWork](Component* c) { return c->idle_ & noWork; });
}

void Engine::Frame(double seconds) {
  const auto frameStart = std::chrono::steady_clock::now();
  frameDelta_ = static_cast<float>(seconds);
  time_ += seconds;
  ++frameCount_;

  // The front end fed this frame's events before the call; the game services and the
  // rewarded video deliver their callbacks now, before any component runs.
  if (services_) services_->Pump();
  if (ads_) ads_->rewarded().Pump(time_);

  StartComponents();

  // Fixed physics steps for the time that has built up.
  const auto physicsStart = std::chrono::steady_clock::now();
  accumulator_ += seconds;
  int steps = 0;
  std::vector<ContactPair> began;
  // With a step of 0.02 s, a 0.05 s frame would run two steps and carry over 0.01 s, a fraction of
  // 0.5. The tolerance keeps rounding from delaying a due step; it can leave the remainder just
  // below zero, hence the clamp.
  while (accumulator_ + 1e-9 >= kPhysicsStep && steps < 50) {
    accumulator_ -= kPhysicsStep;
    ++steps;
    PhysicsStep(began);
  }
  if (steps == 50) accumulator_ = 0;  // drop what a stalled frame could not catch up
  stepFraction_ = static_cast<float>(std::clamp(accumulator_ / kPhysicsStep, 0.0, 1.0));
  if (steps > 0) costs_.physics += std::chrono::duration<double>(std::chrono::steady_clock::now() - physicsStart).count();

  // Once a frame, after the physics: the frame-tick hooks.
  RunHooks(frameWork_, Component::kNoFrameWork, &Component::OnFrame);

  // Routines whose wait is over resume, in the order they began waiting.
  routines_->ResumeDue(time_);

  // A scene asked for during the frame replaces the current one only now, when nothing
  // of the old one is running.
  if (!pendingScene_.empty()) {
    // Emptied before the load, so a LoadScene made by the builder or an OnAwake waits for the end
    // of the next frame.
    std::string name = std::exchange(pendingScene_, {});
    DoSceneLoad(name);
  }
  CollectGarbage();
  input_->EndFrame();
  costs_.frames += std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
}

}  // namespace cp
