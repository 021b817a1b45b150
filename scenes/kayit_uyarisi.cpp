/*
 * Builds a full-window canvas holding a band that starts hidden, and hands the band, its
 * background and its text to a KayitUyarisi component. That component sits on the canvas, which
 * stays active while the band is off; a tap on the band calls its Kapat.
 */
#include "scenes/kayit_uyarisi.h"

#include "boot/KayitUyarisi.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace sahneler {

void KayitUyarisiKur(cp::Engine& e, const KayitUyarisiYeri& yer) {
  cp::SceneObject& kanvas = e.CreateObject("KayitUyarisi_kanvas");
  kanvas.AddComponent<cp::Canvas>().sortOrder = 100;
  auto& tam = kanvas.AddComponent<cp::UIRect>();
  tam.anchorMin = cp::Vec2(0.f);
  tam.anchorMax = cp::Vec2(1.f);
  tam.sizeDelta = cp::Vec2(0.f);

  // A band hanging from the top edge, clear of the corner buttons.
  cp::SceneObject& bant = e.CreateObject("KayitUyarisi_bant");
  bant.SetParent(&kanvas, false);
  auto& r = bant.AddComponent<cp::UIRect>();
  // Anchor and pivot share x, so yatay 0 lines up left edges and 0.5 centres the band, before
  // konum shifts it.
  r.anchorMin = r.anchorMax = cp::Vec2(yer.yatay, 1.f);
  r.pivot = cp::Vec2(yer.yatay, 1.f);
  r.anchoredPosition = yer.konum;
  r.sizeDelta = yer.boyut;
  auto& zemin = bant.AddComponent<cp::Image>();
  zemin.sprite = "rounded";
  zemin.color = cp::Color32{150, 28, 28, 240};
  auto& dugme = bant.AddComponent<cp::Button>();

  cp::SceneObject& yazi = e.CreateObject("T_kayituyarisi");
  yazi.SetParent(&bant, false);
  auto& yr = yazi.AddComponent<cp::UIRect>();
  yr.anchorMin = cp::Vec2(0.f);
  yr.anchorMax = cp::Vec2(1.f);
  // With stretched anchors this is a margin: the default 1180 x 104 band leaves 1140 x 88 for
  // text.
  yr.sizeDelta = cp::Vec2(-40.f, -16.f);
  auto& t = yazi.AddComponent<cp::Text>();
  t.fontSize = yer.yazi;
  t.color = cp::Color32{255, 255, 255, 255};

  auto& uyari = kanvas.AddComponent<KayitUyarisi>();
  uyari.arayuz = &bant;
  uyari.T_uyari = &t;
  uyari.zemin = &zemin;
  uyari.tekParagraf = yer.tekParagraf;
  dugme.AddListener([&uyari] { uyari.Kapat(); });
  bant.SetActive(false);
}

}  // namespace sahneler
