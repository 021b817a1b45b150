#include "scenes/menu_arayuz.h"

#include "boot/DilToText.h"

namespace menu_arayuz {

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
  img.raycastTarget = false;
  return o;
}

cp::Text& Etiket(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                 const std::string& metin, float yazi, const std::string& anahtar) {
  cp::SceneObject& o = Nesne(e, ust, ad, konum, boyut);
  auto& t = o.AddComponent<cp::Text>();
  t.text = metin;
  t.fontSize = yazi;
  if (!anahtar.empty()) o.AddComponent<DilToText>().Anahtar = anahtar;
  return t;
}

cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum, cp::Vec2 boyut,
                  const std::string& anahtar, std::function<void()> tik) {
  cp::SceneObject& o = Nesne(e, ust, ad, konum, boyut);
  o.AddComponent<cp::Image>().color = Renk(40, 70, 140);
  auto& b = o.AddComponent<cp::Button>();
  if (tik) b.AddListener(std::move(tik));
  Etiket(e, &o, "Yazi", cp::Vec2(0.f), boyut, "", 34.f, anahtar);
  return b;
}

cp::Toggle& Anahtar(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                    const std::string& etiketAnahtari) {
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
  d.RefreshShownValue();
  return d;
}

}  // namespace menu_arayuz
