// The engine's ordering rules: hooks within a frame, routine resume order, deferred
// scene loads, routines ending with their owner, look-ups among active objects.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/routine_scheduler.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace {

using cp::Routine;
using cp::Wait;

// Collects one line per event, in the order the events happen. Every component of a test writes to
// the same journal, so comparing the list as a whole checks order across objects and not only
// within one.
struct Journal {
  std::vector<std::string> lines;
  void operator()(std::string s) { lines.push_back(std::move(s)); }
};

// Logs each hook as its id, a dot and the hook's name. The tests compare or count these exact
// strings, so a changed suffix here makes a count of zero pass for the wrong reason.
class Recorder : public cp::Component {
 public:
  Recorder(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
  void OnAwake() override { j_(id_ + ".awake"); }
  void OnStart() override { j_(id_ + ".start"); }
  void OnFrame() override { j_(id_ + ".frame"); }
  void OnPhysicsTick() override { j_(id_ + ".physics"); }
  // Held by reference. The tests declare the journal after the engine, so it is destroyed first:
  // nothing that runs while the engine is torn down may write to it.
  Journal& j_;
  std::string id_;
};

TEST(FrameOrder, AwakeAtCreationThenStartPhysicsFrameInOrder) {
  // A frame as long as one physics step, so the step below holds exactly one physics tick and the
  // whole list can be compared.
  cptest::TestEngine t(0.02);
  Journal j;
  t->CreateObject("a").AddComponent<Recorder>(j, "a");
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.awake"}));
  t.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.awake", "a.start", "a.physics", "a.frame"}));
}

TEST(FrameOrder, PhysicsTicksFollowTheAccumulator) {
  // Frames of 0.05 s hold 2.5 steps of 0.02 s: 2, 3, 2, 3 ticks ...
  cptest::TestEngine t(0.05);
  Journal j;
  t->CreateObject("a").AddComponent<Recorder>(j, "a");
  std::vector<int> perFrame;
  for (int f = 0; f < 4; ++f) {
    // Cleared before each frame so that the count below covers that frame alone.
    j.lines.clear();
    t.Step();
    perFrame.push_back(static_cast<int>(std::count(j.lines.begin(), j.lines.end(), "a.physics")));
  }
  // Time that does not fill a step is carried over. Frame 1 has 0.05 s: 2 ticks, 0.01 s left.
  // Frame 2 has 0.06 s: 3 ticks, nothing left, and the pattern repeats. Four frames make 0.2 s,
  // hence 10 steps.
  EXPECT_EQ(perFrame, (std::vector<int>{2, 3, 2, 3}));
  EXPECT_EQ(t->physicsStepCount(), 10u);
}

TEST(FrameOrder, SceneBuildersWakeComponentsAfterTheBuildAndLoadAtFrameEnd) {
  cptest::TestEngine t;
  Journal j;
  // No frame has this number, so a builder that never ran cannot pass the check below.
  int builtAt = -1;
  t->RegisterScene("one", [&](cp::Engine& e) {
    auto& r = e.CreateObject("r").AddComponent<Recorder>(j, "one");
    j("built");  // references are wired before any awake hook runs
    (void)r;
  });
  t->RegisterScene("two", [&](cp::Engine& e) {
    builtAt = static_cast<int>(e.frameCount());
    e.CreateObject("r2").AddComponent<Recorder>(j, "two");
  });
  // Builds before it returns, unlike LoadScene below, which only notes the request.
  ASSERT_TRUE(t->LoadSceneNow("one"));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"built", "one.awake"}));
  j.lines.clear();
  t.Step();
  ASSERT_TRUE(t->LoadScene("two"));
  EXPECT_EQ(t->sceneName(), "one");  // nothing happens before the frame's end
  EXPECT_NE(t->Find("r"), nullptr);
  t.Step();
  EXPECT_EQ(t->sceneName(), "two");
  // The second Step is frame 2, and the builder runs while that frame is still the current one.
  EXPECT_EQ(builtAt, 2);
  EXPECT_EQ(t->Find("r"), nullptr);
  ASSERT_NE(t->Find("r2"), nullptr);
  // The old scene's component ticked in the load frame; the new one first ticks next frame.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "one.frame"), 2);
  // The new scene is built after the frame's hooks have run, so its component exists by now but
  // has not ticked.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "two.frame"), 0);
  t.Step();
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "two.start"), 1);
}

TEST(FrameOrder, UnknownSceneIsLoggedAndNothingLoads) {
  cptest::TestEngine t;
  t->RegisterScene("one", [](cp::Engine& e) { e.CreateObject("keep"); });
  t->LoadSceneNow("one");
  // The refusal comes at the call itself. The step after it shows that no load was left pending
  // that would have cleared the running scene.
  EXPECT_FALSE(t->LoadScene("nowhere"));
  t.Step();
  EXPECT_EQ(t->sceneName(), "one");
  EXPECT_NE(t->Find("keep"), nullptr);
  EXPECT_TRUE(t->log().Contains("scene \"nowhere\" is not registered"));
}

TEST(FrameOrder, KeptObjectsSurviveLoads) {
  cptest::TestEngine t;
  t->RegisterScene("s", [](cp::Engine& e) { e.CreateObject("plain"); });
  t->LoadSceneNow("s");
  auto& music = t->CreateObject("music");
  t->CreateObject("child", &music);
  // Only the parent is marked; the child is kept because it hangs below it.
  t->KeepAcrossLoads(music);
  t->LoadScene("s");
  t.Step();
  EXPECT_NE(t->Find("music"), nullptr);
  EXPECT_NE(t->Find("child"), nullptr);
  // The kept music and child plus the newly built "plain". The old "plain" went with its scene;
  // had it stayed, there would be four.
  EXPECT_EQ(t->FindAllWithTag("Untagged").size(), 3u);
}

class Waiter : public cp::Component {
 public:
  Waiter(Journal& j) : j_(j) {}
  // The id is taken by value because a coroutine copies its parameters into its own frame. A
  // reference to the caller's temporary string would dangle after the first wait.
  Routine Run(std::string id, double seconds) {
    j_(id + ".begin");
    co_await Wait(seconds);
    j_(id + ".end");
  }
  // Two waits, so that a test can end the routine between them and see that the last line never
  // comes.
  Routine Twice(std::string id) {
    j_(id + ".1");
    co_await Wait(0.1);
    j_(id + ".2");
    co_await Wait(0.1);
    j_(id + ".3");
  }
  // Throws only after a wait, so the exception surfaces when the engine resumes the routine, not
  // inside the StartRoutine call.
  Routine Throws() {
    co_await Wait(0.05);
    throw std::runtime_error("boom");
  }
  Journal& j_;
};

TEST(Routines, RunAtOnceToTheFirstWaitAndResumeInWaitOrder) {
  cptest::TestEngine t(0.1);
  Journal j;
  auto& w = t->CreateObject("w").AddComponent<Waiter>(j);
  w.StartRoutine(w.Run("late", 0.2));
  w.StartRoutine(w.Run("early", 0.1));
  w.StartRoutine(w.Run("same", 0.2));
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.begin", "early.begin", "same.begin"}));
  t.Step();  // time 0.1: the 0.1 s wait from time 0 is over
  EXPECT_EQ(j.lines.back(), "early.end");
  t.Step();  // time 0.2: both 0.2 s waits, in the order they began
  EXPECT_EQ(j.lines, (std::vector<std::string>{"late.begin", "early.begin", "same.begin", "early.end",
                                               "late.end", "same.end"}));
  // Finished routines leave the scheduler without anyone stopping them.
  EXPECT_EQ(t->routines().liveCount(), 0u);
}

// 1/60 has no exact binary form, so adding it up sixty times can miss 1.0 slightly. The wait must
// still end on frame 60, neither on 59 nor on 61.
TEST(Routines, WaitsCountGameTimeOnTheSimulatedClock) {
  // Sixty frames of 1/60 s make one second of game time, whatever the float sum says.
  cptest::TestEngine t(1.0 / 60);
  Journal j;
  auto& w = t->CreateObject("w").AddComponent<Waiter>(j);
  w.StartRoutine(w.Run("one", 1.0));
  t.Frames(59);
  EXPECT_EQ(j.lines.size(), 1u);
  t.Step();
  EXPECT_EQ(j.lines.back(), "one.end");
}

TEST(Routines, EndWithTheirOwnerAndCanBeStopped) {
  cptest::TestEngine t(0.1);
  Journal j;
  auto& a = t->CreateObject("a").AddComponent<Waiter>(j);
  auto& b = t->CreateObject("b").AddComponent<Waiter>(j);
  a.StartRoutine(a.Twice("a"));
  auto id = b.StartRoutine(b.Twice("b"));
  b.StartRoutine(b.Run("b2", 0.1));
  // Ends only the routine with this id; "b2", started by the same component, runs on.
  b.StopRoutine(id);
  t.Step();
  t->Destroy(a.sceneObject());
  t.Frames(3);
  // The first step, at 0.1 s, brings "a.2" and "b2.end". Then the owner of "a" is destroyed, so
  // "a.3", due at 0.2 s, is missing, as is everything of "b" after its first line.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a.1", "b.1", "b2.begin", "a.2", "b2.end"}));
  EXPECT_EQ(t->routines().liveCount(), 0u);
}

TEST(Routines, AThrowingRoutineIsLoggedWithItsOwnerAndEnded) {
  cptest::TestEngine t(0.1);
  Journal j;
  auto& w = t->CreateObject("Kutu").AddComponent<Waiter>(j);
  w.StartRoutine(w.Throws());
  // Due after the throwing routine has failed in the first frame, so its end shows that one
  // failure does not stop the other routines.
  w.StartRoutine(w.Run("after", 0.2));
  t.Frames(3);
  EXPECT_TRUE(t->log().Contains("routine of \"Kutu\" failed and was ended: boom"));
  EXPECT_EQ(j.lines.back(), "after.end");
}

class AsyncReader : public cp::Component {
 public:
  Routine Read(std::string path) {
    // The routine is suspended here until the read is finished; the fields below are set only once
    // it resumes.
    auto r = co_await cp::Await(engine().files().ReadTextAsync(path));
    text = r.text;
    error = r.error;
    doneFrame = engine().frameCount();
  }
  std::string text, error;
  // Zero means not finished: the first Step is already frame 1.
  unsigned long long doneFrame = 0;
};

TEST(Routines, AsyncReadsCompleteOnTheMainThread) {
  cptest::TestEngine t;
  auto& r = t->CreateObject("r").AddComponent<AsyncReader>();
  // A plain path, so ".." is allowed here, whereas ReadAssetAsync refuses it in an asset name.
  r.StartRoutine(r.Read(cp::Files::PathJoin(cptest::AssetDir(), "../CMakeLists.txt")));
  auto& missing = t->CreateObject("m").AddComponent<AsyncReader>();
  missing.StartRoutine(missing.Read("/no/such/file.xml"));
  // On the simulated clock the routine step waits for the worker: both reads are
  // seen in the frame that follows their start, on every machine.
  t.Step();
  EXPECT_EQ(r.doneFrame, 1u);
  EXPECT_EQ(missing.doneFrame, 1u);
  EXPECT_NE(r.text.find("cakarpark"), std::string::npos);
  EXPECT_TRUE(r.error.empty());
  EXPECT_NE(missing.error.find("/no/such/file.xml"), std::string::npos);
}

// Changes the scene from inside the frame pass, while the engine is going through its components:
// it adds an object in frame 1 and destroys one in frame 2.
class Spawner : public cp::Component {
 public:
  explicit Spawner(Journal& j) : j_(j) {}
  void OnFrame() override {
    if (engine().frameCount() == 1) engine().CreateObject("spawned").AddComponent<Recorder>(j_, "s");
    if (engine().frameCount() == 2 && victim) engine().Destroy(*victim);
  }
  Journal& j_;
  cp::SceneObject* victim = nullptr;
};

TEST(FrameOrder, ObjectsMadeOrDestroyedDuringATickAreSafe) {
  cptest::TestEngine t(0.02);
  Journal j;
  auto& sp = t->CreateObject("spawner").AddComponent<Spawner>(j);
  // Must be created after the spawner. Hooks run in creation order, so the victim's frame hook is
  // still to come when the spawner destroys it.
  auto& victim = t->CreateObject("victim");
  victim.AddComponent<Recorder>(j, "v");
  sp.victim = &victim;
  t.Step();
  // Made during frame 1's ticks: awake at once, no tick of frame 1.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "s.awake"), 1);
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "s.frame"), 0);
  j.lines.clear();
  t.Step();
  // The victim (created after the spawner) is destroyed by the spawner's tick: no frame hook.
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "v.frame"), 0);
  EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "s.start"), 1);
  EXPECT_EQ(t->Find("victim"), nullptr);
}

TEST(Lookups, FindSkipsInactiveObjectsButChildLookupDoesNot) {
  cptest::TestEngine t;
  auto& panel = t->CreateObject("panel");
  auto& box = t->CreateObject("B_G1_B1", &panel);
  box.SetTag("kutu");
  auto& lock = t->CreateObject("Kilit", &box);
  lock.SetActive(false);
  panel.SetActive(false);
  EXPECT_EQ(t->Find("B_G1_B1"), nullptr);
  EXPECT_EQ(t->FindWithTag("kutu"), nullptr);
  EXPECT_EQ(box.FindChild("Kilit"), &lock);
  EXPECT_EQ(panel.FindChild("B_G1_B1/Kilit"), &lock);
  EXPECT_FALSE(box.activeInHierarchy());
  // The object's own flag is untouched by its parent; only the combined state is off.
  EXPECT_TRUE(box.activeSelf());
  panel.SetActive(true);
  EXPECT_EQ(t->Find("B_G1_B1"), &box);
  EXPECT_EQ(t->FindWithTag("kutu"), &box);
  // Turning the panel on does not reach this one, whose own flag is still off.
  EXPECT_EQ(t->Find("Kilit"), nullptr);
}

TEST(Lookups, InactiveObjectsWakeWhenFirstActivated) {
  cptest::TestEngine t;
  Journal j;
  auto& panel = t->CreateObject("panel");
  panel.SetActive(false);
  t->CreateObject("box", &panel).AddComponent<Recorder>(j, "box");
  t.Step();
  // Not even the awake hook has run, although the component was added and a frame has passed.
  EXPECT_TRUE(j.lines.empty());
  panel.SetActive(true);
  // The hook runs inside SetActive, before the next frame.
  EXPECT_EQ(j.lines, (std::vector<std::string>{"box.awake"}));
  t.Step();
  EXPECT_EQ(j.lines[1], "box.start");
}

}  // namespace
