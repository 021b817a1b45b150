// The boot scene "Yukleyici": the loader with its bar, the language tables and the
// message line for a language file that cannot be read.
#include "scenes/yukleyici.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "boot/Dil.h"
#include "boot/Yukleyici.h"
#include "boot/YuklemeYazisi.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_adi.h"
#include "scenes/reklam_perdesi.h"
#include "scenes/sahneler.h"
#include "scenes/vitrin.h"

namespace sahneler {

namespace {

// The first frame shows the game's name and the bar alone, at once; the showroom behind
// them joins from the second frame and comes up out of the night over a third of a
// second. What it needs to be drawn (programs, targets) is made on that second frame,
// under the cover, so the window shows the game without waiting for it.
class AcilisPerdesi : public cp::Component {
 public:
  std::vector<cp::SceneObject*> gizli;  // hidden until the second frame
  cp::Image* perde = nullptr;           // the night over the showroom, fading out

  void OnFrame() override {
    constexpr double kSure = 0.35;
    if (++kare_ < 2) return;
    if (kare_ == 2) {
      for (cp::SceneObject* o : gizli) o->SetActive(true);
      baslangic_ = engine().time();
    }
    const double t = std::clamp((engine().time() - baslangic_) / kSure, 0.0, 1.0);
    if (perde) perde->color.a = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - t)));
    if (t >= 1.0) {
      if (perde) perde->sceneObject().SetActive(false);
      SetEnabled(false);
    }
  }

 private:
  int kare_ = 0;
  double baslangic_ = 0.0;
};

}  // namespace

void YukleyiciKur(cp::Engine& e) {
  using arayuz::Orta;
  using arayuz::Renk;
  // The rewarded video's cover lives for the whole run; the level scene makes sure of it
  // too, for runs that start there.
  ReklamPerdesiKur(e);
  cp::SceneObject& kamera = e.CreateObject("Kamera");
  kamera.AddComponent<cp::Camera>().clearColor = cp::Vec4(0.08f, 0.1f, 0.18f, 1.f);
  kamera.transform().SetPosition(cp::Vec3(0.f, 0.f, -10.f));

  cp::SceneObject& kanvas = e.CreateObject("Kanvas");
  kanvas.AddComponent<cp::Canvas>();
  // The canvas rect covers the whole window; the content sits around its centre,
  // inside the 1920 x 1080 that every window shows whole.
  arayuz::Rect(kanvas, arayuz::TamEkran());

  // Behind it all, the showroom of the menu: the police car turning, beacons flashing,
  // from the second frame on.
  const cp::Color32 gece = Renk(20, 26, 46);  // the camera's clear colour
  VitrinKokleri vitrin = VitrinKur(e, kamera);
  auto& acilis = e.CreateObject("Acilis_perdesi_denetcisi").AddComponent<AcilisPerdesi>();
  acilis.gizli = {vitrin.set, vitrin.araba};
  acilis.perde = &arayuz::Resim(e, &kanvas, {.ad = "Acilis_perdesi", .yer = arayuz::TamEkran(), .zemin = {gece}});
  for (cp::SceneObject* o : acilis.gizli) o->SetActive(false);
  // The game's name over the car; the bar and its caption under it. The caption (and
  // any other text) waits for the language file.
  OyunAdi(e, &kanvas, cp::Vec2(0.f, 380.f), 100.f);
  auto& bar = arayuz::DurumCubugu(
      e, &kanvas,
      {.ad = "Yukleme_cubugu", .yer = Orta(cp::Vec2(0.f, -330.f), cp::Vec2(1000.f, 36.f)), .dolgu = Renk(250, 200, 40)});
  auto& yazi = e.CreateObject("Yukleme_yazisi_denetcisi").AddComponent<YuklemeYazisi>();
  yazi.cubuk = &bar;
  yazi.yazi = &arayuz::Yazi(e, &kanvas,
                            {.ad = "T_yukleme", .yer = Orta(cp::Vec2(0.f, -394.f), cp::Vec2(800.f, 56.f)), .punto = 34.f,
                             .renk = Renk(200, 215, 235)});
  cp::Text& hata = arayuz::Yazi(e, &kanvas,
                                {.ad = "T_hata", .yer = Orta(cp::Vec2(0.f, -150.f), cp::Vec2(1800.f, 220.f)),
                                 .punto = 32.f, .renk = Renk(255, 120, 110),
                                 .plaka = {Renk(10, 14, 26, 0), "rounded"}});

  // The loader starts before the language tables so that it sees only this pass's
  // read failures.
  auto& yukleyici = e.CreateObject("Yukleyici").AddComponent<Yukleyici>();
  yukleyici.yukleyici = &bar;
  yukleyici.T_hata = &hata;
  e.CreateObject("Dil").AddComponent<Dil>();
}

}  // namespace sahneler
