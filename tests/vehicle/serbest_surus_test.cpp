// The free-drive scene headless: the road keeps up with the car, the labels follow,
// the keys and buttons work, and two runs of the same input end in the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "support/test_engine.h"
#include "vehicle/Arac_kamera.h"
#include "world/ManzaraTakip.h"
#include "world/OrijinKaydirma.h"
#include "world/Sistem_sonsuzyol.h"

namespace {

struct Surus {
  cptest::TestEngine te{1.0 / 60};
  // `tumSahneler` false registers the free-drive scene alone (a build without a menu).
  explicit Surus(bool tumSahneler = true) {
    if (tumSahneler)
      sahneler::HepsiniKaydet(te.engine());
    else
      te->RegisterScene(sahneler::kSerbestSurus, sahneler::SerbestSurusKur);
    te->LoadSceneNow(sahneler::kSerbestSurus);
  }
  cp::SceneObject& araba() { return *te->FindWithTag("oyuncu"); }
  Sistem_sonsuzyol& yol() { return *te->FindComponents<Sistem_sonsuzyol>().front(); }
  Arac_kamera& kamera() { return *te->FindComponents<Arac_kamera>().front(); }
};

TEST(SerbestSurus, RoadKeepsUpWithTheCarAndTheLabelsFollow) {
  Surus s;
  s.te->input().SetDeviceAxis("Gaz", 1.f);
  s.te.Run(20.0);
  cp::Vec3 p = s.araba().transform().position();
  // The world is kept near the origin: the distance driven is the position less the shift.
  EXPECT_GT(p.z - s.te->FindComponents<OrijinKaydirma>().front()->Toplam().z, 150.f);
  EXPECT_NEAR(p.y, 0.f, 0.05f);  // still on the asphalt: a segment is always under it
  EXPECT_NE(s.yol().degisim, 0);
  float under = 0;
  for (const char* n : {"Yol_1", "Yol_2", "Yol_3"}) {
    float z = s.te->Find(n)->transform().position().z;
    if (std::fabs(z - p.z) <= 30.f) ++under;
  }
  EXPECT_EQ(under, 1);
  int shown = std::stoi(s.te->Find("text_hiz")->GetComponent<cp::Text>()->text);
  EXPECT_GT(shown, 80);
  EXPECT_EQ(s.te->Find("text_maxhiz")->GetComponent<cp::Text>()->text, std::to_string(shown));
  EXPECT_GT(s.te->MainCamera()->fieldOfView, 60.f);
  // The camera follows behind, about its distance away.
  cp::Vec3 c = s.te->MainCamera()->transform().position();
  EXPECT_LT(c.z, p.z);
  EXPECT_NEAR(glm::length(cp::Vec2(c.x - p.x, c.z - p.z)), 10.f, 1.5f);
}

TEST(SerbestSurus, SlidersDriveTheCar) {
  Surus s;
  s.te.Step();
  s.te->Find("slider_Gaz")->GetComponent<cp::Slider>()->SetValue(1.f);
  s.te.Run(0.2);  // released at once: springs back, but drives a little on the way
  EXPECT_GT(s.araba().transform().position().z, -15.f + 0.001f);
  EXPECT_LT(std::fabs(s.te->input().GetAxis("Gaz")), 0.5f);
}

TEST(SerbestSurus, CameraButtonAndKeyCycleTheView) {
  Surus s;
  s.te.Step();
  EXPECT_TRUE(s.te->ui().PressButton("b_kamera"));
  EXPECT_EQ(s.kamera().varyasyon, 2);
  s.te->input().SetKey(cp::Key::C, true);
  s.te.Step();
  s.te->input().SetKey(cp::Key::C, false);
  s.te.Step();
  EXPECT_EQ(s.kamera().varyasyon, 3);
}

TEST(SerbestSurus, BackQuitsWithoutAMenuAndGoesToTheMenuWithOne) {
  {
    Surus s(false);
    s.te.Step();
    s.te->input().SetKey(cp::Key::Escape, true);
    s.te.Step();
    EXPECT_TRUE(s.te->app().quitRequested());
  }
  {
    Surus s(false);
    bool built = false;
    s.te->RegisterScene("Menu", [&built](cp::Engine&) { built = true; });
    s.te.Step();
    EXPECT_TRUE(s.te->ui().PressButton("b_geri"));
    s.te.Step();
    EXPECT_TRUE(built);
    EXPECT_FALSE(s.te->app().quitRequested());
  }
}

TEST(SerbestSurus, SameDriveEndsInTheSameState) {
  auto run = [] {
    Surus s;
    for (int i = 0; i < 900; ++i) {
      s.te->input().SetDeviceAxis("Gaz", 1.f);
      s.te->input().SetDeviceAxis("Direksiyon", 0.2f * std::sin(i * 0.01f));
      s.te.Step();
    }
    cp::Vec3 p = s.araba().transform().position();
    cp::Quat q = s.araba().transform().rotation();
    return std::vector<float>{p.x, p.y, p.z, q.w, q.x, q.y, q.z, float(s.yol().degisim)};
  };
  EXPECT_EQ(run(), run());
}

// The screen layout on three window shapes: every control in its corner or edge with
// a margin, thumb-sized, nothing overlapping, and the slider captions off the tracks.
TEST(SerbestSurus, ControlsHugTheScreenEdgesOnEveryShape) {
  struct Ekran {
    float w, h;
  };
  for (Ekran ekran : {Ekran{1280, 720}, Ekran{1600, 720}, Ekran{1024, 768}}) {
    SCOPED_TRACE(std::to_string(int(ekran.w)) + "x" + std::to_string(int(ekran.h)));
    Surus s;
    s.te->ui().SetScreenSize(cp::Vec2(ekran.w, ekran.h));
    s.te.Step();
    const cp::Vec2 tuval = s.te->ui().CanvasSize(cp::Vec2(1920.f, 1080.f));
    const float W = tuval.x, H = tuval.y;
    auto rect = [&](const char* n) {
      cp::SceneObject* o = s.te->Find(n);
      EXPECT_NE(o, nullptr) << n;
      return o ? o->GetComponent<cp::UIRect>()->CanvasRect() : cp::Rect2{};
    };
    auto caption = [&](const char* n) { return s.te->Find(n)->FindChild("yazi")->GetComponent<cp::UIRect>()->CanvasRect(); };
    const float lo = 20.f, hi = 140.f;  // margin from the edge: at least, at most
    auto near = [&](float gap) { return gap >= lo && gap <= hi; };

    cp::Rect2 geri = rect("b_geri"), kam = rect("b_kamera"), hiz = rect("hiz_pano"), yolaDon = rect("b_yoladon"),
              ustten = rect("b_ustten");
    cp::Rect2 dir = rect("slider_Direksiyon"), fren = rect("slider_Fren"), gaz = rect("slider_Gaz");
    EXPECT_TRUE(near(geri.min.x) && near(H - geri.max.y)) << "back button top-left";
    EXPECT_TRUE(near(yolaDon.min.x) && yolaDon.max.y < geri.min.y) << "back-on-road button under it";
    EXPECT_TRUE(near(W - kam.max.x) && near(H - kam.max.y)) << "camera button top-right";
    EXPECT_NEAR(hiz.center().x, W / 2, 1.f) << "speed top-centre";
    EXPECT_TRUE(near(H - hiz.max.y));
    EXPECT_TRUE(near(dir.min.x) && near(dir.min.y)) << "steering bottom-left";
    EXPECT_TRUE(near(W - gaz.max.x) && near(gaz.min.y)) << "throttle bottom-right";
    EXPECT_TRUE(near(fren.min.y) && fren.max.x < gaz.min.x && fren.min.x > W / 2) << "brake bottom-right, inside";

    for (cp::Rect2 v : {fren, gaz}) {
      // Thumb-sized on the 1080-unit reference height, which every window shows whole.
      EXPECT_GE(v.size().y, 0.22f * 1080.f);
      EXPECT_LE(v.size().y, 0.33f * 1080.f);
      EXPECT_GE(v.size().x, 110.f);
      // The knob is as wide as the track; it stays on the track only if the track is
      // longer than two knobs.
      EXPECT_GT(v.size().y, 2.f * v.size().x);
    }
    EXPECT_GE(dir.size().y, 110.f);
    EXPECT_GT(dir.size().x, 2.f * dir.size().y);

    std::vector<std::pair<std::string, cp::Rect2>> hepsi = {
        {"b_geri", geri}, {"b_yoladon", yolaDon}, {"b_ustten", ustten}, {"b_kamera", kam}, {"hiz_pano", hiz}, {"slider_Direksiyon", dir}, {"slider_Fren", fren},
        {"slider_Gaz", gaz}, {"yazi Direksiyon", caption("slider_Direksiyon")}, {"yazi Fren", caption("slider_Fren")},
        {"yazi Gaz", caption("slider_Gaz")}};
    auto kesisir = [](const cp::Rect2& a, const cp::Rect2& b) {
      return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (std::size_t i = 0; i < hepsi.size(); ++i) {
      const cp::Rect2& r = hepsi[i].second;
      EXPECT_TRUE(r.min.x >= 0.f && r.min.y >= 0.f && r.max.x <= W && r.max.y <= H) << hepsi[i].first << " on screen";
      for (std::size_t j = i + 1; j < hepsi.size(); ++j)
        EXPECT_FALSE(kesisir(r, hepsi[j].second)) << hepsi[i].first << " overlaps " << hepsi[j].first;
    }
  }
}

// Everything along the road belongs to a segment (so it travels with it), and the
// guide posts and lamp posts stand upright: a cylinder's axis is its local X.
TEST(SerbestSurus, RoadsideTravelsWithItsSegmentAndPostsStandUp) {
  Surus s;
  s.te.Step();
  struct Parca {
    cp::SceneObject* o;
    cp::SceneObject* yol;
    cp::Vec3 fark;
  };
  std::vector<Parca> parcalar;
  std::map<std::string, int> sayi;
  for (const char* n : {"Yol_1", "Yol_2", "Yol_3"}) {
    cp::SceneObject* yol = s.te->Find(n);
    for (cp::SceneObject* c : yol->children()) {
      ++sayi[c->name()];
      parcalar.push_back({c, yol, c->transform().position() - yol->transform().position()});
      auto* mr = c->GetComponent<cp::MeshRenderer>();
      if (!mr || mr->shape != cp::MeshShape::Cylinder) continue;
      SCOPED_TRACE(c->name());
      cp::Vec3 eksen = c->transform().rotation() * cp::kRight;
      EXPECT_NEAR(std::fabs(eksen.y), 1.f, 1e-4f);
      EXPECT_GT(mr->size.x, mr->size.y);  // taller than thick
      // Standing on the ground, not sunk into it.
      EXPECT_NEAR(c->transform().position().y - mr->size.x / 2, 0.f, 1.f);
    }
  }
  for (const char* n : {"direk", "aydinlatma_direk", "agac_govde", "agac_yaprak", "tabela", "km_tasi"})
    EXPECT_GE(sayi[n], 3) << n << " on every segment";

  s.te->input().SetDeviceAxis("Gaz", 1.f);
  s.te.Run(20.0);
  ASSERT_NE(s.yol().degisim, 0);
  for (const Parca& p : parcalar) {
    cp::Vec3 simdi = p.o->transform().position() - p.yol->transform().position();
    EXPECT_LT(glm::length(simdi - p.fark), 1e-3f) << p.o->name();
  }
}

// The plain and the hills stay centred under the car on the ground plane.
TEST(SerbestSurus, HorizonFollowsTheCar) {
  Surus s;
  s.te.Step();
  cp::SceneObject* manzara = s.te->Find("manzara");
  ASSERT_NE(manzara, nullptr);
  float y = manzara->transform().position().y;
  s.te->input().SetDeviceAxis("Gaz", 1.f);
  s.te->input().SetDeviceAxis("Direksiyon", 0.1f);
  s.te.Run(8.0);
  cp::Vec3 a = s.araba().transform().position(), m = manzara->transform().position();
  EXPECT_GT(a.z, 15.f);  // some 30 m from the start
  EXPECT_NEAR(m.x, a.x, 1.f);
  EXPECT_NEAR(m.z, a.z, 2.f);  // one frame behind at most
  EXPECT_FLOAT_EQ(m.y, y);
}

// The beacon bar keeps the lens objects the beacon system lights, each with a renderer.
TEST(SerbestSurus, BeaconLensesAreThere) {
  Surus s;
  cp::SceneObject* cakarlar = s.araba().FindChild("cakarlar");
  ASSERT_NE(cakarlar, nullptr);
  for (const char* n : {"c_obj_onsol", "c_obj_onsag", "c_obj_arkasol", "c_obj_arkasag", "c_obj_yancakar_sol",
                        "c_obj_yancakar_sag"}) {
    cp::SceneObject* o = cakarlar->FindChild(n);
    ASSERT_NE(o, nullptr) << n;
    EXPECT_NE(o->GetComponent<cp::MeshRenderer>(), nullptr) << n;
  }
}

}  // namespace
