/*
 * Turns plain definitions into scene objects. Each widget builder has Nesne create the named
 * object with its rect, adds the components to that same object, copies the definition's values
 * over and returns the main component, to which the caller can attach its handlers. Captions go
 * through the shared Label template, as a child of a button or dropdown and as a sibling beside a
 * settings control. Nothing is kept here between calls.
 */
#include "scenes/arayuz.h"

#include "boot/DilToText.h"

namespace arayuz {

// Channels are expected in 0..255: the casts wrap instead of clamping, so 256 becomes 0.
cp::Color32 Renk(int r, int g, int b, int a) {
  return cp::Color32{static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b),
                     static_cast<unsigned char>(a)};
}

Yerlesim Orta(cp::Vec2 konum, cp::Vec2 boyut) {
  Yerlesim y;
  y.konum = konum;
  y.boyut = boyut;
  return y;
}

Yerlesim TamEkran() {
  Yerlesim y;
  y.anchorMin = cp::Vec2(0.f);
  y.anchorMax = cp::Vec2(1.f);
  // With the anchors apart the size is added to the parent's, so the default 100 x 100 would
  // overhang it by 50 on each side.
  y.boyut = cp::Vec2(0.f);
  return y;
}

// Example: nokta {1, 1} with konum {-20, -20} puts the rect's top right corner 20 units in from
// the parent's on both axes.
Yerlesim Kose(cp::Vec2 nokta, cp::Vec2 konum, cp::Vec2 boyut) { return Bagli(nokta, nokta, konum, boyut); }

Yerlesim Bagli(cp::Vec2 capa, cp::Vec2 pivot, cp::Vec2 konum, cp::Vec2 boyut) {
  Yerlesim y;
  y.anchorMin = y.anchorMax = capa;
  y.pivot = pivot;
  y.konum = konum;
  y.boyut = boyut;
  return y;
}

cp::UIRect& Rect(cp::SceneObject& o, const Yerlesim& y) {
  auto& r = o.AddComponent<cp::UIRect>();
  r.anchorMin = y.anchorMin;
  r.anchorMax = y.anchorMax;
  r.pivot = y.pivot;
  r.anchoredPosition = y.konum;
  r.sizeDelta = y.boyut;
  return r;
}

cp::Image& ResimVer(cp::SceneObject& o, const Zemin& z, bool tiklamaHedefi) {
  auto& img = o.AddComponent<cp::Image>();
  img.color = z.renk;
  img.sprite = z.sprite;
  img.cornerRadius = z.koseYaricapi;
  // Always written, because a fresh Image is a tap target by default while pictures here are not.
  img.raycastTarget = tiklamaHedefi;
  return img;
}

cp::SceneObject& Nesne(cp::Engine& e, cp::SceneObject* ust, const NesneTanimi& t) {
  cp::SceneObject& o = e.CreateObject(t.ad, ust);
  Rect(o, t.yer);
  return o;
}

cp::Image& Resim(cp::Engine& e, cp::SceneObject* ust, const ResimTanimi& t) {
  return ResimVer(Nesne(e, ust, {t.ad, t.yer}), t.zemin, t.tiklamaHedefi);
}

namespace {

template <class Etiket>
Etiket& Label(cp::Engine& e, cp::SceneObject* ust, const YaziTanimi& t) {
  cp::SceneObject& o = Nesne(e, ust, {t.ad, t.yer});
  auto& l = o.AddComponent<Etiket>();
  l.text = t.metin;
  l.fontSize = t.punto;
  l.bold = t.kalin;
  l.color = t.renk;
  l.align = t.hiza;
  l.fitToRect = t.sigdir;
  // Only a label with a key gets the component, so one without keeps its literal text.
  if (!t.dilAnahtari.empty()) o.AddComponent<DilToText>().Anahtar = t.dilAnahtari;
  if (t.plaka.renk.a != 0) ResimVer(o, t.plaka);
  return l;
}

}  // namespace

cp::Text& Yazi(cp::Engine& e, cp::SceneObject* ust, const YaziTanimi& t) { return Label<cp::Text>(e, ust, t); }

cp::RichText& ZenginYazi(cp::Engine& e, cp::SceneObject* ust, const YaziTanimi& t) {
  return Label<cp::RichText>(e, ust, t);
}

cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const DugmeTanimi& t) {
  cp::SceneObject& o = Nesne(e, ust, {t.ad, t.yer});
  ResimVer(o, t.zemin, true);
  auto& b = o.AddComponent<cp::Button>();
  b.colors = t.renkler;
  b.interactable = t.etkilesimli;
  b.cancel = t.iptal;
  b.preferFocus = t.odakOncelikli;
  // An empty std::function throws when called, so it is never added as a listener.
  if (t.tik) b.AddListener(t.tik);
  if (!t.dilAnahtari.empty() || !t.metin.empty()) {
    Yerlesim y = TamEkran();
    // Negative width narrows the stretched rect: a margin of 20 gives -40, so a 460 wide button
    // has a 420 wide caption, 20 free on either side.
    y.boyut = cp::Vec2(-2.f * t.yaziKenari, 0.f);
    Yazi(e, &o,
         {.ad = t.yaziAdi,
          .yer = y,
          .metin = t.metin,
          .dilAnahtari = t.dilAnahtari,
          .punto = t.punto,
          .kalin = t.kalin,
          .renk = t.yaziRengi});
  }
  return b;
}

cp::Slider& DurumCubugu(cp::Engine& e, cp::SceneObject* ust, const DurumCubuguTanimi& t) {
  cp::SceneObject& o = Nesne(e, ust, {t.ad, t.yer});
  ResimVer(o, t.zemin);
  auto& bar = o.AddComponent<cp::Slider>();
  bar.interactable = false;
  bar.showHandle = false;
  bar.fillColor = t.dolgu;
  bar.minValue = t.alt;
  bar.maxValue = t.ust;
  // The limits go in first, so the setter meets this bar's range and not the default 0..1.
  bar.SetValueWithoutNotify(t.deger);
  return bar;
}

namespace {

// The caption of a settings row, right-aligned so that it ends at the control.
void SatirBasligi(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, cp::Vec2 konum,
                  const std::string& anahtar, float punto) {
  Yazi(e, ust,
       {.ad = ad + "_Etiket",
        .yer = Orta(konum + cp::Vec2(-220.f, 0.f), cp::Vec2(500.f, 70.f)),
        .dilAnahtari = anahtar,
        .punto = punto,
        .hiza = cp::TextAlign::Right});
}

}  // namespace

cp::Toggle& Anahtar(cp::Engine& e, cp::SceneObject* ust, const AnahtarTanimi& t) {
  SatirBasligi(e, ust, t.ad, t.konum, t.etiketAnahtari, t.punto);
  cp::SceneObject& o = Nesne(e, ust, {t.ad, Orta(t.konum + cp::Vec2(150.f, 0.f), cp::Vec2(90.f, 70.f))});
  // Added even when fully transparent, unlike a label's plate.
  ResimVer(o, t.zemin, true);
  auto& tg = o.AddComponent<cp::Toggle>();
  tg.SetIsOnWithoutNotify(t.acik);
  return tg;
}

cp::Dropdown& Secici(cp::Engine& e, cp::SceneObject* ust, const SeciciTanimi& t) {
  SatirBasligi(e, ust, t.ad, t.konum, t.etiketAnahtari, t.punto);
  const cp::Vec2 boyut(300.f, 70.f);
  cp::SceneObject& o = Nesne(e, ust, {t.ad, Orta(t.konum + cp::Vec2(230.f, 0.f), boyut)});
  ResimVer(o, t.zemin, true);
  auto& d = o.AddComponent<cp::Dropdown>();
  for (const std::string& s : t.secenekler) d.options.push_back({s});
  auto& baslik = ZenginYazi(e, &o, {.ad = "Baslik", .yer = Orta(cp::Vec2(0.f), boyut), .renk = t.yaziRengi});
  d.captionText = &baslik;
  // Needs the options and the caption in place; the index starts at 0, so the first option's text
  // is shown.
  d.RefreshShownValue();
  return d;
}

// Tap-target pictures on or under the panel with no nearer widget hand their taps to this one too.
void TiklamaEngeli(cp::SceneObject& panel) {
  // A selectable without handlers: the topmost widget under a tap, so the tap ends here.
  panel.AddComponent<cp::Selectable>();
}

}  // namespace arayuz
