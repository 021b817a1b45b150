// The loop's kept lists: hooks, component look-ups and the main camera follow objects
// and components as they come, go, turn on and off and change parents, in creation
// order, without the loop walking the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "support/test_engine.h"

namespace {

// The Tickers of a test share one journal, so its lines show the order across objects and across
// both passes. Tests that care only about who ran in the frame pass filter it through Frames.
struct Journal {
  std::vector<std::string> lines;
};

// Ticks in both passes.
class Ticker : public cp::Component {
 public:
  Ticker(Journal& j, std::string id) : j_(j), id_(std::move(id)) {}
  void OnFrame() override { j_.lines.push_back(id_ + ".frame"); }
  void OnPhysicsTick() override { j_.lines.push_back(id_ + ".physics"); }
  Journal& j_;
  std::string id_;
};

// Only starts: never called again after its first passes.
class StartOnly : public cp::Component {
 public:
  // Counts in an int owned by the test, so the number can be read without asking the component.
  explicit StartOnly(int& starts) : starts_(starts) {}
  void OnStart() override { ++starts_; }
  int& starts_;
};

// Gives the ids that ran in the frame pass, in order, and drops the physics lines: "x.physics",
// "x.frame" becomes "x". The length is checked first because the subtraction is unsigned and would
// wrap on a shorter line.
std::vector<std::string> Frames(const Journal& j) {
  std::vector<std::string> out;
  for (const auto& l : j.lines)
    if (l.size() > 6 && l.substr(l.size() - 6) == ".frame") out.push_back(l.substr(0, l.size() - 6));
  return out;
}

TEST(KeptLists, HooksRunInCreationOrderAlsoForComponentsAddedLaterToOlderObjects) {
  cptest::TestEngine t(0.02);
  Journal j;
  auto& a = t->CreateObject("a");
  a.AddComponent<Ticker>(j, "a1");
  auto& b = t->CreateObject("b");
  b.AddComponent<Ticker>(j, "b1");
  t.Step();
  // Added after b's, but a is the older object: its component runs first.
  a.AddComponent<Ticker>(j, "a2");
  auto& c = t->CreateObject("c");
  c.AddComponent<Ticker>(j, "c1");
  j.lines.clear();
  t.Step();
  // One pass is finished for all objects before the next begins. Within a pass the object's age
  // counts first, then the order in which its components were added, so "a2" comes before the
  // earlier added "b1".
  EXPECT_EQ(j.lines, (std::vector<std::string>{"a1.physics", "a2.physics", "b1.physics", "c1.physics", "a1.frame",
                                               "a2.frame", "b1.frame", "c1.frame"}));
}

TEST(KeptLists, HooksFollowEnableDisableActivationReparentingAndDestruction) {
  cptest::TestEngine t(0.02);
  Journal j;
  auto& panel = t->CreateObject("panel");
  auto& holder = t->CreateObject("holder", &panel);
  auto& x = holder.AddComponent<Ticker>(j, "x");
  auto& other = t->CreateObject("other");
  other.AddComponent<Ticker>(j, "o");
  // Runs one frame and returns who ticked in it. The journal is cleared first, so each check sees
  // only the effect of the changes made since the last one.
  auto run = [&] {
    j.lines.clear();
    t.Step();
    return Frames(j);
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(run(), (V{"x", "o"}));
  x.SetEnabled(false);
  EXPECT_EQ(run(), (V{"o"}));
  // Enabled again before the panel goes off, so that only the inactive parent can be what stops
  // it.
  x.SetEnabled(true);
  panel.SetActive(false);
  EXPECT_EQ(run(), (V{"o"})) << "a parent turned off stops its children";
  EXPECT_FALSE(holder.activeInHierarchy());
  // Moved out from under the inactive parent: runs again; moved under an inactive one: stops.
  holder.SetParent(nullptr);
  EXPECT_TRUE(holder.activeInHierarchy());
  EXPECT_EQ(run(), (V{"x", "o"}));
  holder.SetParent(&panel);
  EXPECT_EQ(run(), (V{"o"}));
  panel.SetActive(true);
  EXPECT_EQ(run(), (V{"x", "o"}));
  t->Destroy(panel);
  // Destruction reaches the children at once. This is read before the next step because destroyed
  // objects are freed at the end of a frame, after which the reference is no longer valid.
  EXPECT_FALSE(holder.activeInHierarchy());
  EXPECT_EQ(run(), (V{"o"}));
}

TEST(KeptLists, AComponentWithoutFrameWorkLeavesThePassesButStillStartsOnce) {
  cptest::TestEngine t(0.02);
  int starts = 0;
  auto& o = t->CreateObject("o");
  // Turned off before the component is added, so it has no chance to start until the object is
  // activated.
  o.SetActive(false);
  auto& s = o.AddComponent<StartOnly>(starts);
  t.Frames(3);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(s.started());
  o.SetActive(true);
  // Several frames, so that a second start would show in the count.
  t.Frames(3);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(s.started());
  // Turned off and on again it does not start a second time.
  o.SetActive(false);
  t.Step();
  o.SetActive(true);
  t.Frames(2);
  EXPECT_EQ(starts, 1);
}

TEST(KeptLists, FindComponentsFollowsAddsDestructionAndActivationInCreationOrder) {
  cptest::TestEngine t;
  auto& first = t->CreateObject("first");
  auto& m1 = first.AddComponent<cp::MeshRenderer>();
  // The first request comes before the other renderers exist, so the later checks test a list that
  // is kept up to date, not one freshly built.
  EXPECT_EQ(t->FindComponents<cp::MeshRenderer>(), (std::vector<cp::MeshRenderer*>{&m1}));
  // Asked for once, the list is kept: later components join it in creation order.
  auto& second = t->CreateObject("second");
  auto& m2 = second.AddComponent<cp::MeshRenderer>();
  auto& m3 = first.AddComponent<cp::MeshRenderer>();
  auto& child = t->CreateObject("child", &second);
  auto& m4 = child.AddComponent<cp::MeshRenderer>();
  // m3 was added after m2 but sits on the older object, so it comes first.
  EXPECT_EQ(t->FindComponents<cp::MeshRenderer>(), (std::vector<cp::MeshRenderer*>{&m1, &m3, &m2, &m4}));
  // A base type finds derived ones.
  EXPECT_EQ(t->FindComponents<cp::Component>().size(), 4u);
  second.SetActive(false);
  // m4 goes as well, because its object is a child of the one turned off.
  EXPECT_EQ(t->FindComponents<cp::MeshRenderer>(), (std::vector<cp::MeshRenderer*>{&m1, &m3}));
  second.SetActive(true);
  t->Destroy(first);
  // The destroyed object's renderers are gone from the list immediately, before the object itself
  // is freed.
  EXPECT_EQ(t->FindComponents<cp::MeshRenderer>(), (std::vector<cp::MeshRenderer*>{&m2, &m4}));
  t.Step();  // the destroyed object is freed at the frame's end
  EXPECT_EQ(t->FindComponents<cp::MeshRenderer>(), (std::vector<cp::MeshRenderer*>{&m2, &m4}));
}

TEST(KeptLists, ComponentLookUpsFollowAddsAndDestructionOfTheirObject) {
  cptest::TestEngine t;
  auto& o = t->CreateObject("o");
  // Asked for before there is one, then again after one is added: the new one is found.
  EXPECT_EQ(o.GetComponent<cp::Camera>(), nullptr);
  EXPECT_EQ(o.GetComponent<cp::Collider>(), nullptr);
  auto& mesh = o.AddComponent<cp::MeshRenderer>();
  EXPECT_EQ(o.GetComponent<cp::MeshRenderer>(), &mesh);
  EXPECT_EQ(o.GetComponent<cp::Camera>(), nullptr);
  auto& cam = o.AddComponent<cp::Camera>();
  EXPECT_EQ(o.GetComponent<cp::Camera>(), &cam);
  // A base type finds the first derived one in the order they were added, and keeps
  // finding it when more of its kind come.
  EXPECT_EQ(o.GetComponent<cp::Component>(), &mesh);
  auto& box = o.AddComponent<cp::BoxCollider>();
  EXPECT_EQ(o.GetComponent<cp::Collider>(), &box);
  o.AddComponent<cp::BoxCollider>();
  EXPECT_EQ(o.GetComponent<cp::Collider>(), &box);
  EXPECT_EQ(o.GetComponent<cp::Component>(), &mesh);
  // Destroyed with its object, nothing is found any more, before the frame frees it and
  // by a pointer kept from before.
  const cp::SceneObject& kept = o;
  t->Destroy(o);
  EXPECT_EQ(kept.GetComponent<cp::Camera>(), nullptr);
  EXPECT_EQ(kept.GetComponent<cp::Collider>(), nullptr);
  EXPECT_EQ(kept.GetComponent<cp::Component>(), nullptr);
}

TEST(KeptLists, TheMainCameraFollowsItsCameraAndObject) {
  cptest::TestEngine t;
  EXPECT_EQ(t->MainCamera(), nullptr);
  auto& a = t->CreateObject("a");
  auto& ca = a.AddComponent<cp::Camera>();
  auto& b = t->CreateObject("b");
  auto& cb = b.AddComponent<cp::Camera>();
  // Both cameras count as main without being told to, and the older one wins.
  EXPECT_EQ(t->MainCamera(), &ca);
  ca.isMain = false;
  EXPECT_EQ(t->MainCamera(), &cb);
  // Each way of losing the role (flag, component, object) is undone before the next is tried, so
  // every check has a single cause. The second camera stays eligible throughout and takes over
  // each time.
  ca.isMain = true;
  ca.SetEnabled(false);
  EXPECT_EQ(t->MainCamera(), &cb);
  ca.SetEnabled(true);
  a.SetActive(false);
  EXPECT_EQ(t->MainCamera(), &cb);
  a.SetActive(true);
  t->Destroy(a);
  EXPECT_EQ(t->MainCamera(), &cb);
  t->Destroy(b);
  t.Step();
  EXPECT_EQ(t->MainCamera(), nullptr);
}

TEST(KeptLists, TheStructureVersionGrowsWithEveryChangeOfMakeUpAndOnlyThen) {
  cptest::TestEngine t;
  auto& a = t->CreateObject("a");
  auto& b = t->CreateObject("b");
  auto& m = a.AddComponent<cp::MeshRenderer>();
  unsigned long long v = t->structureVersion();
  // Tells whether the version rose since the last call and takes the new value as the next
  // baseline, so each check covers only the change just before it.
  auto grew = [&] {
    bool g = t->structureVersion() > v;
    v = t->structureVersion();
    return g;
  };
  // A move changes where an object is, not what the scene is made of, so it must not count.
  a.transform().SetPosition(cp::Vec3(1.f));
  m.SetEnabled(true);  // no change
  a.SetActive(true);   // no change
  EXPECT_FALSE(grew());
  m.SetEnabled(false);
  EXPECT_TRUE(grew());
  a.SetActive(false);
  EXPECT_TRUE(grew());
  b.SetParent(&a);
  EXPECT_TRUE(grew());
  b.AddComponent<cp::Light>();
  EXPECT_TRUE(grew());
  t->Destroy(b);
  EXPECT_TRUE(grew());
}

TEST(KeptLists, ATransformsVersionGrowsWhenAnyParentMoves) {
  cptest::TestEngine t;
  auto& root = t->CreateObject("root");
  auto& mid = t->CreateObject("mid", &root);
  auto& leaf = t->CreateObject("leaf", &mid);
  auto& side = t->CreateObject("side");
  unsigned long long l = leaf.transform().version(), m = mid.transform().version(), s = side.transform().version();
  // The change must reach the grandchild through "mid", while "side", which has no parent, keeps
  // its version.
  root.transform().SetPosition(cp::Vec3(1.f, 0.f, 0.f));
  EXPECT_GT(leaf.transform().version(), l);
  EXPECT_GT(mid.transform().version(), m);
  EXPECT_EQ(side.transform().version(), s);
  // Read afresh, since the move above already raised both versions and the old values would prove
  // nothing.
  l = leaf.transform().version();
  unsigned long long r = root.transform().version();
  leaf.transform().SetLocalScale(cp::Vec3(2.f));
  EXPECT_GT(leaf.transform().version(), l);
  // Versions pass down the tree only: a change to a child leaves its parents alone.
  EXPECT_EQ(root.transform().version(), r);
}

}  // namespace
