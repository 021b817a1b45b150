// Physics and the headless game against bare Bullet doing the same work, measured in the
// same process and interleaved iteration by iteration (so a busy machine slows both
// alike); the counters give each side's time and their ratio.
//
//   BM_LevelPhysicsStep   one physics step of level 1 (the engine's world step with its
//                         syncing and contacts) against a bare Bullet world made from the
//                         same bodies: the level's static boxes, the car as one compound
//                         box body, four wheel rays holding it on springs.
//   BM_StaticObstacleCost the cost of each of 400 extra static boxes in the level, per
//                         step, in the game's world and in Bullet's own.
//   BM_WholeGameHeadless  the game as `cakarpark --headless` runs it (store, services,
//                         level scene, level 1 driven by its shipped drive, then idle) for
//                         300 game seconds (18,000 frames, 15,000 steps), against bare
//                         Bullet stepping the same bodies for the same 15,000 steps (its
//                         static boxes resting, as Bullet rests static bodies; the car a
//                         compound box on four spring rays cast with the world's ray test)
//                         and answering as many ray and overlap queries as the game asked,
//                         one ray at a time (ratio_cpu), and answered as the game answers
//                         its parking sensors, a bumper's 26 rays per search of the world
//                         (ratio_cpu_batched: the equal-work baseline; with start-up taken
//                         out, ratio_cpu_batched_play: the game's CPU time less that of the
//                         same run cut to its first second, against the baseline's share of
//                         the other 299 seconds), and against the same steps with no
//                         queries (ratio_cpu_steps). The game does more than the baseline
//                         in those steps: its own tyre solver (12 sweeps of impulses over
//                         four wheels) and 60 frames a second of the level's components.
// The older throughput benchmarks follow.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "sim/InputScript.h"
#include "app/game_run.h"
#include "app/options.h"
#include "bench/game_scenes.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/deneme_pisti.h"
#include "scenes/sahneler.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }
// Processor time of the whole process (the benchmark runs one thing at a time).
double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

btVector3 Bt(cp::Vec3 v) { return btVector3(v.x, v.y, v.z); }

// Pose and half extents of a box collider under its object's world matrix.
void BoxPose(const cp::BoxCollider& bc, btTransform& pose, btVector3& half) {
  glm::mat4 m = bc.transform().localToWorld();
  glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
  float s0 = glm::length(c0), s1 = glm::length(c1), s2 = glm::length(c2);
  glm::quat q = glm::normalize(glm::quat_cast(glm::mat3(c0 / s0, c1 / s1, c2 / s2)));
  pose.setOrigin(Bt(cp::Vec3(m * glm::vec4(bc.center, 1.f))));
  pose.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
  half = btVector3(std::fabs(bc.size.x) * s0, std::fabs(bc.size.y) * s1, std::fabs(bc.size.z) * s2) * 0.5f;
}

// Bare Bullet with the physics of a scene and nothing else.
class BareBullet {
 public:
  explicit BareBullet(cp::Engine& scene) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // Static boxes rest as Bullet rests its static bodies: their bounds are not worked
    // out again every step.
    world_.setForceUpdateAllAabbs(false);
    cp::SceneObject* car = scene.FindWithTag("oyuncu");
    for (cp::SceneObject* o : scene.PhysicsObjects()) {
      if (!o->activeInHierarchy()) continue;
      auto* bc = o->GetComponent<cp::BoxCollider>();
      if (!bc || !bc->enabled() || bc->isTrigger) continue;
      bool onCar = false;
      for (cp::SceneObject* p = o; p; p = p->parent()) onCar = onCar || p == car;
      if (onCar) continue;
      btTransform pose;
      btVector3 half;
      BoxPose(*bc, pose, half);
      AddStatic(pose, half);
    }
    if (car) AddCar(*car);
  }
  ~BareBullet() {
    if (car_) world_.removeRigidBody(car_.get());
    for (auto& s : statics_) world_.removeCollisionObject(s.get());
  }

  void AddStatic(const btTransform& pose, const btVector3& half) {
    shapes_.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes_.back().get());
    o->setWorldTransform(pose);
    o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    o->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    statics_.push_back(std::move(o));
  }

  std::size_t statics() const { return statics_.size(); }
  std::size_t wheels() const { return wheels_.size(); }
  int grounded() const { return grounded_; }

  // Rays and overlaps such as the game's own queries (parking sensors and the like):
  // `rays` rays of 2 m fanned out from the car, `overlaps` box tests around it. The
  // rays go one by one through the world's ray test; with `batched`, a bumper's 26 at
  // a time as the game's sensors ask them: one search of the broadphase for what lies
  // near them all, then each ray tested against those alone.
  void Queries(int rays, int overlaps, bool batched = false) {
    if (!car_) return;
    const btTransform& t = car_->getWorldTransform();
    if (batched) {
      BatchedRays(t, rays);
    } else {
      for (int i = 0; i < rays; ++i) {
        float a = static_cast<float>(i) * 2.39996f;
        btVector3 dir = t.getBasis() * btVector3(std::sin(a), 0.f, std::cos(a));
        btVector3 from = t.getOrigin() + dir * 2.3f, to = from + dir * 2.f;
        Ray ray(from, to, car_.get());
        world_.rayTest(from, to, ray);
      }
    }
    for (int i = 0; i < overlaps; ++i) {
      btBoxShape box(btVector3(1.f, 1.f, 2.5f));
      btCollisionObject probe;
      probe.setCollisionShape(&box);
      probe.setWorldTransform(t);
      Overlap found;
      world_.contactTest(&probe, found);
    }
  }

  // A bumper's rays (13 across and out at the corners, at two heights), front and back
  // in turn, `rays` in all.
  void BatchedRays(const btTransform& t, int rays) {
    constexpr int kBatch = 26;
    for (int done = 0, side = 0; done < rays; done += kBatch, side ^= 1) {
      const int n = std::min(kBatch, rays - done);
      const float yon = side ? -1.f : 1.f;
      btVector3 from[kBatch], to[kBatch];
      btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
      for (int i = 0; i < n; ++i) {
        const int k = i % 13;
        const float x = k < 9 ? 0.9f * (float(k) / 4.f - 1.f) : (k < 11 ? -0.9f : 0.9f);
        const float aci = k < 9 ? 0.f : glm::radians(k == 9 ? -30.f : k == 10 ? -15.f : k == 11 ? 15.f : 30.f);
        const float h = i < 13 ? -0.45f : -0.05f;
        from[i] = t * btVector3(x, h, yon * 2.3f);
        to[i] = from[i] + t.getBasis() * btVector3(std::sin(aci), 0.f, yon * std::cos(aci)) * (2.1f / std::cos(aci));
        lo.setMin(from[i]), lo.setMin(to[i]), hi.setMax(from[i]), hi.setMax(to[i]);
      }
      struct Near : btBroadphaseAabbCallback {
        const btCollisionObject* self = nullptr;
        std::vector<btCollisionObject*> found;
        bool process(const btBroadphaseProxy* p) override {
          auto* co = static_cast<btCollisionObject*>(p->m_clientObject);
          if (co != self) found.push_back(co);
          return true;
        }
      } near;
      near.self = car_.get();
      world_.getBroadphase()->aabbTest(lo, hi, near);
      for (int i = 0; i < n; ++i) {
        btCollisionWorld::ClosestRayResultCallback cb(from[i], to[i]);
        const btTransform a(btQuaternion::getIdentity(), from[i]), b(btQuaternion::getIdentity(), to[i]);
        for (btCollisionObject* co : near.found)
          btCollisionWorld::rayTestSingle(a, b, co, co->getCollisionShape(), co->getWorldTransform(), cb);
      }
    }
  }

  void Step(float dt) {
    grounded_ = 0;
    // Four wheel rays: each grounded wheel pushes on a spring with a damper.
    const btTransform& t = car_->getWorldTransform();
    for (const Wheel& w : wheels_) {
      btVector3 from = t * w.top, to = from - t.getBasis().getColumn(1) * w.reach;
      Ray ray(from, to, car_.get());
      world_.rayTest(from, to, ray);
      if (!ray.hasHit()) continue;
      ++grounded_;
      float compression = w.reach * (1.f - ray.m_closestHitFraction);
      btVector3 rel = ray.m_hitPointWorld - car_->getCenterOfMassPosition();
      float speed = car_->getVelocityInLocalPoint(rel).dot(ray.m_hitNormalWorld);
      float f = std::max(0.f, w.spring * compression - w.damper * speed);
      car_->applyForce(ray.m_hitNormalWorld * f, rel);
    }
    world_.stepSimulation(dt, 0, dt);
  }

 private:
  struct Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& a, const btVector3& b, const btCollisionObject* self) : ClosestRayResultCallback(a, b), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject != self_ && ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
  };
  struct Overlap : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
      ++hits;
      return 0;
    }
    int hits = 0;
  };
  struct Wheel {
    btVector3 top;
    float reach, spring, damper;
  };

  void AddCar(cp::SceneObject& car) {
    auto* rb = car.GetComponent<cp::Rigidbody>();
    auto* bc = car.GetComponent<cp::BoxCollider>();
    if (!rb || !bc) return;
    btVector3 com = Bt(rb->centerOfMass);
    auto box = std::make_unique<btBoxShape>(Bt(bc->size * 0.5f));
    compound_ = std::make_unique<btCompoundShape>(false, 1);
    compound_->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(bc->center) - com), box.get());
    shapes_.push_back(std::move(box));
    btVector3 inertia;
    compound_->calculateLocalInertia(rb->mass, inertia);
    cp::Quat q = car.transform().rotation();
    btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), Bt(car.transform().position()));
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass, nullptr, compound_.get(), inertia);
    info.m_startWorldTransform = pose * btTransform(btQuaternion::getIdentity(), com);
    car_ = std::make_unique<btRigidBody>(info);
    car_->setActivationState(DISABLE_DEACTIVATION);
    world_.addRigidBody(car_.get());
    for (cp::WheelCollider* wc : WheelsOf(car)) {
      cp::Vec3 top = car.transform().InverseTransformPoint(wc->transform().TransformPoint(wc->center));
      wheels_.push_back({Bt(top) - com, wc->suspensionDistance + wc->radius, wc->spring, wc->damper});
    }
  }
  static std::vector<cp::WheelCollider*> WheelsOf(cp::SceneObject& car) {
    std::vector<cp::WheelCollider*> out;
    for (cp::SceneObject* c : car.children())
      if (auto* wc = c->GetComponent<cp::WheelCollider>()) out.push_back(wc);
    return out;
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btRigidBody> car_;
  std::vector<Wheel> wheels_;
  int grounded_ = 0;
};

// Adds `n` static boxes around the lot, clear of the car's way.
void AddObstacles(cp::Engine& e, BareBullet& bare, int n) {
  for (int i = 0; i < n; ++i) {
    cp::SceneObject& o = e.CreateObject("engel_" + std::to_string(i));
    float a = static_cast<float>(i) * 0.61803f * 6.2832f, r = 40.f + static_cast<float>(i % 20) * 3.f;
    o.transform().SetPosition(cp::Vec3(std::cos(a) * r, 0.5f, std::sin(a) * r));
    auto& bc = o.AddComponent<cp::BoxCollider>();
    bc.size = cp::Vec3(1.f);
    btTransform pose;
    btVector3 half;
    BoxPose(bc, pose, half);
    bare.AddStatic(pose, half);
  }
}

// Reports both sides' mean times and the ratio, game over bare.
void Report(benchmark::State& state, double game, double bare, const char* unit, double scale) {
  double n = static_cast<double>(state.iterations());
  state.counters[std::string("game_") + unit] = game / n * scale;
  state.counters[std::string("bare_") + unit] = bare / n * scale;
  state.counters["ratio"] = bare > 0 ? game / bare : 0.0;
}

void BM_LevelPhysicsStep(benchmark::State& state) {
  benchscenes::GameScene level(sahneler::kOyunPark, 1, 1);
  if (!level.LevelRunning()) return state.SkipWithError("level 1 did not start");
  cp::Engine& e = level.engine();
  BareBullet bare(e);
  state.counters["statics"] = static_cast<double>(bare.statics());
  state.counters["wheels"] = static_cast<double>(bare.wheels());
  std::vector<cp::ContactPair> began;
  constexpr int kSteps = 200;
  double game = 0, bare_ = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) bare.Step(cp::Engine::kPhysicsStep);
    auto t1 = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      began.clear();
      e.physics().Step(cp::Engine::kPhysicsStep, began);
    }
    auto t2 = Clock::now();
    bare_ += Seconds(t0, t1) / kSteps;
    game += Seconds(t1, t2) / kSteps;
    state.SetIterationTime(Seconds(t1, t2));
  }
  Report(state, game, bare_, "us", 1e6);
  state.counters["grounded"] = bare.grounded();
}
BENCHMARK(BM_LevelPhysicsStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

void BM_StaticObstacleCost(benchmark::State& state) {
  constexpr int kExtra = 400, kSteps = 100;
  benchscenes::GameScene plain(sahneler::kOyunPark, 1, 1), crowded(sahneler::kOyunPark, 1, 1);
  BareBullet barePlain(plain.engine()), bareCrowded(crowded.engine());
  AddObstacles(crowded.engine(), bareCrowded, kExtra);
  std::vector<cp::ContactPair> began;
  auto gameSteps = [&](cp::Engine& e) {
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) {
      began.clear();
      e.physics().Step(cp::Engine::kPhysicsStep, began);
    }
    return Seconds(t0, Clock::now()) / kSteps;
  };
  auto bareSteps = [&](BareBullet& b) {
    auto t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) b.Step(cp::Engine::kPhysicsStep);
    return Seconds(t0, Clock::now()) / kSteps;
  };
  gameSteps(crowded.engine());  // the new boxes enter the world
  double game = 0, bare = 0;
  for (auto _ : state) {
    double g = gameSteps(crowded.engine()) - gameSteps(plain.engine());
    double b = bareSteps(bareCrowded) - bareSteps(barePlain);
    game += g / kExtra;
    bare += b / kExtra;
    state.SetIterationTime(std::max(g, 0.0) * kSteps);
  }
  Report(state, game, bare, "us_per_box", 1e6);
}
BENCHMARK(BM_StaticObstacleCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// A data folder of its own for each run: level 1 is won for the first time every time.
// Returns the wall time; `cpu` gets the processor time. The wall time also holds the
// store's waits for the disk: every write is flushed before it returns.
double RunHeadlessGame(double seconds, double& cpu) {
  char tmpl[] = "/tmp/cp-bench-game-XXXXXX";
  std::string dir = ::mkdtemp(tmpl);
  cp::AppOptions o;
  o.dataDir = dir;
  o.assetDir = CP_SOURCE_ASSETS;
  o.headless = true;
  o.scene = sahneler::kOyunPark;
  o.mission = 1;
  o.seconds = seconds;
  o.seed = 1;
  o.inputScript = CP_SOURCE_DIR "/tests/fixtures/surus/g1b1.txt";
  std::ostringstream out, err;
  std::streambuf* saved = std::cerr.rdbuf(err.rdbuf());  // the log's echo
  auto t0 = Clock::now();
  double c0 = CpuSeconds();
  int rc = cp::RunGame(o, out, err);
  cpu = CpuSeconds() - c0;
  double t = Seconds(t0, Clock::now());
  std::cerr.rdbuf(saved);
  std::filesystem::remove_all(dir);
  if (rc != 0) std::cerr << "headless run failed (" << rc << "): " << err.str() << "\n";
  return t;
}

// The physics queries (rays, overlaps) the game makes while it plays level 1 with its
// drive and idles for `seconds`: the same run as the headless game's, on the same clock.
void CountQueries(double seconds, unsigned long long& rays, unsigned long long& overlaps) {
  benchscenes::GameScene level(sahneler::kOyunPark, 1, 0);
  cp::Engine& e = level.engine();
  cp::InputScriptPlayer player(cp::LoadInputScript(CP_SOURCE_DIR "/tests/fixtures/surus/g1b1.txt"));
  const unsigned long long r0 = e.physics().rayQueries(), o0 = e.physics().overlapQueries();
  const double dt = 1.0 / 60, end = e.time() + seconds;
  while (e.time() + 1e-9 < end) {
    player.BeforeFrame(e, dt);
    e.Frame(dt);
  }
  rays = e.physics().rayQueries() - r0;
  overlaps = e.physics().overlapQueries() - o0;
}

void BM_WholeGameHeadless(benchmark::State& state) {
  constexpr double kStartSeconds = 1.0;
  const double seconds = static_cast<double>(state.range(0));
  const int steps = static_cast<int>(std::lround(seconds / cp::Engine::kPhysicsStep));
  unsigned long long rays = 0, overlaps = 0;
  CountQueries(seconds, rays, overlaps);
  state.counters["query_rays"] = static_cast<double>(rays);
  state.counters["query_overlaps"] = static_cast<double>(overlaps);
  double game = 0, bare = 0, gameCpu = 0, bareCpu = 0, batchedCpu = 0, playCpu = 0, stepsCpu = 0;
  for (auto _ : state) {
    double gc = 0, startCpu = 0;
    double g = RunHeadlessGame(seconds, gc);
    // The same run cut to its first second: what start-up costs (store, services, the
    // scene) with hardly any play.
    RunHeadlessGame(kStartSeconds, startCpu);
    double b, bc;
    {
      benchscenes::GameScene level(sahneler::kOyunPark, 1, 1);
      BareBullet world(level.engine());
      auto t0 = Clock::now();
      double c0 = CpuSeconds();
      // The game's queries spread evenly over the steps.
      unsigned long long raysDone = 0, overlapsDone = 0;
      for (int i = 0; i < steps; ++i) {
        unsigned long long r = rays * static_cast<unsigned long long>(i + 1) / static_cast<unsigned long long>(steps);
        unsigned long long o = overlaps * static_cast<unsigned long long>(i + 1) / static_cast<unsigned long long>(steps);
        world.Queries(static_cast<int>(r - raysDone), static_cast<int>(o - overlapsDone));
        raysDone = r, overlapsDone = o;
        world.Step(cp::Engine::kPhysicsStep);
      }
      bc = CpuSeconds() - c0;
      b = Seconds(t0, Clock::now());
    }
    // The same again with the rays answered as the game answers its sensors'.
    double bbc;
    {
      benchscenes::GameScene level(sahneler::kOyunPark, 1, 1);
      BareBullet world(level.engine());
      double c0 = CpuSeconds();
      unsigned long long raysDone = 0, overlapsDone = 0;
      for (int i = 0; i < steps; ++i) {
        unsigned long long r = rays * static_cast<unsigned long long>(i + 1) / static_cast<unsigned long long>(steps);
        unsigned long long o = overlaps * static_cast<unsigned long long>(i + 1) / static_cast<unsigned long long>(steps);
        world.Queries(static_cast<int>(r - raysDone), static_cast<int>(o - overlapsDone), true);
        raysDone = r, overlapsDone = o;
        world.Step(cp::Engine::kPhysicsStep);
      }
      bbc = CpuSeconds() - c0;
    }
    // The same bodies stepped with no queries at all: the floor under both. The game
    // answers its sensors' rays together (one search of the world for a bumper's 26),
    // bare Bullet one by one, so the query-free figure keeps the comparison honest.
    double sc;
    {
      benchscenes::GameScene level(sahneler::kOyunPark, 1, 1);
      BareBullet world(level.engine());
      double c0 = CpuSeconds();
      for (int i = 0; i < steps; ++i) world.Step(cp::Engine::kPhysicsStep);
      sc = CpuSeconds() - c0;
    }
    game += g;
    bare += b;
    gameCpu += gc;
    bareCpu += bc;
    batchedCpu += bbc;
    playCpu += gc - startCpu;
    stepsCpu += sc;
    state.SetIterationTime(g);
  }
  Report(state, game, bare, "s", 1.0);
  const double n = static_cast<double>(state.iterations());
  state.counters["game_cpu_s"] = gameCpu / n;
  state.counters["bare_cpu_s"] = bareCpu / n;
  state.counters["bare_steps_cpu_s"] = stepsCpu / n;
  state.counters["ratio_cpu_steps"] = stepsCpu > 0 ? gameCpu / stepsCpu : 0.0;
  state.counters["ratio_cpu"] = bareCpu > 0 ? gameCpu / bareCpu : 0.0;
  state.counters["bare_batched_cpu_s"] = batchedCpu / n;
  state.counters["ratio_cpu_batched"] = batchedCpu > 0 ? gameCpu / batchedCpu : 0.0;
  // Start-up excluded: the game's play against bare Bullet's share of the same seconds.
  const double barePlay = batchedCpu * (seconds - kStartSeconds) / seconds;
  state.counters["game_play_cpu_s"] = playCpu / n;
  state.counters["ratio_cpu_batched_play"] = barePlay > 0 ? playCpu / barePlay : 0.0;
  state.counters["game_x_realtime"] = game > 0 ? seconds * static_cast<double>(state.iterations()) / game : 0.0;
}
BENCHMARK(BM_WholeGameHeadless)->Arg(300)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

std::unique_ptr<cp::Engine> Yeni() {
  cp::Engine::Options o;
  o.seed = 1;
  auto e = std::make_unique<cp::Engine>(o);
  e->log().SetEcho(false);
  return e;
}

void BM_EmptyWorldStep(benchmark::State& state) {
  auto e = Yeni();
  for (auto _ : state) e->Frame(cp::Engine::kPhysicsStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyWorldStep);

void BM_CarOnLotWith50Boxes(benchmark::State& state) {
  auto e = Yeni();
  e->RegisterScene("lot", [](cp::Engine& en) {
    sahneler::DenemePistiKur(en);
    for (int i = 0; i < 50; ++i) {
      cp::SceneObject& o = en.CreateObject("kutu" + std::to_string(i));
      o.transform().SetPosition(cp::Vec3(float(i % 10) * 6.f - 27.f, 0.5f, float(i / 10) * 8.f + 10.f));
      o.AddComponent<cp::BoxCollider>().size = cp::Vec3(1.f);
    }
  });
  e->LoadSceneNow("lot");
  e->input().SetDeviceAxis("Gaz", 0.3f);
  int i = 0;
  for (auto _ : state) {
    e->input().SetDeviceAxis("Direksiyon", std::sin(++i * 0.01f));
    e->Frame(cp::Engine::kPhysicsStep);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CarOnLotWith50Boxes);

void BM_FreeDriveHeadless(benchmark::State& state) {
  auto e = Yeni();
  sahneler::HepsiniKaydet(*e);
  e->LoadSceneNow(sahneler::kSerbestSurus);
  e->input().SetDeviceAxis("Gaz", 1.f);
  int i = 0;
  for (auto _ : state) {
    e->input().SetDeviceAxis("Direksiyon", 0.15f * std::sin(++i * 0.005f));
    e->Frame(1.0 / 60);
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(state.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FreeDriveHeadless);

}  // namespace

BENCHMARK_MAIN();
