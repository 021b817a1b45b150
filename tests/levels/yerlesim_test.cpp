// The start of every level of the catalogue, on every window shape from 4:3 to 21:9:
// the bay, the guide ring over it and the arrow over the car are drawn on screen and
// under no part of the HUD, and no part of the HUD lies over the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "levels/KameraSiniri.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "support/park_sahnesi.h"
#include "support/test_engine.h"

namespace {

using cp::Rect2;
using cp::Vec2;
using cp::Vec3;

const Vec2 kPencereler[] = {{2048.f, 1536.f}, {1920.f, 1080.f}, {2340.f, 1080.f}, {2520.f, 1080.f}};

std::string Ad(const cp::SceneObject& o) {
  std::string s = o.name();
  for (const cp::SceneObject* p = o.parent(); p; p = p->parent()) s = p->name() + "/" + s;
  return s;
}

bool Ciziyor(const cp::SceneObject& o) {
  if (auto* img = o.GetComponent<cp::Image>(); img && img->enabled() && img->color.a > 8) return true;
  if (auto* l = o.GetComponent<cp::LabelBase>(); l && l->enabled() && !l->text.empty() && l->color.a > 8) return true;
  return o.GetComponent<cp::Button>() || o.GetComponent<cp::Slider>();
}

// Every part of the HUD that is drawn or takes a tap, with its rect on the canvas; what
// spans the whole window (the HUD's frames, the hit's red vignette) is no part of it,
// nor is the parking sensors' see-through read-out at the left edge, which shows the
// gaps round the car and is read beside the view, not over it.
void HudParcalari(const cp::SceneObject& o, Vec2 tuval, std::vector<std::pair<std::string, Rect2>>& out) {
  if (!o.activeSelf() || o.destroyed() || o.name() == "sensor_pano") return;
  if (auto* ui = o.GetComponent<cp::UIRect>(); ui && Ciziyor(o)) {
    const Rect2 r = ui->CanvasRect();
    const bool tumu = r.size().x >= tuval.x * 0.9f && r.size().y >= tuval.y * 0.9f;
    if (!tumu && r.size().x > 1.f && r.size().y > 1.f) out.push_back({Ad(o), r});
  }
  for (const cp::SceneObject* c : o.children()) HudParcalari(*c, tuval, out);
}

bool Kesisir(const Rect2& a, const Rect2& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Yaz(const Rect2& r) {
  std::ostringstream s;
  s << "(" << int(r.min.x) << "," << int(r.min.y) << ")-(" << int(r.max.x) << "," << int(r.max.y) << ")";
  return s.str();
}

// The rect on the canvas that the points are drawn in; nullopt when one lies behind the eye.
std::optional<Rect2> Izdusum(const KameraSiniri& k, const std::vector<Vec3>& noktalar, Vec2 tuval) {
  Rect2 r{Vec2(1e9f), Vec2(-1e9f)};
  for (const Vec3& p : noktalar) {
    auto e = k.EkranKonumu(p);
    if (!e) return std::nullopt;
    const Vec2 c = (*e + Vec2(1.f)) * 0.5f * tuval;
    r.min = glm::min(r.min, c);
    r.max = glm::max(r.max, c);
  }
  return r;
}

// The corners of a box collider on its object, in the world.
std::vector<Vec3> Koseler(const cp::SceneObject& o, bool yalnizTaban) {
  auto* b = o.GetComponent<cp::BoxCollider>();
  std::vector<Vec3> out;
  if (!b) return out;
  const Vec3 h = b->size * 0.5f;
  for (float x : {-h.x, h.x})
    for (float y : {-h.y, h.y})
      for (float z : {-h.z, h.z}) {
        if (yalnizTaban && y > 0) continue;
        out.push_back(o.transform().TransformPoint(b->center + Vec3(x, y, z)));
      }
  return out;
}

struct Bolum {
  int g = 0, b = 0;
};

std::vector<Bolum> Bolumler() {
  const BolumKatalogu k = BolumKatalogu::Oku(cptest::AssetDir() + "/levels");
  std::vector<Bolum> out;
  for (int g : k.Gorevler())
    for (int b = 1; b <= k.BolumSayisi(g); ++b) out.push_back({g, b});
  return out;
}

TEST(Yerlesim, EveryLevelStartsWithTheBayTheGuideAndTheCarClearOfTheHud) {
  const std::vector<Bolum> bolumler = Bolumler();
  ASSERT_GE(bolumler.size(), 8u);
  for (const Bolum& n : bolumler) {
    SCOPED_TRACE("mission " + std::to_string(n.g) + " level " + std::to_string(n.b));
    cptest::ParkSahnesi s(n.g);
    s.CardAlreadySeen();
    Myprefs::SetInt(kayit::kAyarNvg, 1);  // the guide on, as a fresh install has it
    s.k().MenuyeDon();                     // a fresh visit: the guide decides at its start
    s.Run(0.1);
    if (n.b > 1) {
      Myprefs::SetInt(kayit::BolumDurumu(n.g, n.b), kayit::kDurumAcik);
      s.obj("B_G" + std::to_string(n.g) + "_B" + std::to_string(n.b)).GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
      auto* sayfalar = s.obj("gorev" + std::to_string(n.g) + "_paneli").GetComponent<BolumSayfalari>();
      sayfalar->SayfaGoster(sayfalar->SayfasiOf(n.b));
    }
    s.TapLevel(n.g, n.b);
    s.Run(1.7);  // the cover has lifted
    ASSERT_TRUE(s.k().parkkontrol);
    auto& kamera = *s.k().sceneObject().GetComponent<KameraSiniri>();
    const cp::SceneObject& bay = s.obj("parknoktasi");
    const cp::SceneObject& halka = s.obj("klavuz");
    const cp::SceneObject& ok = s.obj("park_yonu");
    ASSERT_TRUE(halka.GetComponent<cp::SpriteRenderer>()->enabled());
    ASSERT_TRUE(ok.GetComponent<cp::MeshRenderer>()->enabled());
    for (Vec2 pencere : kPencereler) {
      SCOPED_TRACE(std::to_string(int(pencere.x)) + "x" + std::to_string(int(pencere.y)));
      s.engine().ui().SetScreenSize(pencere);
      s.Run(0.4);  // the view settles on the new shape
      const Vec2 tuval = s.engine().ui().CanvasSize(Vec2(1920.f, 1080.f));
      std::vector<std::pair<std::string, Rect2>> hud;
      HudParcalari(s.obj("arayuz_oyun"), tuval, hud);
      ASSERT_GT(hud.size(), 10u);

      const Vec3 hm = halka.transform().position();
      const float hr = halka.GetComponent<cp::SpriteRenderer>()->size.x * 0.5f;
      const Vec3 oi = ok.transform().TransformPoint(Vec3(0.f, 0.f, 1.f)), oa = ok.transform().TransformPoint(Vec3(0.f, 0.f, -0.4f));
      struct Hedef {
        const char* ne;
        std::vector<Vec3> noktalar;
      } hedefler[] = {
          {"the bay", Koseler(bay, true)},
          {"the guide ring", {hm + Vec3(0.f, hr, 0.f), hm - Vec3(0.f, hr, 0.f), hm + Vec3(hr, 0.f, 0.f), hm - Vec3(hr, 0.f, 0.f)}},
          {"the arrow", {oi, oa}},
          {"the car", Koseler(s.car(), false)},
      };
      for (const Hedef& h : hedefler) {
        ASSERT_FALSE(h.noktalar.empty()) << h.ne;
        std::optional<Rect2> r = Izdusum(kamera, h.noktalar, tuval);
        EXPECT_TRUE(r.has_value()) << h.ne << " lies behind the view";
        if (!r) continue;
        const bool araba = std::string(h.ne) == "the car";
        if (!araba) {
          EXPECT_TRUE(r->min.x >= 0.f && r->min.y >= 0.f && r->max.x <= tuval.x && r->max.y <= tuval.y)
              << h.ne << " at " << Yaz(*r) << " is not wholly on a screen of " << Yaz({Vec2(0.f), tuval});
        }
        for (const auto& [ad, hr2] : hud)
          EXPECT_FALSE(Kesisir(*r, hr2)) << ad << " at " << Yaz(hr2) << " lies over " << h.ne << " at " << Yaz(*r);
      }
    }
  }
}

}  // namespace

namespace {

// On a phone with a notch the whole HUD keeps to the safe area: every control and
// read-out lies inside it, and the top row's buttons still sit beside the read-outs,
// not over them.
TEST(Yerlesim, TheHudKeepsToThePhonesSafeArea) {
  struct Kenarlar {
    float sol, alt, sag, ust;
  } durumlar[] = {{0.f, 0.f, 0.f, 0.f}, {132.f, 0.f, 132.f, 0.f}, {132.f, 63.f, 0.f, 0.f}, {0.f, 0.f, 150.f, 40.f}};
  cptest::ParkSahnesi s(1);
  s.CardAlreadySeen();
  s.TapLevel(1, 1);
  s.Run(1.7);
  ASSERT_TRUE(s.k().parkkontrol);
  s.engine().ui().SetScreenSize(Vec2(2340.f, 1080.f));
  const char* okumalar[] = {"sure_plakasi", "hak_plakasi", "hiz_plakasi", "B_duraklat"};
  for (const Kenarlar& k : durumlar) {
    SCOPED_TRACE("insets " + std::to_string(int(k.sol)) + "," + std::to_string(int(k.alt)) + "," +
                 std::to_string(int(k.sag)) + "," + std::to_string(int(k.ust)));
    s.engine().ui().SetSafeInsets({k.sol, k.alt, k.sag, k.ust});
    s.Run(0.1);
    const Vec2 tuval = s.engine().ui().CanvasSize(Vec2(1920.f, 1080.f));
    const Rect2 guvenli = s.engine().ui().SafeRect(Vec2(1920.f, 1080.f));
    std::vector<std::pair<std::string, Rect2>> hud;
    HudParcalari(s.obj("arayuz_oyun"), tuval, hud);
    ASSERT_GT(hud.size(), 10u);
    for (const auto& [ad, r] : hud)
      EXPECT_TRUE(r.min.x >= guvenli.min.x - 0.5f && r.min.y >= guvenli.min.y - 0.5f &&
                  r.max.x <= guvenli.max.x + 0.5f && r.max.y <= guvenli.max.y + 0.5f)
          << ad << " at " << Yaz(r) << " is outside the safe area " << Yaz(guvenli);
    for (const auto& [ad, r] : hud) {
      const std::string ad_ = ad.substr(ad.rfind('/') + 1);
      if (ad_.rfind("b_", 0) != 0 && ad_ != "b_ustten") continue;  // the driving buttons
      for (const char* okuma : okumalar) {
        const Rect2 o = s.obj(okuma).GetComponent<cp::UIRect>()->CanvasRect();
        EXPECT_FALSE(Kesisir(r, o)) << ad << " at " << Yaz(r) << " lies over " << okuma << " at " << Yaz(o);
      }
    }
  }
}

}  // namespace
