#pragma once
// Scene objects, their transforms and components, scenes and the frame loop.
//
// A frame (Engine::Frame) runs, in order:
//   1. events (fed by the front end before Frame: pointer events, input axes)
//   2. start hooks of active, enabled components that have not started
//   3. physics ticks: while the accumulator holds a 0.02 s step: physics-tick hooks,
//      one world step, then contact hooks for contacts that began in that step
//   4. frame-tick hooks
//   5. timed routines whose wait is over resume, in the order they began waiting
//   6. a requested scene load: the scene's objects are destroyed (routines with them),
//      objects kept across loads stay, the new scene is built, its awake hooks run
//   (7. render, by the front end, after Frame)
// Objects and components created during a step get their hooks from the next step that
// starts after their creation; destroyed ones get no hook from the moment of Destroy.
//
// The loop keeps its lists (components waiting to start, components with frame and
// physics work, cameras, physics objects, the components of each type asked for) up
// to date as things are created, destroyed, enabled or disabled; no step walks the
// whole scene. A component that does not override OnFrame or OnPhysicsTick leaves that
// pass after its first call.
#include <any>
#include <functional>
#include <map>
#include <unordered_map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace cp {

class Engine;
class SceneObject;
class Component;
struct ContactPair;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}

  SceneObject& sceneObject() const { return owner_; }

  Vec3 position() const;  // world
  void SetPosition(Vec3 world);
  Quat rotation() const;  // world
  void SetRotation(Quat world);
  // Both at once (one change for what hangs below).
  void SetPositionAndRotation(Vec3 world, Quat worldRotation);
  Vec3 eulerAngles() const;  // world, degrees in [0, 360)
  void SetEulerAngles(Vec3 degrees);
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 lossyScale() const;  // world scale, product of the local scales up the hierarchy

  Vec3 forward() const;  // world +Z of this object
  Vec3 right() const;
  Vec3 up() const;

  // Turns the object so its forward points at `target`, with `worldUp` as up.
  void LookAt(Vec3 target, Vec3 worldUp = kUp);
  // A world direction expressed in this object's local frame (rotation only).
  Vec3 InverseTransformDirection(Vec3 worldDir) const;
  Vec3 TransformDirection(Vec3 localDir) const;
  Vec3 TransformPoint(Vec3 localPoint) const;
  Vec3 InverseTransformPoint(Vec3 worldPoint) const;
  // Local-to-world matrix (translation, rotation, scale).
  glm::mat4 localToWorld() const;

  // Where the frame shows the object. Bodies and cameras move in physics steps (50 a
  // second) while frames come at their own rate; what is drawn eases between the last
  // two physics poses by how far the clock has run into the next step, so motion is
  // smooth at any frame rate. The game reads and writes the physics pose (position(),
  // rotation()); only the renderer reads these. A pose set by code since the last step,
  // or a jump no vehicle makes in one step (an origin shift, a reset), is drawn as it is.
  glm::mat4 drawnLocalToWorld() const;
  Vec3 drawnPosition() const;
  Quat drawnRotation() const;

  // Grows on every change of this transform or of a parent's; physics uses it to see
  // poses moved by code.
  unsigned long long version() const { return version_; }

 private:
  friend class SceneObject;
  void Touched();
  // The local pose to draw: eased between the last two steps when the object's poses
  // are followed, else the current one.
  void DrawnLocal(Vec3& position, Quat& rotation) const;
  SceneObject& owner_;
  Vec3 localPosition_{0.f};
  Quat localRotation_{1.f, 0.f, 0.f, 0.f};
  Vec3 localScale_{1.f};
  unsigned long long version_ = 0;
  // The world pose as last worked out, good while `version_` has not moved on (it moves
  // with every change here or above): most objects are asked far more often than moved.
  mutable glm::mat4 worldMatrix_{1.f};
  mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
  mutable Vec3 worldPosition_{0.f};
  mutable unsigned long long matrixVersion_ = ~0ull, rotationVersion_ = ~0ull, positionVersion_ = ~0ull;
};

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name, unsigned long long serial);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Engine& engine() const { return engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  bool activeSelf() const { return active_; }
  // Active, not destroyed, and so is every parent (kept, not walked).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool destroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  // Reparents; keeps the world pose when `keepWorldPose`.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  // Direct child by name, active or not; a path "a/b" walks down. nullptr when absent.
  SceneObject* FindChild(const std::string& nameOrPath) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // First component of type T (or derived from T), nullptr when none. Destroyed
  // components are not found.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // First T on this object or any descendant (inactive ones too).
  template <class T>
  T* GetComponentInChildren() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  unsigned long long serial() const { return serial_; }

 private:
  friend class Engine;
  friend class Transform;
  void Adopt(std::unique_ptr<Component> c);
  void RefreshActive();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool keepAcrossLoads_ = false;
  bool hasPhysics_ = false;
  // Local poses after the last two physics steps (objects with a rigid body or a camera).
  struct PoseHistory {
    bool followed = false;
    Vec3 p0{0.f}, p1{0.f};
    Quat q0{1.f, 0.f, 0.f, 0.f}, q1{1.f, 0.f, 0.f, 0.f};
    unsigned long long version = ~0ull;  // the transform's version after the last step
  } history_;
  unsigned long long serial_;
  Transform transform_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // What GetComponent found (or did not), by type. An object's components only grow and
  // all go with it, so an answer holds until the next one is added; hooks ask for the same
  // few every frame.
  struct Found {
    const void* type;
    void* component;
  };
  mutable std::vector<Found> found_;
};

class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  Engine& engine() const { return object_->engine(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled, not destroyed, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  bool started() const { return started_; }

  // Starts a routine on this component: it runs at once up to its first wait.
  RoutineId StartRoutine(Routine r);
  // Stops one run; stopping a finished or unknown run does nothing.
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Hooks (see the frame order in this header).
  virtual void OnAwake() {}
  virtual void OnStart() {}
  // Left as they are here, these tell the loop that the component has no such work.
  virtual void OnFrame() { idle_ |= kNoFrameWork; }
  virtual void OnPhysicsTick() { idle_ |= kNoPhysicsWork; }
  // A solid collider of this object began touching a solid collider of `other`.
  virtual void OnContact(SceneObject& other) { (void)other; }
  // The same contact with the world point where they touch, told just before OnContact.
  virtual void OnContactAt(SceneObject& other, Vec3 point) {
    (void)other;
    (void)point;
  }
  virtual void OnDestroyed() {}

  // Per-object enable logic that components may override (colliders register with physics).
  virtual void OnEnabledChanged() {}

 private:
  friend class SceneObject;
  friend class Engine;
  static constexpr unsigned char kNoFrameWork = 1, kNoPhysicsWork = 2;
  // Creation order: the object's serial, then the place on the object.
  bool Before(const Component& o) const;
  SceneObject* object_ = nullptr;
  unsigned index_ = 0;
  unsigned char idle_ = 0;
  bool listed_ = false;  // in the loop's lists: awake, enabled, on an active object
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
};

class Input;
class Application;
class Files;
class Log;
class UiSystem;
class PhysicsBackend;
class RoutineScheduler;
class Camera;
class GameServices;
class MobileAds;

// The simulated or real clock that feeds frame lengths to the loop.
class Clock {
 public:
  virtual ~Clock() = default;
  // Length of the next frame in seconds.
  virtual double NextFrame() = 0;
  static std::unique_ptr<Clock> Simulated(double frameSeconds);
  static std::unique_ptr<Clock> Real();
};

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  struct Options {
    std::string assetDir;        // read-only asset directory
    unsigned long long seed = 0;  // random seed; 0 picks one from the clock
    // The game's own settings, read by the game from its settings file; the engine
    // keeps them for the run without knowing their fields.
    std::any gameSettings;
    // Frames come from a simulated clock and take no wall time. Routines waiting for an
    // asynchronous read then hold the routine step until the read has finished, so the
    // frame in which it completes never depends on how fast the machine is.
    bool simulatedClock = false;
  };
  explicit Engine(Options options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- scenes ---
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  // Requests a load at the end of this frame (or at the end of the next frame when no
  // frame runs). Returns false and logs an error for an unknown name.
  bool LoadScene(const std::string& name);
  // Builds a scene at once (start-up and tests, outside a frame).
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return sceneName_; }
  // Objects marked so survive scene loads (a root object; its children go with it).
  void KeepAcrossLoads(SceneObject& obj);

  // --- objects ---
  SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
  void Destroy(SceneObject& obj);
  // First active object with that name / tag, in creation order; nullptr when none.
  SceneObject* Find(const std::string& name) const;
  SceneObject* FindWithTag(const std::string& tag) const;
  std::vector<SceneObject*> FindAllWithTag(const std::string& tag) const;
  // Every live object, in creation order.
  std::vector<SceneObject*> Objects() const;
  // The live objects that carry a rigid body, a collider or a wheel, in creation order
  // (kept up to date as components come and go; the physics world walks only these).
  const std::vector<SceneObject*>& PhysicsObjects();
  // Grows whenever a component is added or destroyed, an object is destroyed, turned
  // on or off or moved to another parent, or a component is enabled or disabled: what
  // caches the scene's make-up (the physics world) checks it instead of walking it.
  unsigned long long structureVersion() const { return structureVersion_; }
  // All live components of type T on active objects, in creation order. The list of
  // each type is kept from the first time it is asked for.
  template <class T>
  std::vector<T*> FindComponents() const;
  // The main camera: the first enabled camera marked main on an active object.
  Camera* MainCamera() const;

  // --- clock and loop ---
  void Frame(double seconds);
  static constexpr float kPhysicsStep = 0.02f;
  double time() const { return time_; }  // game time at the start of this frame
  // Length of the current tick: the physics step inside physics ticks, else the frame's.
  float deltaTime() const { return inPhysics_ ? kPhysicsStep : frameDelta_; }
  float frameDeltaTime() const { return frameDelta_; }
  unsigned long long frameCount() const { return frameCount_; }
  unsigned long long physicsStepCount() const { return physicsSteps_; }
  double physicsTime() const { return physicsSteps_ * double(kPhysicsStep); }
  // How far the clock has run into the next physics step, 0..1 (what drawn poses ease by).
  float stepFraction() const { return stepFraction_; }
  // Wall time the frames have taken so far, in all and in the physics ticks and steps
  // (for --stats and benchmarks; nothing in the game reads it).
  struct Costs {
    double frames = 0;   // seconds inside Frame
    double physics = 0;  // seconds in physics ticks, world steps and contact hooks
  };
  const Costs& costs() const { return costs_; }

  // --- facilities ---
  // The game's settings given in the options, or nullptr when they are not of type T.
  template <class T>
  const T* gameSettings() const {
    return std::any_cast<T>(&options_.gameSettings);
  }
  Input& input() { return *input_; }
  Application& app() { return *app_; }
  Files& files() { return *files_; }
  Log& log() { return *log_; }
  UiSystem& ui() { return *ui_; }
  PhysicsBackend& physics() { return *physics_; }
  RoutineScheduler& routines() { return *routines_; }

  // --- game services and rewarded video ---
  // The platforms this run talks to, chosen by the app (or a test) before the first
  // scene and owned there: they must outlive the engine or be taken away first
  // (UsePlatforms(nullptr, nullptr)). nullptr: the run has none. Their callbacks are
  // delivered at the start of every frame.
  void UsePlatforms(GameServices* services, MobileAds* ads) {
    services_ = services;
    ads_ = ads;
  }
  GameServices* services() const { return services_; }
  MobileAds* ads() const { return ads_; }

  // Called by SceneObject when a component is added.
  void ComponentAdded(Component& c);

 private:
  friend class SceneObject;
  friend class Component;
  struct KeptList {
    bool (*matches)(Component*);
    std::vector<Component*> items;
  };
  void MarkDestroyed(SceneObject& obj);
  void CollectGarbage();
  void DoSceneLoad(const std::string& name);
  void RunAwakes();
  // The parts of a frame, in its order. Active components not started yet start before
  // their first tick.
  void StartComponents();
  // One fixed physics step: the keys' ramps, the physics-tick hooks, the world's step
  // and the contacts that began in it.
  void PhysicsStep(std::vector<ContactPair>& began);
  // Each side of a contact that began hears of the other.
  void ReportContacts(const std::vector<ContactPair>& began);
  // One of the hooks of the components of `list` that have started and are active; a
  // component that turns out to have no such work (`noWork`) leaves the list.
  void RunHooks(std::vector<Component*>& list, unsigned char noWork, void (Component::*hook)());
  static void InsertInOrder(std::vector<Component*>& list, Component* c);
  static void RemoveInOrder(std::vector<Component*>& list, Component* c);
  // Puts a component into the loop's lists or takes it out, as it is now awake,
  // enabled and on an active object or not.
  void Relist(Component& c);
  // The components of a pass as they stand when it begins.
  const std::vector<Component*>& Snapshot(const std::vector<Component*>& list);
  const std::vector<Component*>& Kept(std::type_index type, bool (*matches)(Component*)) const;

  Options options_;
  std::map<std::string, SceneBuilder> scenes_;
  std::string sceneName_;
  std::string pendingScene_;
  bool building_ = false;
  std::vector<Component*> pendingAwake_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> physicsObjects_;
  std::vector<SceneObject*> followed_;  // objects whose drawn poses ease between steps
  float stepFraction_ = 0.f;
  Costs costs_;
  bool physicsObjectsStale_ = true;
  unsigned long long structureVersion_ = 0;
  // Runnable components (awake, enabled, on an active object): not started yet, with
  // frame work, with physics work.
  std::vector<Component*> unstarted_, frameWork_, physicsWork_;
  std::vector<Component*> cameras_, snapshot_;
  mutable std::unordered_map<std::type_index, KeptList> kept_;
  unsigned long long nextSerial_ = 1;
  bool garbage_ = false;

  double time_ = 0;
  float frameDelta_ = 0;
  double accumulator_ = 0;
  bool inPhysics_ = false;
  unsigned long long frameCount_ = 0;
  unsigned long long physicsSteps_ = 0;

  std::unique_ptr<Log> log_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Application> app_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<UiSystem> ui_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<PhysicsBackend> physics_;
  GameServices* services_ = nullptr;
  MobileAds* ads_ = nullptr;
};

// ---- templates ----

template <class T, class... Args>
T& SceneObject::AddComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  Adopt(std::move(c));
  return ref;
}

namespace detail {
// One address per component type: what GetComponent's answers are kept under.
template <class T>
inline constexpr char kComponentType = 0;
}  // namespace detail

template <class T>
T* SceneObject::GetComponent() const {
  auto first = [this]() -> T* {
    for (auto& c : components_)
      if (!c->destroyed())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  };
  if (destroyed_) return first();
  const void* type = &detail::kComponentType<T>;
  for (const Found& f : found_)
    if (f.type == type) return static_cast<T*>(f.component);
  T* t = first();
  found_.push_back({type, const_cast<void*>(static_cast<const void*>(t))});
  return t;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->destroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (auto* ch : children_)
    if (!ch->destroyed())
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindComponents() const {
  const std::vector<Component*>& all =
      Kept(std::type_index(typeid(T)), [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
  std::vector<T*> out;
  out.reserve(all.size());
  for (Component* c : all)
    if (!c->destroyed() && c->sceneObject().activeInHierarchy()) out.push_back(static_cast<T*>(c));
  return out;
}

}  // namespace cp
