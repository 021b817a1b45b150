// Ray and overlap queries against the physics world: exact distances and normals,
// filters that pass over the querying car, tags and triggers, the child box that was
// hit, and the world as the last step left it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "support/test_engine.h"

namespace {

using cp::Vec3;

struct Dunya {
  cptest::TestEngine te{0.02};
  cp::Engine& e() { return te.engine(); }
  cp::PhysicsBackend& fizik() { return te->physics(); }

  cp::SceneObject& Kutu(const std::string& ad, Vec3 konum, Vec3 boyut, float donus = 0.f, bool tetik = false) {
    cp::SceneObject& o = e().CreateObject(ad);
    o.transform().SetPosition(konum);
    o.transform().SetRotation(cp::AngleAxis(donus, cp::kUp));
    auto& bc = o.AddComponent<cp::BoxCollider>();
    bc.size = boyut;
    bc.isTrigger = tetik;
    return o;
  }
  // A body of two boxes side by side on child objects, gravity off.
  cp::SceneObject& Govde(Vec3 konum) {
    cp::SceneObject& o = e().CreateObject("govde");
    o.transform().SetPosition(konum);
    auto& rb = o.AddComponent<cp::Rigidbody>();
    rb.mass = 100.f;
    rb.SetUseGravity(false);
    for (int i = 0; i < 2; ++i) {
      cp::SceneObject& c = e().CreateObject(i ? "govde_sag" : "govde_sol", &o);
      c.transform().SetLocalPosition(Vec3(i ? 0.5f : -0.5f, 0.f, 0.f));
      c.AddComponent<cp::BoxCollider>().size = Vec3(1.f);
    }
    return o;
  }
  cp::RayHit Isin(Vec3 from, Vec3 dir, float max = 50.f, const cp::QueryFilter& f = {}) {
    cp::RayHit h;
    h.distance = -1.f;
    if (!fizik().Raycast(from, dir, max, h, f)) h.object = nullptr;
    return h;
  }
  static cp::QueryFilter Haric(const cp::SceneObject* o, std::vector<std::string> etiketler = {}) {
    cp::QueryFilter f;
    f.ignore = o;
    f.ignoreTags = std::move(etiketler);
    return f;
  }
  static std::vector<std::string> Adlar(const std::vector<cp::SceneObject*>& v) {
    std::vector<std::string> out;
    for (auto* o : v) out.push_back(o->name());
    return out;
  }
};

TEST(FizikSorgu, RayMeetsTheFaceAtItsExactDistance) {
  Dunya d;
  d.Kutu("duvar", Vec3(0.f, 1.f, 10.f), Vec3(4.f, 2.f, 1.f));         // near face at z = 9.5
  d.Kutu("egik", Vec3(20.f, 1.f, 10.f), Vec3(2.f, 2.f, 2.f), 45.f);   // corner towards -z
  d.te.Step();
  cp::RayHit h = d.Isin(Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 2.f));
  ASSERT_NE(h.object, nullptr);
  EXPECT_EQ(h.object->name(), "duvar");
  EXPECT_NEAR(h.distance, 9.5f, 1e-4f);
  EXPECT_NEAR(h.point.z, 9.5f, 1e-4f);
  EXPECT_NEAR(h.normal.z, -1.f, 1e-5f);
  // A box turned 45 degrees: its corner stands sqrt(2) in front of its centre, and a
  // ray a little to the side meets the slanted face.
  h = d.Isin(Vec3(20.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f));
  ASSERT_NE(h.object, nullptr);
  EXPECT_NEAR(h.distance, 10.f - std::sqrt(2.f), 1e-4f);
  h = d.Isin(Vec3(20.5f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f));
  EXPECT_NEAR(h.distance, 10.f - std::sqrt(2.f) + 0.5f, 1e-4f);
  EXPECT_NEAR(h.normal.x, std::sqrt(0.5f), 1e-4f);
  EXPECT_NEAR(h.normal.z, -std::sqrt(0.5f), 1e-4f);
  // Out of reach, and a ray starting inside a box does not hit that box.
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 0.f), Vec3(0.f, 0.f, 1.f), 9.4f).object, nullptr);
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 10.f), Vec3(0.f, 0.f, 1.f)).object, nullptr);
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 0.f), Vec3(0.f)).object, nullptr);
}

TEST(FizikSorgu, FiltersPassOverTheCarTagsAndTriggers) {
  Dunya d;
  cp::SceneObject& govde = d.Govde(Vec3(0.f, 1.f, 5.f));
  d.Kutu("tetik", Vec3(0.f, 1.f, 8.f), Vec3(4.f, 2.f, 1.f), 0.f, true);
  cp::SceneObject& sinir = d.Kutu("sinir", Vec3(0.f, 1.f, 12.f), Vec3(4.f, 2.f, 1.f));
  sinir.SetTag("bolumsiniri");
  d.Kutu("duvar", Vec3(0.f, 1.f, 20.f), Vec3(4.f, 2.f, 1.f));
  d.te.Step();
  const Vec3 o(0.4f, 1.f, 0.f), z(0.f, 0.f, 1.f);
  struct Durum {
    const char* ne;
    cp::QueryFilter filtre;
    const char* vurulan;
    float mesafe;
  } durumlar[] = {
      {"nothing passed over: the body's right-hand box", {}, "govde_sag", 4.5f},
      {"the car passed over", Dunya::Haric(&govde), "sinir", 11.5f},
      {"and the boundary's tag", Dunya::Haric(&govde, {"bolumsiniri"}), "duvar", 19.5f},
      {"only what a predicate accepts", {}, "duvar", 19.5f},
  };
  durumlar[3].filtre.accept = [](const cp::SceneObject& s) { return s.name() == "duvar"; };
  for (const Durum& c : durumlar) {
    cp::RayHit h = d.Isin(o, z, 50.f, c.filtre);
    ASSERT_NE(h.object, nullptr) << c.ne;
    EXPECT_EQ(h.object->name(), c.vurulan) << c.ne;
    EXPECT_NEAR(h.distance, c.mesafe, 1e-4f) << c.ne;
  }
  // Left of the middle line the ray meets the left-hand box.
  EXPECT_EQ(d.Isin(Vec3(-0.4f, 1.f, 0.f), z).object->name(), "govde_sol");
}

TEST(FizikSorgu, RaysAskedTogetherAreAnsweredAsOneByOne) {
  Dunya d;
  cp::SceneObject& govde = d.Govde(Vec3(0.f, 1.f, 5.f));
  d.Kutu("tetik", Vec3(0.f, 1.f, 8.f), Vec3(4.f, 2.f, 1.f), 0.f, true);
  d.Kutu("sinir", Vec3(0.f, 1.f, 12.f), Vec3(4.f, 2.f, 1.f)).SetTag("bolumsiniri");
  d.Kutu("duvar", Vec3(0.f, 1.f, 20.f), Vec3(4.f, 2.f, 1.f));
  d.Kutu("egik", Vec3(20.f, 1.f, 10.f), Vec3(2.f, 2.f, 2.f), 45.f);
  d.Kutu("uzak", Vec3(-60.f, 1.f, 0.f), Vec3(1.f));
  d.te.Step();
  const Vec3 z(0.f, 0.f, 1.f);
  // Through the body's two boxes, the trigger, the tagged boundary and the wall; onto
  // the turned box's corner and its slanted face; out of reach; from inside a box;
  // without a direction or a reach; and one far off to the side, so the rays' bounds
  // take in the whole lot.
  const std::vector<cp::PhysicsBackend::Ray> isinlar = {
      {Vec3(0.4f, 1.f, 0.f), z, 50.f},         {Vec3(-0.4f, 1.f, 0.f), z, 50.f},
      {Vec3(0.f, 1.f, 9.f), z, 30.f},          {Vec3(20.f, 1.f, 0.f), z, 50.f},
      {Vec3(20.5f, 1.f, 0.f), z * 3.f, 50.f},  {Vec3(0.f, 1.f, 0.f), z, 3.f},
      {Vec3(0.f, 1.f, 20.f), z, 50.f},         {Vec3(0.f, 1.f, 0.f), Vec3(0.f), 50.f},
      {Vec3(0.f, 1.f, 0.f), z, 0.f},           {Vec3(-50.f, 1.f, 0.f), -cp::kRight, 20.f},
      {Vec3(-50.f, 1.f, 0.f), cp::kRight, 20.f},
  };
  std::vector<cp::QueryFilter> filtreler = {{}, Dunya::Haric(&govde), Dunya::Haric(&govde, {"bolumsiniri"}), {}};
  filtreler[3].accept = [](const cp::SceneObject& s) { return s.name() != "duvar"; };
  int vurulan = 0;
  for (std::size_t k = 0; k < filtreler.size(); ++k) {
    std::vector<cp::RayHit> birlikte(isinlar.size());
    for (auto& h : birlikte) h.object = &govde;  // every answer is written, a miss too
    d.fizik().Raycasts(isinlar, birlikte, filtreler[k]);
    for (std::size_t i = 0; i < isinlar.size(); ++i) {
      SCOPED_TRACE("filter " + std::to_string(k) + ", ray " + std::to_string(i));
      cp::RayHit tek = d.Isin(isinlar[i].origin, isinlar[i].direction, isinlar[i].maxDistance, filtreler[k]);
      ASSERT_EQ(birlikte[i].object, tek.object);
      if (!tek.object) continue;
      ++vurulan;
      EXPECT_NEAR(birlikte[i].distance, tek.distance, 1e-5f);
      EXPECT_NEAR(glm::length(birlikte[i].point - tek.point), 0.f, 1e-5f);
      EXPECT_NEAR(glm::length(birlikte[i].normal - tek.normal), 0.f, 1e-5f);
    }
  }
  EXPECT_GE(vurulan, 20);  // the table is mostly hits, not a row of misses
  const unsigned long long once = d.fizik().rayQueries();
  std::vector<cp::RayHit> h(isinlar.size());
  d.fizik().Raycasts(isinlar, h);
  EXPECT_EQ(d.fizik().rayQueries() - once, isinlar.size());  // each ray counts as a query
}

TEST(FizikSorgu, OverlapFindsWhatTheBoxTouches) {
  Dunya d;
  cp::SceneObject& govde = d.Govde(Vec3(0.f, 1.f, 0.f));
  d.Kutu("on", Vec3(0.f, 1.f, 2.f), Vec3(1.f));
  d.Kutu("uzak", Vec3(0.f, 1.f, 6.f), Vec3(1.f));
  d.Kutu("tetik", Vec3(0.f, 1.f, 2.5f), Vec3(1.f), 0.f, true);
  d.Kutu("yan", Vec3(2.2f, 1.f, 0.f), Vec3(1.f), 45.f);  // its corner reaches x = 1.49
  d.te.Step();
  auto adlar = [&](Vec3 c, Vec3 h, float donus, const cp::QueryFilter& f = {}) {
    return Dunya::Adlar(d.fizik().OverlapBox(c, h, cp::AngleAxis(donus, cp::kUp), f));
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(adlar(Vec3(0.f, 1.f, 1.f), Vec3(1.f, 0.5f, 1.2f), 0.f), (V{"govde_sol", "govde_sag", "on"}));
  EXPECT_EQ(adlar(Vec3(0.f, 1.f, 1.f), Vec3(1.f, 0.5f, 1.2f), 0.f, Dunya::Haric(&govde)), (V{"on"}));
  EXPECT_EQ(adlar(Vec3(0.f, 1.f, 4.f), Vec3(0.5f, 0.5f, 0.4f), 0.f), V{});
  // Reaching x = 1.45 misses the turned box's corner; turned along with it, it touches.
  EXPECT_EQ(adlar(Vec3(1.2f, 1.f, 0.f), Vec3(0.25f, 0.5f, 0.25f), 0.f, Dunya::Haric(&govde)), V{});
  EXPECT_EQ(adlar(Vec3(1.2f, 1.f, 0.f), Vec3(0.32f, 0.5f, 0.25f), 45.f, Dunya::Haric(&govde)), (V{"yan"}));
}

TEST(FizikSorgu, QueriesSeeTheWorldTheLastStepLeft) {
  Dunya d;
  cp::SceneObject& kutu = d.Kutu("kutu", Vec3(0.f, 1.f, 10.f), Vec3(1.f));
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).object, nullptr);  // not in the world yet
  d.te.Step();
  EXPECT_NEAR(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).distance, 9.5f, 1e-4f);
  kutu.transform().SetPosition(Vec3(0.f, 1.f, 5.f));
  EXPECT_NEAR(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).distance, 9.5f, 1e-4f);
  d.te.Step();
  EXPECT_NEAR(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).distance, 4.5f, 1e-4f);
  kutu.SetActive(false);
  d.te.Step();
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).object, nullptr);
}

// The lot's boxes rest between steps: their bounds are not gone over again each step.
// One moved by code (or grown) is where it went for rays, overlaps and what falls on it.
TEST(FizikSorgu, AStaticBoxMovedByCodeIsWhereItWentForQueriesAndContacts) {
  Dunya d;
  cp::SceneObject& raf = d.Kutu("raf", Vec3(0.f, 1.f, 10.f), Vec3(1.f));
  d.te.Step();
  raf.transform().SetPosition(Vec3(30.f, 1.f, 10.f));
  d.te.Step();
  EXPECT_EQ(d.Isin(Vec3(0.f, 1.f, 0.f), cp::kForward).object, nullptr) << "gone from where it stood";
  EXPECT_NEAR(d.Isin(Vec3(30.f, 1.f, 0.f), cp::kForward).distance, 9.5f, 1e-4f);
  EXPECT_EQ(d.Adlar(d.fizik().OverlapBox(Vec3(30.f, 1.f, 10.f), Vec3(0.1f), cp::Quat(1.f, 0.f, 0.f, 0.f))),
            std::vector<std::string>{"raf"});
  raf.GetComponent<cp::BoxCollider>()->size = Vec3(1.f, 1.f, 5.f);
  d.te.Step();
  EXPECT_NEAR(d.Isin(Vec3(30.f, 1.f, 0.f), cp::kForward).distance, 7.5f, 1e-4f);
  // A box dropped over the moved one lands on it.
  cp::SceneObject& dusen = d.e().CreateObject("dusen");
  dusen.transform().SetPosition(Vec3(30.f, 4.f, 10.f));
  dusen.AddComponent<cp::Rigidbody>().mass = 1.f;
  dusen.AddComponent<cp::BoxCollider>().size = Vec3(0.5f);
  d.te.Run(2.0);
  EXPECT_NEAR(dusen.transform().position().y, 1.75f, 0.05f);
}

}  // namespace
