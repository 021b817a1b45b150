#include "scenes/surus_kontrolleri.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>

#include "boot/Dil.h"
#include "platform/input.h"
#include "vehicle/Arac_kamera.h"
#include "vehicle/Arac_sistem_cakar.h"
#include "vehicle/Arac_sistem_far.h"
#include "vehicle/Arac_sistem_siren.h"
#include "vehicle/ButonYazisi.h"
#include "vehicle/SliderJoyStick.h"
#include "vehicle/SurusKisayollari.h"

namespace surus_kontrolleri {

namespace {

using arayuz::Kose;
using cp::Vec2;

constexpr float kKenar = 40.f;              // screen margin
constexpr Vec2 kDikey{140.f, 300.f};        // brake and throttle tracks, about a quarter of the screen high
constexpr float kAra = 80.f;                // gap between brake and throttle
constexpr float kAlt = kKenar + 40.f;       // from the bottom edge

// The equipment panels: above the sliders' captions, against the side edges.
constexpr Vec2 kAcici{250.f, 100.f};        // the button a folded panel shows
constexpr float kKumandaAlt = 340.f;        // over the steering slider's caption
constexpr float kSirenAlt = 480.f;          // over the brake and throttle captions
constexpr float kPanelGenislik = 480.f;
constexpr Vec2 kAnahtar{206.f, 80.f};       // one switch of a panel
constexpr float kAralik = 20.f, kSatir = 12.f, kUstBosluk = 96.f, kIcKenar = 24.f;

// A touch slider that springs back and publishes its axis, with its caption outside
// the track (above it), clear of the knob wherever the knob is.
SliderJoyStick& Kaydirici(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, const std::string& axis,
                          const std::string& baslik, Vec2 corner, Vec2 inset, Vec2 size, float lo, bool dikey) {
  cp::SceneObject& o = arayuz::Nesne(e, &ekran, {"slider_" + axis, Kose(corner, inset, size)});
  arayuz::ResimVer(o, {t.izRengi, "rounded"}, true);
  auto& s = o.AddComponent<cp::Slider>();
  s.minValue = lo;
  s.maxValue = 1.f;
  s.direction = dikey ? cp::Slider::Direction::BottomToTop : cp::Slider::Direction::LeftToRight;
  s.SetValueWithoutNotify(0.f);
  auto& j = o.AddComponent<SliderJoyStick>();
  j.AxisName = axis;
  // The caption sits on its own dark plate so kerbs and sky behind it do not swallow it.
  const float w = std::clamp(size.x, 170.f, 240.f);
  arayuz::Yazi(e, &o,
               {.ad = "yazi",
                .yer = arayuz::Bagli(Vec2(0.5f, 1.f), Vec2(0.5f, 0.f), Vec2(0.f, 12.f), Vec2(w, 48.f)),
                .dilAnahtari = baslik,
                .punto = t.punto,
                .kalin = true,
                .plaka = {t.plakaRengi, "rounded"}});
  return j;
}

// A button of the driving screen itself (camera, indicators, panel openers).
cp::Button& SurusDugmesi(cp::Engine& e, cp::SceneObject& ust, const Tanim& t, const std::string& ad,
                         const arayuz::Yerlesim& yer, const std::string& anahtar, const std::string& metin,
                         std::function<void()> tik) {
  return arayuz::Dugme(e, &ust,
                       {.ad = ad,
                        .yer = yer,
                        .dilAnahtari = anahtar,
                        .metin = metin,
                        .zemin = {t.dugmeRengi, "rounded"},
                        .yaziAdi = "yazi",
                        .punto = t.dugmePunto,
                        .tik = std::move(tik)});
}

// Puts drawn icons (sprite and colour each) in a row over a button's caption, the caption
// moved down under them in a smaller size.
void Simgeler(cp::Engine& e, cp::Button& b, std::initializer_list<std::pair<const char*, cp::Color32>> simgeler) {
  cp::SceneObject& o = b.sceneObject();
  const Vec2 boyut = o.GetComponent<cp::UIRect>()->sizeDelta;
  const float d = std::min(40.f, boyut.y * 0.4f), y = boyut.y * 0.5f - 8.f - d * 0.5f;
  float x = -(static_cast<float>(simgeler.size()) - 1.f) * d * 0.45f;
  for (const auto& [sprite, renk] : simgeler) {
    arayuz::Resim(e, &o, {std::string("simge_") + sprite, arayuz::Orta(Vec2(x, y), Vec2(d)), {renk, sprite}});
    x += d * 0.9f;
  }
  if (cp::SceneObject* yazi = o.FindChild("yazi")) {
    auto* r = yazi->GetComponent<cp::UIRect>();
    const float ust = 8.f + d;  // the icons' row from the button's top
    r->anchorMin = Vec2(0.f);
    r->anchorMax = Vec2(1.f);
    r->sizeDelta = Vec2(-12.f, -ust - 4.f);
    r->anchoredPosition = Vec2(0.f, -(ust - 4.f) * 0.5f);
    if (auto* l = yazi->GetComponent<cp::LabelBase>()) {
      l->fontSize = std::min(l->fontSize, 28.f);
      l->fitToRect = true;
    }
  }
}

// A folding panel: the opener that a folded panel shows, the panel with its title and
// the close button top-right.
struct Katlanir {
  cp::Button* ac;
  cp::SceneObject* panel;
  cp::Button* kapat;
};
Katlanir KatlanirPanel(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, const std::string& acAdi,
                       const std::string& acAnahtar, const std::string& panelAdi, const std::string& kapatAdi,
                       const std::string& baslik, Vec2 kose, Vec2 acKonum, Vec2 panelKonum, float yukseklik) {
  Katlanir k{};
  cp::SceneObject& panel =
      arayuz::Resim(e, &ekran, {panelAdi, Kose(kose, panelKonum, Vec2(kPanelGenislik, yukseklik)), {t.panelRengi, "rounded"}})
          .sceneObject();
  arayuz::TiklamaEngeli(panel);  // a tap between the switches stops at the panel
  arayuz::Yazi(e, &panel,
               {.ad = "baslik",
                .yer = Kose(Vec2(0.f, 1.f), Vec2(kIcKenar, -18.f), Vec2(330.f, 60.f)),
                .dilAnahtari = baslik,
                .punto = t.punto,
                .kalin = true,
                .hiza = cp::TextAlign::Left});
  k.panel = &panel;
  k.kapat = &SurusDugmesi(e, panel, t, kapatAdi, Kose(Vec2(1.f, 1.f), Vec2(-16.f, -12.f), Vec2(90.f, 70.f)), "", "X", {});
  k.ac = &SurusDugmesi(e, ekran, t, acAdi, Kose(kose, acKonum, kAcici), acAnahtar, "", {});
  panel.SetActive(false);
  return k;
}

// A switch of an equipment panel in column `sutun` (0, 1; -1 spans both) of row
// `satir`: white (off) until its component tints it red; its caption stays readable.
cp::Button& Anahtar(cp::Engine& e, cp::SceneObject& panel, const Tanim& t, const std::string& ad, int sutun, int satir,
                    const std::string& anahtar, std::function<void()> tik, const std::string& metin = "") {
  const float x = kIcKenar + std::max(sutun, 0) * (kAnahtar.x + kAralik);
  const float y = -kUstBosluk - satir * (kAnahtar.y + kSatir);
  const Vec2 boyut = sutun < 0 ? Vec2(2.f * kAnahtar.x + kAralik, kAnahtar.y) : kAnahtar;
  cp::Button& b = arayuz::Dugme(e, &panel,
                                {.ad = ad,
                                 .yer = Kose(Vec2(0.f, 1.f), Vec2(x, y), boyut),
                                 .dilAnahtari = anahtar,
                                 .metin = metin,
                                 .zemin = {t.anahtarRengi, "rounded"},
                                 .yaziAdi = "yazi",
                                 .punto = t.punto,
                                 .yaziKenari = 8.f,
                                 .renkler = {.normalColor = arayuz::kBeyaz, .highlightedColor = arayuz::kBeyaz},
                                 .tik = std::move(tik)});
  if (cp::SceneObject* yazi = b.sceneObject().FindChild("yazi")) yazi->AddComponent<ButonYazisi>().zemin = t.anahtarRengi;
  return b;
}

float PanelYuksekligi(int satirlar) { return kUstBosluk + satirlar * (kAnahtar.y + kSatir) - kSatir + kIcKenar; }

// Indicators: where the scene puts them (by default one at each side of the bottom
// middle, where no slider reaches). Each shows an arrow to its side, no words.
void SinyallerKur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, Arac_sistem_far* far, SurusEkrani& s,
                  SurusKisayollari& tuslar) {
  auto sinyal = [&](const char* ad, const arayuz::Yerlesim& yer, int yon) {
    cp::Button& d = SurusDugmesi(e, ekran, t, ad, yer, "", "", [far, yon] { far->sinyal_ac(yon); });
    arayuz::Resim(e, &d.sceneObject(), {"ok", arayuz::Orta(Vec2(0.f), Vec2(60.f)), {t.okRengi, "arrow"}})
        .transform()
        .SetLocalEulerAngles(cp::Vec3(0.f, 0.f, yon == 1 ? 180.f : 0.f));
    return &d;
  };
  s.sinyalSol = sinyal("b_sinyal_sol", t.sinyalSolYeri, 1);
  s.sinyalSag = sinyal("b_sinyal_sag", t.sinyalSagYeri, 2);
  tuslar.DugmeEkle(s.sinyalSol);
  tuslar.DugmeEkle(s.sinyalSag);
}

// The beacon remote, against the left edge: the system, its mode (the button shows the
// mode the bar is in), the side and rear lamps and the spotlights.
void KumandaKur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, Arac_sistem_cakar* c, KumandaPaneli& k,
                SurusKisayollari& tuslar) {
  Katlanir p = KatlanirPanel(e, ekran, t, "B_kumanda_ac", "cakar_kumanda", "kumanda_opened", "B_kumanda_kapat",
                             "cakar_baslik", Vec2(0.f, 0.f), Vec2(kKenar + 20.f, kKumandaAlt),
                             Vec2(kKenar, kKumandaAlt - 40.f), PanelYuksekligi(4));
  k.ac = p.ac;
  k.panel = p.panel;
  k.kapat = p.kapat;
  // The light bar's two colours, a red and a blue lamp.
  Simgeler(e, *k.ac, {{"circle", arayuz::Renk(240, 60, 55)}, {"circle", arayuz::Renk(70, 140, 255)}});
  k.ac->AddListener([c] { c->kumanda_ac(); });
  k.kapat->AddListener([c] { c->kumanda_kapat(); });
  cp::SceneObject& panel = *p.panel;
  k.b_sistemonof = &Anahtar(e, panel, t, "b_sistemonof", 0, 0, "cakar_sistem", [c] { c->cakarsistemi_ackapat(); });
  auto modMetni = [c] {
    std::string ad = Dil::Al("cakar_mod");
    return (ad.empty() ? "" : ad + " ") + std::to_string(c->modu());
  };
  k.b_mod = &Anahtar(e, panel, t, "b_mod", 1, 0, "", {}, modMetni());
  cp::Text* modYazisi = k.b_mod->sceneObject().FindChild("yazi")->GetComponent<cp::Text>();
  k.b_mod->AddListener([c, modYazisi, modMetni] {
    c->moddegistir();
    modYazisi->SetText(modMetni());
  });
  k.b_yancakar_sol = &Anahtar(e, panel, t, "b_yancakar_sol", 0, 1, "cakar_yan_sol", [c] { c->yancakarlar_ackapat(1); });
  k.b_yancakar_sag = &Anahtar(e, panel, t, "b_yancakar_sag", 1, 1, "cakar_yan_sag", [c] { c->yancakarlar_ackapat(2); });
  k.b_arkaisiklar = &Anahtar(e, panel, t, "b_arkaisiklar", -1, 2, "cakar_arka", [c] { c->arkacakarlar_ackapat(); });
  k.b_solprojektor =
      &Anahtar(e, panel, t, "b_solprojektor", 0, 3, "cakar_projektor_sol", [c] { c->projektor_ackapat(1); });
  k.b_sagprojektor =
      &Anahtar(e, panel, t, "b_sagprojektor", 1, 3, "cakar_projektor_sag", [c] { c->projektor_ackapat(2); });

  c->B_kumanda_ac = &k.ac->sceneObject();
  c->kumanda_opened = &panel;
  c->b_sistemonof = k.b_sistemonof;
  c->b_arkaisiklar = k.b_arkaisiklar;
  c->b_yancakar_sol = k.b_yancakar_sol;
  c->b_yancakar_sag = k.b_yancakar_sag;
  c->b_solprojektor = k.b_solprojektor;
  c->b_sagprojektor = k.b_sagprojektor;

  for (cp::Button* d : {k.ac, k.kapat, k.b_sistemonof, k.b_mod, k.b_arkaisiklar, k.b_yancakar_sol, k.b_yancakar_sag,
                        k.b_solprojektor, k.b_sagprojektor})
    tuslar.DugmeEkle(d);
}

// The siren panel, against the right edge: the three sirens, the single one and the horn.
void SirenKur(cp::Engine& e, cp::SceneObject& ekran, const Tanim& t, Arac_sistem_siren* sr, SirenPaneli& k,
              SurusKisayollari& tuslar) {
  Katlanir p = KatlanirPanel(e, ekran, t, "B_siren_ac", "siren_ac", "siren_opened", "B_siren_kapat", "siren_baslik",
                             Vec2(1.f, 0.f), Vec2(-kKenar - 20.f, kSirenAlt), Vec2(-kKenar, kSirenAlt - 10.f),
                             PanelYuksekligi(3));
  k.ac = p.ac;
  k.panel = p.panel;
  k.kapat = p.kapat;
  Simgeler(e, *k.ac, {{"beacon", arayuz::Renk(255, 96, 80)}});
  cp::Button* ac = p.ac;
  cp::SceneObject* panelObj = p.panel;
  ac->AddListener([ac, panelObj] {
    ac->sceneObject().SetActive(false);
    panelObj->SetActive(true);
  });
  k.kapat->AddListener([ac, panelObj] {
    ac->sceneObject().SetActive(true);
    panelObj->SetActive(false);
  });
  cp::SceneObject& panel = *p.panel;
  k.b_siren1 = &Anahtar(e, panel, t, "b_siren1", 0, 0, "siren_1", [sr] { sr->Siren1(); });
  k.b_siren2 = &Anahtar(e, panel, t, "b_siren2", 1, 0, "siren_2", [sr] { sr->Siren2(); });
  k.b_siren3 = &Anahtar(e, panel, t, "b_siren3", 0, 1, "siren_3", [sr] { sr->Siren3(); });
  k.b_teksiren = &Anahtar(e, panel, t, "b_teksiren", 1, 1, "siren_tek", [sr] { sr->Teksiren(); });
  k.b_korna = &Anahtar(e, panel, t, "b_korna", -1, 2, "siren_korna", [sr] { sr->Korna(); });
  Simgeler(e, *k.b_korna, {{"horn", arayuz::Renk(40, 48, 70)}});
  sr->b_siren1 = k.b_siren1;
  sr->b_siren2 = k.b_siren2;
  sr->b_siren3 = k.b_siren3;
  sr->b_teksiren = k.b_teksiren;
  sr->b_korna = k.b_korna;

  tuslar.ortuDegisti = [sr](bool ortulu) { sr->Beklet(ortulu); };
  for (cp::Button* d : {k.ac, k.kapat, k.b_siren1, k.b_siren2, k.b_siren3, k.b_teksiren, k.b_korna})
    tuslar.DugmeEkle(d);
}

}  // namespace

SurusEkrani Kur(cp::Engine& e, cp::SceneObject& kok, const Tanim& t) {
  // Every control keeps to the safe area, clear of a phone's notch and rounded corners,
  // as the read-outs beside them do.
  cp::SceneObject& ekran = arayuz::Nesne(e, &kok, {"surus_guvenli_alan", arayuz::TamEkran()});
  ekran.AddComponent<cp::SafeArea>();
  SurusEkrani s;
  const Basliklar& b = t.basliklar;
  s.kaydiricilar.direksiyon = &Kaydirici(e, ekran, t, cp::kAxisSteer, b.direksiyon, Vec2(0.f, 0.f),
                                         Vec2(kKenar + 20.f, kAlt), t.direksiyonBoyu, -1.f, false);
  s.kaydiricilar.gaz = &Kaydirici(e, ekran, t, cp::kAxisThrottle, b.gaz, Vec2(1.f, 0.f), Vec2(-kKenar - 20.f, kAlt),
                                  kDikey, -1.f, true);
  s.kaydiricilar.fren = &Kaydirici(e, ekran, t, cp::kAxisBrake, b.fren, Vec2(1.f, 0.f),
                                   Vec2(-kKenar - 20.f - kDikey.x - kAra, kAlt), kDikey, 0.f, true);

  auto& tuslar = ekran.AddComponent<SurusKisayollari>();
  tuslar.geriTusu = t.geriTusu;
  tuslar.ortuler = t.ortuler;
  s.tuslar = &tuslar;

  if (Arac_kamera* kamera = t.kamera) {
    s.kamera = &SurusDugmesi(e, ekran, t, "b_kamera", t.kameraYeri, b.kamera, "", [kamera] { kamera->vrsdegistir(); });
    Simgeler(e, *s.kamera, {{"camera", arayuz::kBeyaz}});
    tuslar.DugmeEkle(s.kamera);
  }
  if (t.far) SinyallerKur(e, ekran, t, t.far, s, tuslar);
  if (t.cakar) KumandaKur(e, ekran, t, t.cakar, s.kumanda, tuslar);
  if (t.siren) SirenKur(e, ekran, t, t.siren, s.siren, tuslar);
  return s;
}

}  // namespace surus_kontrolleri
