/*
 * Assembles UI parts by layering components on a named rect. Nesne makes that rect, and the other
 * widget builders go through it, directly or by way of Etiket, Panel or Simge. Most hand back a
 * reference to what they made, so the caller can go on to style it or attach listeners, as Dugme
 * does when it makes its caption bold. Nothing is kept here between calls.
 */
#include "scenes/menu_arayuz.h"

#include <algorithm>

#include "boot/DilToText.h"

namespace menu_arayuz {

// The casts keep only the low eight bits, so channels must lie in 0 to 255: 256 would turn into 0.
cp::Color32 Renk(int r, int g, int b, int a) {
  return cp::Color32{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                     static_cast<unsigned char>(a)};
}

cp::SceneObject& Nesne(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut) {
  cp::SceneObject& o = e.CreateObject(ad, ust);
  auto& r = o.AddComponent<cp::UIRect>();
  r.anchoredPosition = konum;
  r.sizeDelta = boyut;
  return o;
}

cp::SceneObject& Panel(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                       cp::Color32 renk) {
  cp::SceneObject& o = Nesne(e, ust, ad, konum, boyut);
  auto& img = o.AddComponent<cp::Image>();
  img.color = renk;
  // A backdrop takes no taps, so it can't swallow those meant for controls it overlaps.
  img.raycastTarget = false;
  return o;
}

cp::Text& Etiket(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                 const std::string& metin, float yazi, const std::string& anahtar) {
  cp::SceneObject& o = Nesne(e, ust, ad, konum, boyut);
  auto& t = o.AddComponent<cp::Text>();
  t.text = metin;
  t.fontSize = yazi;
  // The component is attached only for a non-empty key; a label without one, such as the game's
  // name, keeps metin.
  if (!anahtar.empty()) o.AddComponent<DilToText>().Anahtar = anahtar;
  return t;
}

cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                  const std::string& anahtar, std::function<void()> tik) {
  cp::SceneObject& o = Nesne(e, ust, ad, konum, boyut);
  auto& img = o.AddComponent<cp::Image>();
  img.color = Renk(38, 84, 170);
  img.sprite = "rounded";
  auto& b = o.AddComponent<cp::Button>();
  // An empty std::function would throw when called, so a button without an action gets no
  // listener.
  if (tik) b.AddListener(std::move(tik));
  // The caption is 24 units narrower than the button, 12 on each side: 396 wide on a 420 button.
  Etiket(e, &o, "Yazi", cp::Vec2(0.f), boyut - cp::Vec2(24.f, 0.f), "", 34.f, anahtar).bold = true;
  return b;
}

cp::Image& Simge(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                 const std::string& sprite, cp::Color32 renk) {
  auto& img = Nesne(e, ust, ad, konum, boyut).AddComponent<cp::Image>();
  img.sprite = sprite;
  img.color = renk;
  img.raycastTarget = false;
  return img;
}

cp::Slider& DurumCubugu(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                        cp::Color32 dolgu, float ustDeger) {
  cp::SceneObject& cubuk = Nesne(e, ust, ad, konum, boyut);
  auto& zemin = cubuk.AddComponent<cp::Image>();
  zemin.color = Renk(20, 32, 62);
  zemin.sprite = "rounded";
  auto& bar = cubuk.AddComponent<cp::Slider>();
  bar.interactable = false;
  bar.showHandle = false;
  bar.fillColor = dolgu;
  bar.minValue = 0.f;
  bar.maxValue = ustDeger;
  // The range is set before the value, and the start at 0 raises no change event.
  bar.SetValueWithoutNotify(0.f);
  return bar;
}

void OyunAdi(cp::Engine& e, cp::SceneObject* ust, cp::Vec2 konum, float boy) {
  auto& t = Etiket(e, ust, "T_oyunadi", konum, cp::Vec2(boy * 9.f, boy * 1.4f), "ÇAKAR PARK", boy);
  t.bold = true;
  // The bar under the name: red on the left, blue on the right, as on a light bar.
  const float w = boy * 6.4f, h = std::max(8.f, boy * 0.11f), y = konum.y - boy * 0.82f;
  // Each half is w / 2 wide and centred w / 4 from the middle, so the two meet at konum.x. With
  // boy 100, w is 640: the halves are 320 wide, centred 160 to either side, 82 below the name's
  // centre and 11 high.
  Panel(e, ust, "Cakar_kirmizi", cp::Vec2(konum.x - w / 4, y), cp::Vec2(w / 2, h), Renk(225, 38, 38));
  Panel(e, ust, "Cakar_mavi", cp::Vec2(konum.x + w / 4, y), cp::Vec2(w / 2, h), Renk(40, 110, 235));
  // A beacon at each end: a soft halo behind a bright lamp.
  const float d = boy * 0.36f, x = w / 2 + d * 1.1f;
  // Each halo is created before its lamp so that the lamp lies on top. With boy 100 the lamp is 36
  // wide and sits 359.6 from the middle; its 64.8 halo begins at 327.2, just past the bar's end at
  // 320.
  Simge(e, ust, "Cakar_sol_hale", cp::Vec2(konum.x - x, y), cp::Vec2(d * 1.8f), "circle", Renk(225, 38, 38, 70));
  Simge(e, ust, "Cakar_sol", cp::Vec2(konum.x - x, y), cp::Vec2(d), "circle", Renk(255, 70, 60));
  Simge(e, ust, "Cakar_sag_hale", cp::Vec2(konum.x + x, y), cp::Vec2(d * 1.8f), "circle", Renk(40, 110, 235, 70));
  Simge(e, ust, "Cakar_sag", cp::Vec2(konum.x + x, y), cp::Vec2(d), "circle", Renk(80, 150, 255));
}

cp::Toggle& Anahtar(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                    const std::string& etiketAnahtari) {
  // The right-aligned label ends 30 right of konum and the switch begins at 105, so captions of
  // any length finish beside it.
  Etiket(e, ust, ad + "_Etiket", konum + cp::Vec2(-220.f, 0.f), cp::Vec2(500.f, 70.f), "", 36.f, etiketAnahtari)
      .align = cp::TextAlign::Right;
  cp::SceneObject& o = Nesne(e, ust, ad, konum + cp::Vec2(150.f, 0.f), cp::Vec2(90.f, 70.f));
  o.AddComponent<cp::Image>().color = Renk(230, 230, 230);
  return o.AddComponent<cp::Toggle>();
}

cp::Dropdown& Secici(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                     const std::string& etiketAnahtari, std::initializer_list<const char*> secenekler) {
  Etiket(e, ust, ad + "_Etiket", konum + cp::Vec2(-220.f, 0.f), cp::Vec2(500.f, 70.f), "", 36.f, etiketAnahtari)
      .align = cp::TextAlign::Right;
  cp::SceneObject& o = Nesne(e, ust, ad, konum + cp::Vec2(230.f, 0.f), cp::Vec2(300.f, 70.f));
  o.AddComponent<cp::Image>().color = Renk(230, 230, 230);
  auto& d = o.AddComponent<cp::Dropdown>();
  for (const char* s : secenekler) d.options.push_back({s});
  cp::SceneObject& yazi = Nesne(e, &o, "Baslik", cp::Vec2(0.f), cp::Vec2(300.f, 70.f));
  auto& rt = yazi.AddComponent<cp::RichText>();
  rt.color = Renk(20, 20, 20);
  d.captionText = &rt;
  // Called last, once the options and the caption text are in place, since it draws on both.
  d.RefreshShownValue();
  return d;
}

}  // namespace menu_arayuz
