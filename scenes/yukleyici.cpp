// The boot scene "Yukleyici": the loader with its bar, the language tables and the
// message line for a language file that cannot be read.
#include "scenes/yukleyici.h"

#include "boot/Dil.h"
#include "boot/Yukleyici.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/menu_arayuz.h"
#include "scenes/sahneler.h"

namespace sahneler {

void YukleyiciKur(cp::Engine& e) {
  using namespace menu_arayuz;
  cp::SceneObject& kamera = e.CreateObject("Kamera");
  kamera.AddComponent<cp::Camera>().clearColor = cp::Vec4(0.08f, 0.1f, 0.18f, 1.f);
  kamera.transform().SetPosition(cp::Vec3(0.f, 0.f, -10.f));

  cp::SceneObject& kanvas = e.CreateObject("Kanvas");
  kanvas.AddComponent<cp::Canvas>();
  // The canvas rect covers the whole window; the content sits around its centre,
  // inside the 1920 x 1080 that every window shows whole.
  auto& kok = kanvas.AddComponent<cp::UIRect>();
  kok.anchorMin = cp::Vec2(0.f);
  kok.anchorMax = cp::Vec2(1.f);
  kok.sizeDelta = cp::Vec2(0.f);

  // The background covers the whole window, whatever its shape.
  auto& arkaplan = *Panel(e, &kanvas, "Arkaplan", cp::Vec2(0.f), cp::Vec2(0.f), Renk(18, 24, 48)).GetComponent<cp::UIRect>();
  arkaplan.anchorMin = cp::Vec2(0.f);
  arkaplan.anchorMax = cp::Vec2(1.f);
  arkaplan.sizeDelta = cp::Vec2(0.f);
  // No language is loaded yet: the boot screen's texts are fixed.
  OyunAdi(e, &kanvas, cp::Vec2(0.f, 200.f), 110.f);
  auto& bar = DurumCubugu(e, &kanvas, "Yukleme_cubugu", cp::Vec2(0.f, -160.f), cp::Vec2(1000.f, 36.f),
                          Renk(250, 200, 40), 1.f);
  cp::Text& hata = Etiket(e, &kanvas, "T_hata", cp::Vec2(0.f, -330.f), cp::Vec2(1800.f, 220.f), "", 32.f);
  hata.color = Renk(255, 120, 110);

  // The loader starts before the language tables so that it sees only this pass's
  // read failures.
  auto& yukleyici = e.CreateObject("Yukleyici").AddComponent<Yukleyici>();
  yukleyici.yukleyici = &bar;
  yukleyici.T_hata = &hata;
  e.CreateObject("Dil").AddComponent<Dil>();
}

}  // namespace sahneler
