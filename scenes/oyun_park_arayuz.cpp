// The level scene's canvas: level selection with the level boxes, the HUD with the clock,
// HP bar, pause button and drive sliders, the start cover, the result panel with its
// stars and animations, the pause menu and the loading overlay.
#include <functional>
#include <algorithm>
#include <memory>
#include <string>

#include "levels/Sistem_ParkEt.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "menus/Hazirlik.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_park_parcalar.h"

namespace oyunpark {

using arayuz::Orta;
using arayuz::TamEkran;
using arayuz::Yerlesim;
using cp::Color32;
using cp::Vec2;

namespace {
constexpr Color32 kBeyaz{255, 255, 255, 255};
constexpr Color32 kPanel{28, 42, 70, 245};
constexpr Color32 kKutu{44, 66, 104, 255};
constexpr Color32 kMavi{40, 110, 200, 255};
constexpr Color32 kYesil{46, 150, 80, 255};
constexpr Color32 kKirmizi{170, 40, 40, 255};
constexpr Color32 kGri{90, 96, 110, 255};
constexpr Color32 kAltin{222, 210, 49, 255};
constexpr Color32 kYildizBos{60, 74, 100, 255};
constexpr Color32 kSoluk{200, 215, 235, 255};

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
  arayuz::ResimVer(p, {kPanel, "rounded"}, true);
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

// One tile of a level panel.
void BolumKutusuKur(cp::Engine& e, cp::SceneObject& panel, int gorev, int bolum, bool sonraki, Vec2 konum) {
  std::string ad = "B_G" + std::to_string(gorev) + "_B" + std::to_string(bolum);
  cp::SceneObject& o = arayuz::Nesne(e, &panel, {ad, Orta(konum, Vec2(300.f, 320.f))});
  arayuz::ResimVer(o, {kKutu, "rounded"}, true);
  auto& kutu = o.AddComponent<Bolumkutusu>();
  kutu.gorevno = gorev;
  kutu.bolumno = bolum;
  kutu.sonrakibolummevcut = sonraki;
  auto& b = o.AddComponent<cp::Button>();
  b.AddListener([&kutu] { kutu.oyna(); });
  arayuz::Yazi(e, &o, {.ad = "T_bolumno", .yer = Orta(Vec2(0.f, 40.f), Vec2(280.f, 120.f)), .punto = 96.f, .kalin = true});
  arayuz::Yazi(e, &o, {.ad = "T_sure", .yer = Orta(Vec2(0.f, -125.f), Vec2(280.f, 50.f)), .punto = 34.f, .renk = kSoluk,
                       .sigdir = true});
  for (int k = 1; k <= 3; ++k)
    arayuz::Resim(e, &o,
                  {"Yildiz" + std::to_string(k), Orta(Vec2(-80.f + 80.f * (k - 1), -60.f), Vec2(70.f, 70.f)),
                   {kutu.renk_normal, "star"}});
  arayuz::Resim(e, &o, {"Kilit", Orta(Vec2(0.f, -55.f), Vec2(80.f, 92.f)), {Color32{180, 186, 200, 255}, "lock"}});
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
  // Nearly opaque: the idle HUD must not show through.
  cp::SceneObject& p = Ortu(e, canvas, "arayuz_hazirlik", Color32{14, 22, 38, 248});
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
        float y = 135.f - static_cast<float>(satir) * 335.f;
        const int b = ilk + i;
        BolumKutusuKur(e, sp, g, b, katalog.SonrakiVar(g, b), Vec2(x, y));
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
        [&k] { k.AnaMenuyeDon(); });
  return p;
}

cp::SceneObject& Hud(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k) {
  cp::SceneObject& hud = arayuz::Nesne(e, &canvas, {"arayuz_oyun", TamEkran()});
  // The top bar slides in and out as one piece.
  cp::SceneObject& icerik = arayuz::Nesne(e, &hud, {"icerik", TamEkran()});
  icerik.GetComponent<cp::UIRect>()->anchoredPosition = Vec2(0.f, 550.f);
  Yerlesim bar;
  bar.anchorMin = Vec2(0.f, 1.f);
  bar.anchorMax = Vec2(1.f, 1.f);
  bar.pivot = Vec2(0.5f, 1.f);
  bar.boyut = Vec2(0.f, 140.f);
  cp::SceneObject& ust = arayuz::Resim(e, &icerik, {"ust_cubuk", bar, {Color32{10, 16, 30, 170}}}).sceneObject();
  // From the bar's left edge: the clock's caption over the clock.
  auto sol = [](float y, Vec2 boyut) { return arayuz::Bagli(Vec2(0.f, 0.5f), Vec2(0.f, 0.5f), Vec2(40.f, y), boyut); };
  arayuz::Yazi(e, &ust,
               {.ad = "sure_baslik", .yer = sol(30.f, Vec2(300.f, 50.f)), .dilAnahtari = "park_sure", .punto = 34.f,
                .renk = kSoluk, .hiza = cp::TextAlign::Left});
  k.t_sayac = &arayuz::Yazi(e, &ust,
                            {.ad = "t_sayac", .yer = sol(-25.f, Vec2(300.f, 70.f)), .metin = "00:00", .punto = 60.f,
                             .kalin = true, .hiza = cp::TextAlign::Left, .sigdir = true});
  arayuz::Yazi(e, &ust,
               {.ad = "hasar_baslik", .yer = Orta(Vec2(0.f, 35.f), Vec2(600.f, 50.f)), .dilAnahtari = "park_hasar",
                .punto = 34.f, .renk = kSoluk});
  // The car's condition: a status bar, green over a dark red that shows as it wears.
  k.Slider_Hp = &arayuz::DurumCubugu(e, &ust,
                                     {.ad = "Slider_Hp",
                                      .yer = Orta(Vec2(0.f, -25.f), Vec2(520.f, 44.f)),
                                      .zemin = {Color32{90, 24, 24, 255}, "rounded"},
                                      .dolgu = Color32{70, 200, 95, 255},
                                      .deger = 1.f});
  // From the bar's right edge: the pause button, and the speed left of it.
  auto sag = [](float x, float y, Vec2 boyut) {
    return arayuz::Bagli(Vec2(1.f, 0.5f), Vec2(1.f, 0.5f), Vec2(x, y), boyut);
  };
  Dugme(e, &ust, "B_duraklat", sag(-40.f, 0.f, Vec2(260.f, 96.f)), "park_duraklat", kMavi, [&k] { k.OyunuDurdur(); });
  // Speed read-out of the drive controller.
  arayuz::Yazi(e, &ust,
               {.ad = "text_hiz", .yer = sag(-330.f, 10.f, Vec2(200.f, 80.f)), .metin = "0", .punto = 60.f,
                .kalin = true, .hiza = cp::TextAlign::Right});
  arayuz::Yazi(e, &ust,
               {.ad = "hiz_birimi", .yer = sag(-330.f, -45.f, Vec2(200.f, 40.f)), .dilAnahtari = "park_hiz",
                .punto = 28.f, .renk = kSoluk, .hiza = cp::TextAlign::Right});
  return hud;
}

cp::SceneObject& BaslangicOrtusu(cp::Engine& e, cp::SceneObject& canvas) {
  cp::SceneObject& p = Ortu(e, canvas, "arayuz_yukleyici", Color32{8, 12, 22, 255});
  arayuz::Yazi(e, &p,
               {.ad = "yazi", .yer = Orta(Vec2(0.f, 0.f), Vec2(1200.f, 120.f)), .dilAnahtari = "park_hazirlan",
                .punto = 72.f, .kalin = true});
  p.SetActive(false);
  return p;
}

cp::SceneObject& SonucPaneli(cp::Engine& e, cp::SceneObject& canvas, Sistem_ParkEt& k) {
  cp::SceneObject& kok = Ortu(e, canvas, "arayuz_oyunsonu", Color32{0, 0, 0, 150});
  cp::SceneObject& p = YuvarlakPanel(e, kok, "sonuc_paneli", Orta(Vec2(0.f, 0.f), Vec2(1200.f, 900.f)));
  k.oyunsonu.assign(10, nullptr);
  // [0] the panel title
  k.oyunsonu[0] = &arayuz::Yazi(e, &p,
                                {.ad = "baslik", .yer = Orta(Vec2(0.f, 390.f), Vec2(1000.f, 80.f)),
                                 .dilAnahtari = "park_bolumsonu", .punto = 54.f})
                       .sceneObject();
  // The success banner, grown by animation [0] on a win only.
  cp::SceneObject& afis = arayuz::Yazi(e, &p,
                                       {.ad = "basari_afisi", .yer = Orta(Vec2(0.f, 320.f), Vec2(1000.f, 70.f)),
                                        .dilAnahtari = "park_parkettin", .punto = 50.f, .renk = kAltin})
                              .sceneObject();
  afis.transform().SetLocalScale(cp::Vec3(0.f));
  // Star slots and the three stars that fly in.
  k.yildizlar.assign(3, nullptr);
  for (int i = 0; i < 3; ++i) {
    float x = -200.f + 200.f * i, yk = i == 1 ? 200.f : 175.f;
    arayuz::Resim(e, &p, {"yildiz_yuva" + std::to_string(i + 1), Orta(Vec2(x, yk), Vec2(170.f, 170.f)), {kYildizBos, "star"}});
    k.yildizlar[static_cast<std::size_t>(i)] =
        &arayuz::Resim(e, &p,
                       {"yildiz" + std::to_string(i + 1), Orta(Vec2(0.f, -1320.f), Vec2(170.f, 170.f)), {kAltin, "star"}})
             .sceneObject();
  }
  // [1] time, [2] rating, [3] earnings: one left-aligned column, its markers after it.
  auto satir = [&](const char* ad, float y, Color32 renk) -> cp::SceneObject* {
    return &arayuz::ZenginYazi(e, &p,
                               {.ad = ad, .yer = Orta(Vec2(-170.f, y), Vec2(460.f, 60.f)), .punto = 44.f, .renk = renk,
                                .hiza = cp::TextAlign::Left, .sigdir = true})
                .sceneObject();
  };
  k.oyunsonu[1] = satir("sure_yazisi", 40.f, kBeyaz);
  k.oyunsonu[2] = satir("derece_yazisi", -25.f, kBeyaz);
  k.oyunsonu[3] = satir("kazanc_yazisi", -90.f, kAltin);
  // [4] record marker, [5] no-damage marker
  k.oyunsonu[4] =
      &arayuz::Resim(e, &p, {"rekor_isareti", Orta(Vec2(110.f, 40.f), Vec2(56.f, 56.f)), {kAltin, "check"}}).sceneObject();
  k.oyunsonu[5] =
      &arayuz::Resim(e, &p, {"hasarsiz_isareti", Orta(Vec2(110.f, -25.f), Vec2(56.f, 56.f)), {kYesil, "check"}})
           .sceneObject();
  // [6] no-damage badge, [7] record badge, each with a child "text" for the amount.
  auto rozet = [&](const std::string& name, const std::string& anahtar, Vec2 konum, Color32 renk) {
    cp::SceneObject& r = arayuz::Nesne(e, &p, {name, Orta(konum, Vec2(300.f, 56.f))});
    arayuz::ResimVer(r, {renk, "rounded"}, true);
    arayuz::Yazi(e, &r,
                 {.ad = "ad", .yer = Orta(Vec2(-50.f, 0.f), Vec2(190.f, 50.f)), .dilAnahtari = anahtar, .punto = 30.f});
    arayuz::ZenginYazi(e, &r, {.ad = "text", .yer = Orta(Vec2(95.f, 0.f), Vec2(110.f, 50.f)), .punto = 32.f});
    return &r;
  };
  k.oyunsonu[7] = rozet("rekor_rozeti", "park_rekor", Vec2(390.f, 40.f), Color32{150, 110, 20, 255});
  k.oyunsonu[6] = rozet("hasarsiz_rozeti", "park_hasarsiz", Vec2(390.f, -25.f), kYesil);
  for (int i = 4; i <= 7; ++i) k.oyunsonu[static_cast<std::size_t>(i)]->SetActive(false);
  // [8] double reward: a caption "Text" and its button "Button".
  cp::SceneObject& cift = arayuz::Nesne(e, &p, {"cift_odul", Orta(Vec2(0.f, -195.f), Vec2(1000.f, 110.f))});
  arayuz::ResimVer(cift, {Color32{60, 40, 100, 255}, "rounded"}, true);
  arayuz::Yazi(e, &cift,
               {.ad = "Text", .yer = Orta(Vec2(-140.f, 0.f), Vec2(680.f, 90.f)), .dilAnahtari = "park_odulikatla",
                .punto = 34.f});
  Dugme(e, &cift, "Button", Orta(Vec2(340.f, 0.f), Vec2(260.f, 84.f)), "park_izle", Color32{200, 120, 30, 255},
        [&k] { k.SansliOdul(); });
  cift.SetActive(false);
  k.oyunsonu[8] = &cift;
  // [9] next level, and the other ways out.
  // Four buttons of one size in a row, their captions a size that fits both languages.
  float yb = -350.f;
  const Vec2 bb(260.f, 110.f);
  auto cikis = [&](const char* ad, float x, const char* anahtar, Color32 renk, std::function<void()> tik) -> cp::Button& {
    return Dugme(e, &p, ad, Orta(Vec2(x, yb), bb), anahtar, renk, std::move(tik), 36.f);
  };
  cikis("B_tekrar", -420.f, "park_tekrar", kMavi, [&k] { k.YenidenOyna(); });
  cikis("B_bolumler", -140.f, "park_bolumler", kGri, [&k] { k.MenuyeDon(); });
  cikis("B_anamenu", 140.f, "park_anamenu", kGri, [&k] { k.AnaMenuyeDon(); });
  auto& sonraki = cikis("B_sonraki", 420.f, "park_sonraki", kYesil, [&k] { k.SonrakiBolum(); });
  sonraki.SetInteractable(false);
  k.oyunsonu[9] = &sonraki.sceneObject();

  // Animations: [0] the success banner grows; [1]..[3] the stars fly into their slots;
  // [5] the panel pops in; [4] the panel fades in its colour.
  k.animasyonlar.assign(6, nullptr);
  k.animasyonlar[0] = &Animasyon(afis, Klip("basari", {Olcek(0.f, 0.f), Olcek(0.35f, 1.2f), Olcek(0.5f, 1.f)}));
  for (int i = 0; i < 3; ++i) {
    float x = -200.f + 200.f * i, yk = i == 1 ? 200.f : 175.f, t0 = 0.25f * i;
    k.animasyonlar[static_cast<std::size_t>(i + 1)] =
        &Animasyon(*k.yildizlar[static_cast<std::size_t>(i)],
                   Klip("yildiz" + std::to_string(i + 1),
                        {Konum(0.f, Vec2(x, -1320.f)), Konum(t0, Vec2(x, -700.f)), Konum(t0 + 0.45f, Vec2(x, yk)),
                         Olcek(0.f, 1.6f), Olcek(t0 + 0.45f, 1.6f), Olcek(t0 + 0.6f, 1.f)}));
  }
  k.animasyonlar[5] = &Animasyon(p, Klip("panel", {Olcek(0.f, 0.7f), Olcek(0.25f, 1.05f), Olcek(0.35f, 1.f)}));
  k.animasyonlar[4] = &Animasyon(p, Klip("panel_renk", {Renk(0.f, cp::Vec4(0.11f, 0.16f, 0.27f, 0.3f)),
                                                         Renk(0.3f, cp::ToVec4(kPanel))}));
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
  Dugme(e, &p, "B_devam", Orta(Vec2(0.f, 120.f), boyut), "park_devam", kYesil, [&k] { k.OyunaDevamEt(); });
  Dugme(e, &p, "B_tekrar_duraklat", Orta(Vec2(0.f, -10.f), boyut), "park_tekrar", kMavi, [&k] { k.YenidenOyna(); });
  Dugme(e, &p, "B_bolumler_duraklat", Orta(Vec2(0.f, -140.f), boyut), "park_bolumler", kGri, [&k] { k.MenuyeDon(); });
  Dugme(e, &p, "B_anamenu_duraklat", Orta(Vec2(0.f, -270.f), boyut), "park_anamenu", kKirmizi,
        [&k] { k.AnaMenuyeDon(); });
  kok.SetActive(false);
  return kok;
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

cp::SceneObject& ArayuzKur(cp::Engine& e, Sistem_ParkEt& k, Hazirlik& hazirlik, const BolumKatalogu& katalog) {
  cp::SceneObject& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<cp::Canvas>();
  // Drawing order is creation order: the HUD first, the covers over it.
  k.arayuz_oyun = &Hud(e, canvas, k);
  k.arayuz_hazirlik = &HazirlikPaneli(e, canvas, k, hazirlik, katalog);
  k.arayuz_yukleyici = &BaslangicOrtusu(e, canvas);
  k.arayuz_oyunsonu = &SonucPaneli(e, canvas, k);
  k.arayuz_pausemenu = &DuraklatmaMenusu(e, canvas, k);
  k.arayuz_yukleniyor = &YukleniyorOrtusu(e, canvas);
  return *k.arayuz_oyun;
}

}  // namespace oyunpark
