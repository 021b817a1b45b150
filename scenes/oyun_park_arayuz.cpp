// The level scene's canvas: level selection with the level boxes, the HUD with the clock,
// HP bar, pause button and drive sliders, the start cover, the result panel with its
// stars and animations, the pause menu and the loading overlay.
#include <functional>
#include <algorithm>
#include <memory>
#include <string>

#include "boot/Dil.h"
#include "levels/BaslangicBasligi.h"
#include "levels/BolumKatalogu.h"
#include "levels/CarpmaEtkisi.h"
#include "levels/GorevSonu.h"
#include "levels/HakGostergesi.h"
#include "levels/IlkIpucu.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "menus/Hazirlik.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_park_parcalar.h"
#include "vehicle/GeriIsareti.h"

namespace oyunpark {

using arayuz::Orta;
using arayuz::TamEkran;
using arayuz::Yerlesim;
using cp::Color32;
using cp::Vec2;

namespace {
constexpr Color32 kBeyaz{255, 255, 255, 255};
constexpr Color32 kPanel{28, 42, 70, 255};
constexpr Color32 kKutu{44, 66, 104, 255};
constexpr Color32 kMavi{40, 110, 200, 255};
constexpr Color32 kYesil{46, 150, 80, 255};
constexpr Color32 kKirmizi{170, 40, 40, 255};
constexpr Color32 kGri{90, 96, 110, 255};
constexpr Color32 kAltin{222, 210, 49, 255};
constexpr Color32 kYildizBos{60, 74, 100, 255};
constexpr Color32 kSoluk{200, 215, 235, 255};
constexpr Color32 kPlaka{10, 16, 30, 170};

// The scene's buttons: rounded, in `renk`, the caption in the child "Text".
cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, const Yerlesim& yer,
                  const std::string& anahtar, Color32 renk, std::function<void()> tik, float punto = 40.f) {
  return arayuz::Dugme(
      e, ust, {.ad = ad, .yer = yer, .dilAnahtari = anahtar, .zemin = {renk, "rounded"}, .punto = punto, .tik = std::move(tik)});
}

// A full-screen cover of one colour that catches every tap beneath it.
cp::SceneObject& Ortu(cp::Engine& e, cp::SceneObject& canvas, const std::string& ad, Color32 renk) {
  cp::SceneObject& o = arayuz::Nesne(e, &canvas, {ad, TamEkran()});
  arayuz::ResimVer(o, {renk}, true);
  arayuz::TiklamaEngeli(o);
  return o;
}

// A rounded panel in the scene's panel colour.
cp::SceneObject& YuvarlakPanel(cp::Engine& e, cp::SceneObject& ust, const std::string& ad, const Yerlesim& yer) {
  cp::SceneObject& p = arayuz::Nesne(e, &ust, {ad, yer});
  arayuz::ResimVer(p, {kPanel, "rounded", 44.f}, true);
  return p;
}

std::shared_ptr<cp::AnimationClip> Klip(std::string name, std::vector<cp::AnimationKey> keys) {
  auto c = std::make_shared<cp::AnimationClip>();
  c->name = std::move(name);
  c->keys = std::move(keys);
  return c;
}

cp::AnimationKey Konum(float t, Vec2 p) {
  cp::AnimationKey k;
  k.time = t;
  k.hasPosition = true;
  k.position = p;
  return k;
}

cp::AnimationKey Olcek(float t, float s) {
  cp::AnimationKey k;
  k.time = t;
  k.hasScale = true;
  k.scale = cp::Vec3(s);
  return k;
}

cp::AnimationKey Renk(float t, cp::Vec4 c) {
  cp::AnimationKey k;
  k.time = t;
  k.hasColor = true;
  k.color = c;
  return k;
}

cp::Animation& Animasyon(cp::SceneObject& o, std::shared_ptr<cp::AnimationClip> clip) {
  auto& a = o.AddComponent<cp::Animation>();
  a.clip = std::move(clip);
  return a;
}

// One tile of a level panel: the number over the level's name, the stars (or the
// lock), the best time; its colour tells locked, open, won and the next to play apart.
void BolumKutusuKur(cp::Engine& e, cp::SceneObject& panel, int gorev, int bolum, bool sonraki, Vec2 konum,
                    const BolumKatalogu& katalog) {
  std::string ad = "B_G" + std::to_string(gorev) + "_B" + std::to_string(bolum);
  cp::SceneObject& o = arayuz::Nesne(e, &panel, {ad, Orta(konum, Vec2(300.f, 290.f))});
  arayuz::ResimVer(o, {kKutu, "rounded"}, true);
  auto& kutu = o.AddComponent<Bolumkutusu>();
  kutu.gorevno = gorev;
  kutu.bolumno = bolum;
  kutu.sonrakibolummevcut = sonraki;
  kutu.zemin_kilitli = Color32{30, 36, 50, 255};
  kutu.zemin_acik = kKutu;
  kutu.zemin_kazanildi = Color32{30, 92, 90, 255};
  kutu.zemin_siradaki = Color32{200, 118, 22, 255};
  // A star not earned is a dark socket, so only won stars shine.
  kutu.renk_normal = Color32{22, 30, 48, 255};
  auto& b = o.AddComponent<cp::Button>();
  b.AddListener([&kutu] { kutu.oyna(); });
  arayuz::Yazi(e, &o, {.ad = "T_bolumno", .yer = Orta(Vec2(0.f, 74.f), Vec2(280.f, 88.f)), .punto = 76.f, .kalin = true});
  // The level's name: its language entry, or the name in its data.
  const std::string anahtar = BolumKatalogu::AdAnahtari(gorev, bolum);
  const bool dilde = !Dil::Bak(anahtar).empty();
  arayuz::Yazi(e, &o,
               {.ad = "T_ad", .yer = Orta(Vec2(0.f, 14.f), Vec2(280.f, 40.f)), .metin = dilde ? "" : katalog.Ad(gorev, bolum),
                .dilAnahtari = dilde ? anahtar : "", .punto = 27.f, .renk = kSoluk, .sigdir = true});
  arayuz::Yazi(e, &o, {.ad = "T_sure", .yer = Orta(Vec2(0.f, -110.f), Vec2(280.f, 40.f)), .punto = 30.f, .renk = kSoluk,
                       .sigdir = true});
  for (int k = 1; k <= 3; ++k)
    arayuz::Resim(e, &o,
                  {"Yildiz" + std::to_string(k), Orta(Vec2(-76.f + 76.f * (k - 1), -52.f), Vec2(60.f, 60.f)),
                   {kutu.renk_normal, "star"}});
  arayuz::Resim(e, &o, {"Kilit", Orta(Vec2(0.f, -54.f), Vec2(62.f, 72.f)), {Color32{150, 156, 172, 255}, "lock"}});
}

// A page-turning button with an arrow for a caption.
cp::Button& SayfaDugmesi(cp::Engine& e, cp::SceneObject& ust, const std::string& ad, Vec2 konum, const char* ok,
                         std::function<void()> tik) {
  return arayuz::Dugme(e, &ust,
                       {.ad = ad, .yer = Orta(konum, Vec2(240.f, 110.f)), .metin = ok, .zemin = {kMavi, "rounded"},
                        .punto = 56.f, .tik = std::move(tik)});
}

cp::SceneObject& HazirlikPaneli(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k, Hazirlik& hazirlik,
                                const BolumKatalogu& katalog) {
  // Opaque: nothing of the lot or the idle HUD shows through.
  cp::SceneObject& p = Ortu(e, canvas, "arayuz_hazirlik", Color32{14, 22, 38, 255});
  arayuz::Yazi(e, &p,
               {.ad = "baslik", .yer = Orta(Vec2(0.f, 430.f), Vec2(1400.f, 100.f)), .dilAnahtari = "park_bolumsec",
                .punto = 64.f, .kalin = true});
  hazirlik.Gorevler.assign(3, nullptr);
  // Ten boxes a page, in two rows of five: the widest row fits a 4:3 screen.
  const int sutun = 5, satirSayisi = 2, sayfaBasina = sutun * satirSayisi;
  for (int g = 1; g <= 2; ++g) {
    cp::SceneObject& gp = arayuz::Nesne(e, &p, {"gorev" + std::to_string(g) + "_paneli", TamEkran()});
    arayuz::Yazi(e, &gp,
                 {.ad = "gorev_adi", .yer = Orta(Vec2(0.f, 345.f), Vec2(1100.f, 70.f)),
                  .dilAnahtari = "gorevname_" + std::to_string(g), .punto = 44.f, .renk = kSoluk});
    auto& sayfalar = gp.AddComponent<BolumSayfalari>();
    sayfalar.gorevno = g;
    sayfalar.sayfaBasina = sayfaBasina;
    const int n = katalog.BolumSayisi(g);
    for (int ilk = 1; ilk <= n; ilk += sayfaBasina) {
      const int sayfa = (ilk - 1) / sayfaBasina;
      cp::SceneObject& sp =
          arayuz::Nesne(e, &gp, {"G" + std::to_string(g) + "_sayfa" + std::to_string(sayfa + 1), TamEkran()});
      sayfalar.sayfalar.push_back(&sp);
      const int buSayfa = std::min(sayfaBasina, n - ilk + 1);
      for (int i = 0; i < buSayfa; ++i) {
        const int satir = i / sutun, s = i % sutun;
        const int buSatir = std::min(sutun, buSayfa - satir * sutun);
        float x = (static_cast<float>(s) - static_cast<float>(buSatir - 1) * 0.5f) * 360.f;
        // The same gap between the rows as between the columns.
        float y = 140.f - static_cast<float>(satir) * 350.f;
        const int b = ilk + i;
        BolumKutusuKur(e, sp, g, b, katalog.SonrakiVar(g, b), Vec2(x, y), katalog);
      }
    }
    const std::string on = "B_G" + std::to_string(g);
    sayfalar.b_geri = &SayfaDugmesi(e, gp, on + "_sayfa_geri", Vec2(-560.f, -440.f), "<", [&sayfalar] { sayfalar.Geri(); });
    sayfalar.b_ileri = &SayfaDugmesi(e, gp, on + "_sayfa_ileri", Vec2(560.f, -440.f), ">", [&sayfalar] { sayfalar.Ileri(); });
    sayfalar.T_sayfa = &arayuz::Yazi(
        e, &gp, {.ad = "T_sayfa", .yer = Orta(Vec2(760.f, 345.f), Vec2(240.f, 70.f)), .punto = 40.f, .renk = kSoluk});
    // One page needs no turning.
    const bool tekSayfa = sayfalar.sayfalar.size() <= 1;
    sayfalar.b_geri->sceneObject().SetActive(!tekSayfa);
    sayfalar.b_ileri->sceneObject().SetActive(!tekSayfa);
    sayfalar.T_sayfa->sceneObject().SetActive(!tekSayfa);
    gp.SetActive(false);
    hazirlik.Gorevler[static_cast<std::size_t>(g)] = &gp;
  }
  Dugme(e, &p, "B_anamenu_hazirlik", Orta(Vec2(0.f, -440.f), Vec2(420.f, 110.f)), "park_anamenu", kGri,
        [&k] { k.AnaMenuyeDon(); })
      .cancel = true;
  return p;
}

// A dark see-through plate for a HUD read-out.
cp::SceneObject& Plaka(cp::Engine& e, cp::SceneObject& ust, const std::string& ad, const Yerlesim& yer) {
  cp::SceneObject& p = arayuz::Nesne(e, &ust, {ad, yer});
  arayuz::ResimVer(p, {kPlaka, "rounded"});
  return p;
}

// The HUD root, and the speed read-out on it through `hizYazisi`.
cp::SceneObject& Hud(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k, cp::Text*& hizYazisi) {
  cp::SceneObject& hud = arayuz::Nesne(e, &canvas, {"arayuz_oyun", TamEkran()});
  // The flash of a hit, under every read-out and control.
  auto& vinyet = arayuz::Resim(e, &hud, {"carpma_vinyeti", TamEkran(), {Color32{215, 25, 20, 0}, "vignette"}});
  auto& etki = hud.AddComponent<CarpmaEtkisi>();
  etki.vinyet = &vinyet;
  k.carpma_etkisi = &etki;
  // The read-outs slide in and out as one piece. They keep to the top corners, in the
  // safe area, so that the middle of the view (where the bay lies ahead) stays clear.
  cp::SceneObject& icerik = arayuz::Nesne(e, &hud, {"icerik", TamEkran()});
  icerik.GetComponent<cp::UIRect>()->anchoredPosition = Vec2(0.f, 550.f);
  cp::SceneObject& ust = arayuz::Nesne(e, &icerik, {"hud_guvenli_alan", TamEkran()});
  ust.AddComponent<cp::SafeArea>();
  const float kenar = 30.f, yuk = 124.f;
  auto solUst = [&](float x, float w) { return arayuz::Kose(Vec2(0.f, 1.f), Vec2(x, -kenar), Vec2(w, yuk)); };
  auto sagUst = [&](float x, float w) { return arayuz::Kose(Vec2(1.f, 1.f), Vec2(x, -kenar), Vec2(w, yuk)); };
  auto ustSatir = [](float y, Vec2 boyut) { return arayuz::Kose(Vec2(0.5f, 1.f), Vec2(0.f, y), boyut); };

  // The clock: its caption over the time.
  cp::SceneObject& saat = Plaka(e, ust, "sure_plakasi", solUst(kenar, 250.f));
  arayuz::Yazi(e, &saat,
               {.ad = "sure_baslik", .yer = ustSatir(-10.f, Vec2(210.f, 36.f)), .dilAnahtari = "park_sure",
                .punto = 28.f, .renk = kSoluk});
  k.t_sayac = &arayuz::Yazi(e, &saat,
                            {.ad = "t_sayac", .yer = ustSatir(-46.f, Vec2(210.f, 68.f)), .metin = "00:00", .punto = 58.f,
                             .kalin = true, .sigdir = true});

  // The collision allowance: three segments, one per hit the car can still take. The
  // HP bar is their holder: it keeps its value (1, 2/3, 1/3, 0) but draws nothing itself.
  cp::SceneObject& hak = Plaka(e, ust, "hak_plakasi", solUst(kenar + 270.f, 330.f));
  arayuz::Yazi(e, &hak,
               {.ad = "hasar_baslik", .yer = ustSatir(-10.f, Vec2(300.f, 36.f)), .dilAnahtari = "park_hak",
                .punto = 28.f, .renk = kSoluk});
  k.Slider_Hp = &arayuz::DurumCubugu(e, &hak, {.ad = "Slider_Hp", .yer = ustSatir(-58.f, Vec2(288.f, 44.f)), .deger = 1.f});
  k.Slider_Hp->SetEnabled(false);
  k.Slider_Hp->sceneObject().GetComponent<cp::Image>()->SetEnabled(false);
  auto& gosterge = k.Slider_Hp->sceneObject().AddComponent<HakGostergesi>();
  gosterge.kontrol = &k;
  for (int i = 0; i < 3; ++i)
    gosterge.dilimler.push_back(&arayuz::Resim(
        e, &k.Slider_Hp->sceneObject(),
        {"hak_" + std::to_string(i + 1), Orta(Vec2(-98.f + 98.f * i, 0.f), Vec2(88.f, 34.f)), {kYesil, "rounded"}}));
  gosterge.sonSans = &arayuz::Yazi(e, &k.Slider_Hp->sceneObject(),
                                   {.ad = "son_sans", .yer = Orta(Vec2(0.f), Vec2(288.f, 44.f)),
                                    .dilAnahtari = "park_sonsans", .punto = 34.f, .kalin = true,
                                    .renk = Color32{255, 96, 80, 255}})
                          .sceneObject();
  gosterge.sonSans->SetActive(false);

  // Top right: the pause button, the speed left of it.
  cp::Button& duraklat = arayuz::Dugme(e, &ust,
                                       {.ad = "B_duraklat", .yer = sagUst(-kenar, yuk), .zemin = {kPlaka, "rounded"},
                                        .tik = [&k] { k.OyunuDurdur(); }});
  arayuz::Resim(e, &duraklat.sceneObject(), {"simge", Orta(Vec2(0.f), Vec2(56.f, 56.f)), {kBeyaz, "pause"}});
  cp::SceneObject& hiz = Plaka(e, ust, "hiz_plakasi", sagUst(-kenar - yuk - 20.f, 210.f));
  hizYazisi = &arayuz::Yazi(e, &hiz,
                            {.ad = "text_hiz", .yer = arayuz::Kose(Vec2(0.5f, 1.f), Vec2(-20.f, -8.f), Vec2(150.f, 70.f)),
                             .metin = "0", .punto = 58.f, .kalin = true, .sigdir = true});
  // "R" at the plate's right edge while the car rolls backwards.
  auto& geri = hiz.AddComponent<GeriIsareti>();
  geri.isaret = &arayuz::Yazi(e, &hiz,
                              {.ad = "geri_isareti",
                               .yer = arayuz::Kose(Vec2(1.f, 1.f), Vec2(-10.f, -14.f), Vec2(40.f, 44.f)),
                               .metin = "R",
                               .punto = 36.f,
                               .kalin = true,
                               .renk = Color32{255, 170, 60, 255}})
                      .sceneObject();
  if (k.oyuncu) geri.govde = k.oyuncu->GetComponent<cp::Rigidbody>();
  arayuz::Yazi(e, &hiz,
               {.ad = "hiz_birimi", .yer = ustSatir(-80.f, Vec2(180.f, 34.f)), .dilAnahtari = "park_hiz", .punto = 26.f,
                .renk = kSoluk});
  return hud;
}

cp::SceneObject& BaslangicOrtusu(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k, const BolumKatalogu& katalog) {
  cp::SceneObject& p = Ortu(e, canvas, "arayuz_yukleyici", Color32{8, 12, 22, 255});
  // Which level starts, over the "get ready".
  auto& baslik = p.AddComponent<BaslangicBasligi>();
  baslik.deneme = &k.deneme;
  baslik.katalog = &katalog;
  baslik.yazi = &arayuz::Yazi(e, &p,
                              {.ad = "T_bolum_adi", .yer = Orta(Vec2(0.f, 110.f), Vec2(1400.f, 90.f)), .punto = 60.f,
                               .kalin = true, .renk = kAltin, .sigdir = true});
  arayuz::Yazi(e, &p,
               {.ad = "yazi", .yer = Orta(Vec2(0.f, -20.f), Vec2(1200.f, 110.f)), .dilAnahtari = "park_hazirlan",
                .punto = 64.f, .renk = kSoluk});
  p.SetActive(false);
  return p;
}

// A row of the result panel: as wide as the panel, `yukseklik` high, stacked under the
// row before it.
cp::SceneObject& SonucSatiri(cp::Engine& e, cp::SceneObject& panel, const std::string& ad, float yukseklik) {
  return arayuz::Nesne(e, &panel, {ad, Orta(Vec2(0.f), Vec2(1120.f, yukseklik))});
}

// Where star i (0 to 2) settles in the star row: the middle one a little higher.
Vec2 YildizYeri(int i) { return Vec2(-200.f + 200.f * i, i == 1 ? 10.f : -12.f); }

// After a win: the banner, then time, rating and reward in one left-aligned column with
// their markers and badges after them. Result elements [1] to [7].
struct BasariSatiri {
  cp::SceneObject* satir = nullptr;
  cp::SceneObject* afis = nullptr;  // the banner, grown by animation [0]
};

BasariSatiri BasariSatiriKur(cp::Engine& e, cp::SceneObject& panel, Sistem_ParkEt& k) {
  cp::SceneObject& basari = SonucSatiri(e, panel, "basari_satiri", 290.f);
  k.arayuz_basari = &basari;
  cp::SceneObject& afis = arayuz::Yazi(e, &basari,
                                       {.ad = "basari_afisi", .yer = arayuz::Kose(Vec2(0.5f, 1.f), Vec2(0.f), Vec2(1000.f, 76.f)),
                                        .dilAnahtari = "park_parkettin", .punto = 60.f, .kalin = true, .renk = kAltin})
                              .sceneObject();
  afis.transform().SetLocalScale(cp::Vec3(0.f));  // grown by animation [0] on a win
  auto bilgi = [&](const char* ad, float y, Color32 renk) -> cp::SceneObject* {
    return &arayuz::ZenginYazi(e, &basari,
                               {.ad = ad, .yer = Orta(Vec2(-150.f, y), Vec2(460.f, 60.f)), .punto = 44.f, .renk = renk,
                                .hiza = cp::TextAlign::Left, .sigdir = true})
                .sceneObject();
  };
  // [1] time, [2] rating, [3] earnings
  k.oyunsonu[1] = bilgi("sure_yazisi", 30.f, kBeyaz);
  k.oyunsonu[2] = bilgi("derece_yazisi", -38.f, kBeyaz);
  k.oyunsonu[3] = bilgi("kazanc_yazisi", -106.f, kAltin);
  // [4] record marker, a trophy before the time; [5] no-damage marker, a tick before
  // the rating (the stars are the hits left).
  k.oyunsonu[4] =
      &arayuz::Resim(e, &basari, {"rekor_isareti", Orta(Vec2(-420.f, 30.f), Vec2(52.f, 52.f)), {kAltin, "trophy"}})
           .sceneObject();
  k.oyunsonu[5] =
      &arayuz::Resim(e, &basari, {"hasarsiz_isareti", Orta(Vec2(-420.f, -38.f), Vec2(52.f, 52.f)), {kYesil, "check"}})
           .sceneObject();
  // [6] no-damage badge, [7] record badge, each with a child "text" for the amount.
  auto rozet = [&](const std::string& name, const std::string& anahtar, Vec2 konum, Color32 renk) {
    cp::SceneObject& r = arayuz::Nesne(e, &basari, {name, Orta(konum, Vec2(320.f, 56.f))});
    arayuz::ResimVer(r, {renk, "rounded"}, true);
    arayuz::Yazi(e, &r,
                 {.ad = "ad", .yer = Orta(Vec2(-55.f, 0.f), Vec2(190.f, 50.f)), .dilAnahtari = anahtar, .punto = 28.f,
                  .kalin = true});
    arayuz::ZenginYazi(e, &r, {.ad = "text", .yer = Orta(Vec2(100.f, 0.f), Vec2(100.f, 50.f)), .punto = 30.f});
    return &r;
  };
  k.oyunsonu[7] = rozet("rekor_rozeti", "park_rekor", Vec2(390.f, 30.f), Color32{150, 110, 20, 255});
  k.oyunsonu[6] = rozet("hasarsiz_rozeti", "park_hasarsiz", Vec2(390.f, -38.f), kYesil);
  for (int i = 4; i <= 7; ++i) k.oyunsonu[static_cast<std::size_t>(i)]->SetActive(false);
  basari.SetActive(false);
  return {&basari, &afis};
}

// After a failure: what ended the level, and the three spent hits.
cp::SceneObject& BasarisizlikSatiri(cp::Engine& e, cp::SceneObject& panel, Sistem_ParkEt& k) {
  cp::SceneObject& basarisiz = SonucSatiri(e, panel, "basarisizlik_satiri", 230.f);
  k.arayuz_basarisizlik = &basarisiz;
  arayuz::Yazi(e, &basarisiz,
               {.ad = "basarisizlik_baslik", .yer = arayuz::Kose(Vec2(0.5f, 1.f), Vec2(0.f), Vec2(1000.f, 76.f)),
                .dilAnahtari = "park_basarisiz", .punto = 60.f, .kalin = true, .renk = Color32{255, 96, 80, 255}});
  arayuz::Yazi(e, &basarisiz,
               {.ad = "basarisizlik_nedeni", .yer = Orta(Vec2(0.f, -12.f), Vec2(1000.f, 92.f)),
                .dilAnahtari = "park_basarisiz_neden", .punto = 34.f, .renk = kSoluk});
  for (int i = 0; i < 3; ++i)
    arayuz::Resim(e, &basarisiz,
                  {"harcanan_hak_" + std::to_string(i + 1), Orta(Vec2(-98.f + 98.f * i, -88.f), Vec2(88.f, 30.f)),
                   {Color32{255, 255, 255, 40}, "rounded"}});
  basarisiz.SetActive(false);
  return basarisiz;
}

// [8] double reward: a caption "Text" and its button "Button".
cp::SceneObject& CiftOdulSatiri(cp::Engine& e, cp::SceneObject& panel, Sistem_ParkEt& k) {
  cp::SceneObject& cift = SonucSatiri(e, panel, "cift_odul", 110.f);
  cift.GetComponent<cp::UIRect>()->sizeDelta.x = 1000.f;
  arayuz::ResimVer(cift, {Color32{60, 40, 100, 255}, "rounded"}, true);
  arayuz::Yazi(e, &cift,
               {.ad = "Text", .yer = Orta(Vec2(-140.f, 0.f), Vec2(660.f, 90.f)), .dilAnahtari = "park_odulikatla",
                .punto = 34.f});
  cp::Button& izle = Dugme(e, &cift, "Button", Orta(Vec2(340.f, 0.f), Vec2(260.f, 84.f)), "", Color32{200, 120, 30, 255},
                           [&k] { k.SansliOdul(); });
  arayuz::Resim(e, &izle.sceneObject(), {"simge", Orta(Vec2(-80.f, 0.f), Vec2(40.f, 40.f)), {kBeyaz, "play"}});
  arayuz::Yazi(e, &izle.sceneObject(),
               {.ad = "Text", .yer = Orta(Vec2(25.f, 0.f), Vec2(160.f, 70.f)), .dilAnahtari = "park_izle", .punto = 38.f,
                .kalin = true});
  cift.SetActive(false);
  k.oyunsonu[8] = &cift;
  return cift;
}

// [9] next level, and the other ways out: four buttons of one size in a row, their
// captions a size that fits both languages.
cp::SceneObject& CikisSatiri(cp::Engine& e, cp::SceneObject& panel, Sistem_ParkEt& k) {
  cp::SceneObject& cikislar = SonucSatiri(e, panel, "cikis_satiri", 110.f);
  const Vec2 bb(260.f, 110.f);
  auto cikis = [&](const char* ad, float x, const char* anahtar, Color32 renk, std::function<void()> tik) -> cp::Button& {
    return Dugme(e, &cikislar, ad, Orta(Vec2(x, 0.f), bb), anahtar, renk, std::move(tik), 36.f);
  };
  cikis("B_tekrar", -420.f, "park_tekrar", kMavi, [&k] { k.YenidenOyna(); });
  cikis("B_bolumler", -140.f, "park_bolumler", kGri, [&k] { k.MenuyeDon(); }).cancel = true;
  cikis("B_anamenu", 140.f, "park_anamenu", kGri, [&k] { k.AnaMenuyeDon(); });
  auto& sonraki = cikis("B_sonraki", 420.f, "park_sonraki", kYesil, [&k] { k.SonrakiBolum(); });
  sonraki.SetInteractable(false);
  sonraki.preferFocus = true;
  k.oyunsonu[9] = &sonraki.sceneObject();
  return cikislar;
}

// Animations: [0] the success banner grows; [1]..[3] the stars fly into their slots;
// [5] the panel pops in; [4] it lands lit, a lighter blue settling to its own colour,
// opaque all the while (its texts never stand on a see-through plate).
void SonucAnimasyonlari(cp::SceneObject& panel, cp::SceneObject& afis, Sistem_ParkEt& k) {
  k.animasyonlar.assign(6, nullptr);
  k.animasyonlar[0] = &Animasyon(afis, Klip("basari", {Olcek(0.f, 0.f), Olcek(0.35f, 1.2f), Olcek(0.5f, 1.f)}));
  for (int i = 0; i < 3; ++i) {
    Vec2 yer = YildizYeri(i);
    float t0 = 0.25f * i;
    k.animasyonlar[static_cast<std::size_t>(i + 1)] =
        &Animasyon(*k.yildizlar[static_cast<std::size_t>(i)],
                   Klip("yildiz" + std::to_string(i + 1),
                        {Konum(0.f, Vec2(yer.x, -1320.f)), Konum(t0, Vec2(yer.x, -700.f)), Konum(t0 + 0.45f, yer),
                         Olcek(0.f, 1.6f), Olcek(t0 + 0.45f, 1.6f), Olcek(t0 + 0.6f, 1.f)}));
  }
  k.animasyonlar[5] = &Animasyon(panel, Klip("panel", {Olcek(0.f, 0.7f), Olcek(0.25f, 1.05f), Olcek(0.35f, 1.f)}));
  k.animasyonlar[4] = &Animasyon(panel, Klip("panel_renk", {Renk(0.f, cp::Vec4(0.2f, 0.29f, 0.47f, 1.f)),
                                                             Renk(0.3f, cp::ToVec4(kPanel))}));
}

// The result panel: rows stacked from the top (title, stars, what the outcome brought,
// the double-reward offer, the ways out), each row closing up when the one above is
// hidden. The flying stars are drawn last, so they pass in front of everything.
cp::SceneObject& SonucPaneli(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k) {
  cp::SceneObject& kok = Ortu(e, canvas, "arayuz_oyunsonu", Color32{0, 0, 0, 150});
  cp::SceneObject& p = YuvarlakPanel(e, kok, "sonuc_paneli", Orta(Vec2(0.f, 0.f), Vec2(1200.f, 900.f)));
  auto& sira = p.AddComponent<cp::VerticalStack>();
  sira.spacing = 24.f;
  sira.paddingTop = 34.f;
  sira.paddingBottom = 40.f;
  k.oyunsonu.assign(10, nullptr);

  // [0] the panel title.
  cp::SceneObject& ustSatir = SonucSatiri(e, p, "baslik_satiri", 70.f);
  k.oyunsonu[0] = &arayuz::Yazi(e, &ustSatir,
                                {.ad = "baslik", .yer = TamEkran(), .dilAnahtari = "park_bolumsonu", .punto = 50.f,
                                 .renk = kSoluk})
                       .sceneObject();
  // The row of star slots; the stars themselves are made last (below).
  cp::SceneObject& yildizSatiri = SonucSatiri(e, p, "yildiz_satiri", 190.f);
  for (int i = 0; i < 3; ++i)
    arayuz::Resim(e, &yildizSatiri,
                  {"yildiz_yuva" + std::to_string(i + 1), Orta(YildizYeri(i), Vec2(170.f, 170.f)), {kYildizBos, "star"}});
  const BasariSatiri basari = BasariSatiriKur(e, p, k);
  cp::SceneObject& basarisiz = BasarisizlikSatiri(e, p, k);
  cp::SceneObject& cift = CiftOdulSatiri(e, p, k);
  cp::SceneObject& cikislar = CikisSatiri(e, p, k);
  sira.rows = {ustSatir.GetComponent<cp::UIRect>(), yildizSatiri.GetComponent<cp::UIRect>(),
               basari.satir->GetComponent<cp::UIRect>(), basarisiz.GetComponent<cp::UIRect>(), cift.GetComponent<cp::UIRect>(),
               cikislar.GetComponent<cp::UIRect>()};

  // The flying stars: over the star row's slots, but drawn after every other row.
  cp::SceneObject& ucanlar = arayuz::Nesne(e, &p, {"ucan_yildizlar", Orta(Vec2(0.f), Vec2(1120.f, 190.f))});
  k.yildizlar.assign(3, nullptr);
  for (int i = 0; i < 3; ++i)
    k.yildizlar[static_cast<std::size_t>(i)] =
        &arayuz::Resim(e, &ucanlar,
                       {"yildiz" + std::to_string(i + 1), Orta(Vec2(0.f, -1320.f), Vec2(170.f, 170.f)), {kAltin, "star"}})
             .sceneObject();
  sira.overlays.push_back({ucanlar.GetComponent<cp::UIRect>(), yildizSatiri.GetComponent<cp::UIRect>()});
  SonucAnimasyonlari(p, *basari.afis, k);
  kok.SetActive(false);
  return kok;
}

// A mission's end, over the result panel: the mission complete, its stars and the
// trophies, and a button that leaves the result panel with its ways out.
cp::SceneObject& GorevSonuPaneli(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k, const BolumKatalogu& katalog) {
  cp::SceneObject& kok = Ortu(e, canvas, "arayuz_gorevsonu", Color32{0, 0, 0, 190});
  auto& son = canvas.AddComponent<GorevSonu>();  // on the canvas: it ticks while the panel is hidden
  son.kontrol = &k;
  son.katalog = &katalog;
  son.panel = &kok;
  cp::SceneObject& p = YuvarlakPanel(e, kok, "gorevsonu_paneli", Orta(Vec2(0.f, 0.f), Vec2(1000.f, 640.f)));
  arayuz::Resim(e, &p, {"kupa_simge", Orta(Vec2(0.f, 210.f), Vec2(120.f, 120.f)), {kAltin, "trophy"}});
  arayuz::Yazi(e, &p,
               {.ad = "baslik", .yer = Orta(Vec2(0.f, 100.f), Vec2(920.f, 90.f)), .dilAnahtari = "gorev_tamam",
                .punto = 66.f, .kalin = true, .renk = kAltin});
  son.t_gorev = &arayuz::Yazi(e, &p,
                              {.ad = "T_gorev", .yer = Orta(Vec2(0.f, 20.f), Vec2(920.f, 60.f)), .punto = 38.f,
                               .renk = kSoluk, .sigdir = true});
  son.t_yildiz = &arayuz::Yazi(e, &p,
                               {.ad = "T_yildiz", .yer = Orta(Vec2(0.f, -60.f), Vec2(800.f, 60.f)), .punto = 44.f,
                                .kalin = true, .sigdir = true});
  son.t_kupa = &arayuz::Yazi(e, &p,
                             {.ad = "T_kupa", .yer = Orta(Vec2(0.f, -130.f), Vec2(800.f, 60.f)), .punto = 44.f,
                              .kalin = true, .renk = kAltin, .sigdir = true});
  // Its one way on is also the back key's.
  Dugme(e, &p, "B_gorevsonu_devam", Orta(Vec2(0.f, -240.f), Vec2(420.f, 110.f)), "gorev_tamam_devam", kYesil,
        [&son] { son.Kapat(); })
      .cancel = true;
  kok.SetActive(false);
  return kok;
}

cp::SceneObject& DuraklatmaMenusu(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k) {
  cp::SceneObject& kok = Ortu(e, canvas, "arayuz_pausemenu", Color32{0, 0, 0, 170});
  cp::SceneObject& p = YuvarlakPanel(e, kok, "duraklat_paneli", Orta(Vec2(0.f, 0.f), Vec2(700.f, 720.f)));
  arayuz::Yazi(e, &p,
               {.ad = "baslik", .yer = Orta(Vec2(0.f, 270.f), Vec2(650.f, 90.f)), .dilAnahtari = "park_duraklatildi",
                .punto = 54.f, .kalin = true});
  const Vec2 boyut(460.f, 110.f);
  cp::Button& devam = Dugme(e, &p, "B_devam", Orta(Vec2(0.f, 120.f), boyut), "park_devam", kYesil, [&k] { k.OyunaDevamEt(); });
  devam.cancel = true;
  devam.preferFocus = true;
  Dugme(e, &p, "B_tekrar_duraklat", Orta(Vec2(0.f, -10.f), boyut), "park_tekrar", kMavi, [&k] { k.YenidenOyna(); });
  Dugme(e, &p, "B_bolumler_duraklat", Orta(Vec2(0.f, -140.f), boyut), "park_bolumler", kGri, [&k] { k.MenuyeDon(); });
  Dugme(e, &p, "B_anamenu_duraklat", Orta(Vec2(0.f, -270.f), boyut), "park_anamenu", kKirmizi,
        [&k] { k.AnaMenuyeDon(); });
  kok.SetActive(false);
  return kok;
}

// The first level's how-to-play hint over the driving screen: a card in the middle above
// the camera buttons, where no control and no side panel ever is, saying how to steer,
// drive and brake and that the car must stand wholly inside the blue bay. Nothing of it
// takes a tap but its button; the level waits until the player drives or closes it.
cp::SceneObject& IpucuPaneli(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k) {
  cp::SceneObject& kok = arayuz::Nesne(e, &canvas, {"arayuz_ipucu", TamEkran()});
  // On the canvas, not on the panel it hides and shows: it must tick while the panel is hidden.
  auto& ipucu = canvas.AddComponent<IlkIpucu>();
  ipucu.deneme = &k.deneme;
  k.ipucu = &ipucu;
  ipucu.panel = &kok;
  cp::SceneObject& kart =
      arayuz::Nesne(e, &kok, {"ipucu_karti", arayuz::Kose(Vec2(0.5f, 0.f), Vec2(0.f, 320.f), Vec2(900.f, 330.f))});
  arayuz::ResimVer(kart, {Color32{16, 26, 48, 235}, "rounded", 28.f});
  arayuz::Yazi(e, &kart,
               {.ad = "ipucu_baslik", .yer = Orta(Vec2(0.f, 122.f), Vec2(820.f, 52.f)), .dilAnahtari = "ipucu_baslik",
                .punto = 38.f, .kalin = true, .renk = kAltin});
  // One line each, behind a small drawing: the steering, the throttle, the brake, the bay.
  struct Satir {
    const char* ad;
    const char* sprite;
    Color32 renk;
  };
  const Satir satirlar[] = {{"ipucu_direksiyon", "arrow", kSoluk},
                            {"ipucu_gaz", "circle", kSoluk},
                            {"ipucu_fren", "circle", kKirmizi},
                            {"ipucu_park", "rounded", kMavi}};
  for (int i = 0; i < 4; ++i) {
    const float y = 66.f - 44.f * static_cast<float>(i);
    arayuz::Resim(e, &kart, {std::string(satirlar[i].ad) + "_simge", Orta(Vec2(-400.f, y), Vec2(32.f, 32.f)),
                             {satirlar[i].renk, satirlar[i].sprite, 8.f}});
    arayuz::Yazi(e, &kart,
                 {.ad = satirlar[i].ad, .yer = Orta(Vec2(30.f, y), Vec2(780.f, 42.f)), .dilAnahtari = satirlar[i].ad,
                  .punto = 28.f, .hiza = cp::TextAlign::Left, .sigdir = true});
  }
  Dugme(e, &kart, "B_ipucu_tamam", Orta(Vec2(0.f, -122.f), Vec2(240.f, 56.f)), "ipucu_tamam", kYesil,
        [&ipucu] { ipucu.Kapat(); }, 30.f);
  return kok;  // hidden by its IlkIpucu when the scene starts
}

cp::SceneObject& YukleniyorOrtusu(cp::Engine& e, cp::SceneObject& canvas) {
  cp::SceneObject& p = Ortu(e, canvas, "arayuz_yukleniyor", Color32{8, 12, 22, 250});
  arayuz::Yazi(e, &p,
               {.ad = "yazi", .yer = Orta(Vec2(0.f, 0.f), Vec2(1200.f, 120.f)), .dilAnahtari = "park_yukleniyor",
                .punto = 64.f});
  p.SetActive(false);
  return p;
}

}  // namespace

ArayuzParcalari ArayuzKur(cp::Engine& e, Sistem_ParkEt& k, Hazirlik& hazirlik, const BolumKatalogu& katalog) {
  cp::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  ArayuzParcalari parcalar;
  // Drawing order is creation order: the HUD first, the covers over it.
  k.arayuz_oyun = &Hud(e, canvas, k, parcalar.hiz);
  parcalar.hud = k.arayuz_oyun;
  IpucuPaneli(e, canvas, k);
  k.arayuz_hazirlik = &HazirlikPaneli(e, canvas, k, hazirlik, katalog);
  k.arayuz_yukleyici = &BaslangicOrtusu(e, canvas, k, katalog);
  k.arayuz_oyunsonu = &SonucPaneli(e, canvas, k);
  GorevSonuPaneli(e, canvas, k, katalog);
  k.arayuz_pausemenu = &DuraklatmaMenusu(e, canvas, k);
  k.arayuz_yukleniyor = &YukleniyorOrtusu(e, canvas);
  return parcalar;
}

}  // namespace oyunpark
