// The main-menu scene "Menu". Its panels hang side by side from one root rect that
// follows the menu camera (MenuKanvas), so a move of the camera to a panel's place
// shows that panel:
//   (0, 0) home      (-2015, 0) going to a mission      (-2015, -1170) rating prompt
//   (2015, 0) settings      (2015, -1170) cloud backup      (0, -1170) leaderboard
//   (4030, 0) driving aids      (4030, -1170) controls
#include "scenes/menu.h"

#include <functional>
#include <string>

#include "boot/Menu_ayarlar.h"
#include "boot/MenuTuslar.h"
#include "boot/MenuYardimlar.h"
#include "boot/Muzik.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "menus/LiderlikTablosu.h"
#include "menus/MenuGezgini.h"
#include "menus/MenuKanvas.h"
#include "menus/Menu_sistematik.h"
#include "persistence/DriveSave.h"
#include "persistence/SurusYardimlari.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/arayuz.h"
#include "scenes/oyun_adi.h"
#include "scenes/sahneler.h"
#include "scenes/vitrin.h"

namespace sahneler {

namespace {

using arayuz::Orta;
using arayuz::Renk;
using cp::Vec2;

// Panels over the showroom: dark enough to read on, the car still faintly behind.
constexpr cp::Color32 kOrtuRengi{12, 18, 38, 222};

const Vec2 kEv{0.f, 0.f};
const Vec2 kGorevYolu{-2015.f, 0.f};
const Vec2 kPuanlama{-2015.f, -1170.f};
const Vec2 kAyarlar{2015.f, 0.f};
const Vec2 kYedek{2015.f, -1170.f};
const Vec2 kLiderlik{0.f, -1170.f};
const Vec2 kYardimlar{4030.f, 0.f};
const Vec2 kTuslar{4030.f, -1170.f};

void Git(Menu_sistematik& m, Vec2 p) {
  m.KameraKonum_X(p.x);
  m.KameraKonum_Y(p.y);
}

// The menu's buttons: the game's blue rounded button, its caption in "Yazi".
cp::Button& Dugme(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, Vec2 konum, Vec2 boyut,
                  const std::string& anahtar, std::function<void()> tik, bool iptal = false) {
  return arayuz::Dugme(e, ust,
                       {.ad = ad,
                        .yer = Orta(konum, boyut),
                        .dilAnahtari = anahtar,
                        .yaziAdi = "Yazi",
                        .punto = 34.f,
                        .yaziKenari = 12.f,
                        .tik = std::move(tik),
                        .iptal = iptal});
}

// A panel of the menu in one colour, as large as the window, at its place on the root.
cp::SceneObject& Panel(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, Vec2 konum, cp::Color32 renk) {
  arayuz::Yerlesim yer = arayuz::TamEkran();
  yer.konum = konum;
  return arayuz::Resim(e, ust, {ad, yer, {renk}}).sceneObject();
}

// A panel's title at the top.
void Baslik(cp::Engine& e, cp::SceneObject* ust, const std::string& ad, const std::string& anahtar) {
  arayuz::Yazi(e, ust,
               {.ad = ad, .yer = Orta(Vec2(0.f, 430.f), Vec2(900.f, 100.f)), .dilAnahtari = anahtar, .punto = 60.f, .kalin = true});
}

// The box's counts come from the level catalogue: its levels, the stars they can give
// and what opens it.
Gorevkutusu& GorevKutusuKur(cp::Engine& e, cp::SceneObject* ust, int no, Vec2 konum, const BolumKatalogu& katalog) {
  Vec2 boyut{600.f, 440.f};
  cp::SceneObject& o = arayuz::Nesne(e, ust, {"Gorev_" + std::to_string(no), Orta(konum, boyut)});
  arayuz::ResimVer(o, {Renk(32, 56, 104), "tile"}, true);
  auto& dugme = o.AddComponent<cp::Button>();
  dugme.preferFocus = no == 1;
  auto& g = o.AddComponent<Gorevkutusu>();
  g.GorevNo = no;
  g.MaxYildiz = katalog.MaxYildiz(no);
  g.GerekenYildiz = katalog.GerekenYildiz(no);
  g.BolumSayisi = katalog.BolumSayisi(no);
  g.spr_kilitli = "gorev_kilitli";
  const cp::Color32 altin = Renk(250, 200, 40), soluk = Renk(190, 205, 230);

  // Locked: a padlock, what it takes, and the stars needed beside a star.
  cp::SceneObject& kilitli = arayuz::Nesne(e, &o, {"KilitliIcerik", Orta(Vec2(0.f), boyut)});
  arayuz::Resim(e, &kilitli, {"Kilit", Orta(Vec2(0.f, 105.f), Vec2(96.f, 110.f)), {Renk(170, 180, 200), "lock"}});
  arayuz::Yazi(e, &kilitli,
               {.ad = "T_kilitli", .yer = Orta(Vec2(0.f, -5.f), Vec2(560.f, 70.f)), .dilAnahtari = "gorev_kilitli",
                .punto = 38.f, .renk = soluk});
  arayuz::Resim(e, &kilitli, {"Yildiz", Orta(Vec2(-55.f, -105.f), Vec2(76.f, 76.f)), {altin, "star"}});
  auto& gereken_ = arayuz::Yazi(e, &kilitli,
                                {.ad = "T_gerekenyildiz", .yer = Orta(Vec2(45.f, -105.f), Vec2(120.f, 90.f)),
                                 .punto = 64.f, .kalin = true, .hiza = cp::TextAlign::Left, .sigdir = true});
  g.T_gerekenyildiz = &gereken_.sceneObject();

  // Open: the mission's name, its stars (with a star) and average time, and a bar
  // that fills as its stars are won.
  cp::SceneObject& acik = arayuz::Nesne(e, &o, {"KilitsizIcerik", Orta(Vec2(0.f), boyut)});
  auto& baslik = arayuz::Yazi(
      e, &acik,
      {.ad = "T_baslik", .yer = Orta(Vec2(0.f, 150.f), Vec2(560.f, 56.f)), .punto = 38.f, .kalin = true, .sigdir = true});
  g.T_baslik = &baslik.sceneObject();
  arayuz::Resim(e, &acik, {"Baslik_cizgisi", Orta(Vec2(0.f, 104.f), Vec2(480.f, 4.f)), {Renk(255, 255, 255, 40)}});
  arayuz::Yazi(e, &acik,
               {.ad = "T_yildiz_baslik", .yer = Orta(Vec2(-115.f, 45.f), Vec2(270.f, 60.f)), .dilAnahtari = "menu_yildiz",
                .punto = 34.f, .renk = soluk});
  arayuz::Resim(e, &acik, {"Yildiz", Orta(Vec2(55.f, 47.f), Vec2(56.f, 56.f)), {altin, "star"}});
  auto& mevcut = arayuz::Yazi(e, &acik,
                              {.ad = "T_mevcutyildiz", .yer = Orta(Vec2(185.f, 45.f), Vec2(180.f, 60.f)),
                               .metin = "0/0", .punto = 42.f, .kalin = true, .hiza = cp::TextAlign::Left,
                               .sigdir = true});
  g.T_mevcutyildiz = &mevcut.sceneObject();
  arayuz::Yazi(e, &acik,
               {.ad = "T_sure_baslik", .yer = Orta(Vec2(-115.f, -35.f), Vec2(270.f, 60.f)), .dilAnahtari = "gorev_sure",
                .punto = 34.f, .renk = soluk});
  auto& sure = arayuz::Yazi(e, &acik,
                            {.ad = "T_sure", .yer = Orta(Vec2(185.f, -35.f), Vec2(180.f, 60.f)), .metin = "--:--",
                             .punto = 42.f, .kalin = true, .hiza = cp::TextAlign::Left, .sigdir = true});
  g.T_sure = &sure.sceneObject();
  // The box sets (MaxYildiz / 100) * stars / 10: full when every star is won.
  auto& slider = arayuz::DurumCubugu(
      e, &acik,
      {.ad = "Ilerleme",
       .yer = Orta(Vec2(0.f, -140.f), Vec2(520.f, 36.f)),
       .dolgu = altin,
       .ust = static_cast<float>(g.MaxYildiz) / 100.f * static_cast<float>(g.MaxYildiz) / 10.f});
  g.Slider = &slider;
  g.KilitliIcerik = &kilitli;
  g.KilitsizIcerik = &acik;

  dugme.AddListener([&g] { g.GoreveGit(); });
  return g;
}

// The controls: a row per action the player may rebind, in two columns, each row its
// caption, its keys and its pad buttons; the reset under them.
MenuTuslar& TuslarPaneli(cp::Engine& e, cp::SceneObject* kok, Menu_sistematik& menu) {
  cp::SceneObject& p = Panel(e, kok, "Tuslar_paneli", kTuslar, kOrtuRengi);
  Baslik(e, &p, "T_tuslar", "menu_tuslar");
  auto& tuslar = p.AddComponent<MenuTuslar>();
  std::vector<const cp::InputAction*> eylemler;
  for (const cp::InputAction& a : e.input().defaultBindings().actions)
    if (a.rebindable) eylemler.push_back(&a);
  const int sutunBoyu = static_cast<int>((eylemler.size() + 1) / 2);
  const float satir = 54.f, ust = 300.f;
  const cp::Color32 soluk = Renk(190, 205, 230);
  for (int s = 0; s < 2; ++s) {
    const float x = s == 0 ? -475.f : 475.f;
    arayuz::Yazi(e, &p, {.ad = "T_tus_klavye", .yer = Orta(Vec2(x + 95.f, ust + 62.f), Vec2(200.f, 44.f)),
                         .dilAnahtari = "tus_klavye", .punto = 26.f, .renk = soluk});
    arayuz::Yazi(e, &p, {.ad = "T_tus_gamepad", .yer = Orta(Vec2(x + 310.f, ust + 62.f), Vec2(220.f, 44.f)),
                         .dilAnahtari = "tus_gamepad", .punto = 26.f, .renk = soluk});
  }
  for (std::size_t i = 0; i < eylemler.size(); ++i) {
    const cp::InputAction& a = *eylemler[i];
    const int s = static_cast<int>(i) / sutunBoyu, r = static_cast<int>(i) % sutunBoyu;
    const float x = s == 0 ? -475.f : 475.f, y = ust - satir * static_cast<float>(r);
    arayuz::Resim(e, &p, {"Tus_satiri", Orta(Vec2(x, y), Vec2(910.f, satir - 6.f)), {Renk(255, 255, 255, 12), "rounded", 12.f}});
    arayuz::Yazi(e, &p, {.ad = "T_" + a.name, .yer = Orta(Vec2(x - 235.f, y), Vec2(420.f, satir - 8.f)),
                         .dilAnahtari = a.textKey, .punto = 26.f, .hiza = cp::TextAlign::Left, .sigdir = true});
    const int n = static_cast<int>(i);
    auto tusDugmesi = [&](const std::string& ad, float dx, bool pad) {
      cp::Button& b = arayuz::Dugme(e, &p, {.ad = ad, .yer = Orta(Vec2(x + dx, y), Vec2(200.f, satir - 10.f)),
                                            .metin = " ", .zemin = {Renk(30, 54, 110), "rounded", 10.f},
                                            .yaziAdi = "Yazi", .punto = 24.f, .kalin = false, .yaziKenari = 6.f,
                                            .tik = [&tuslar, n, pad] { tuslar.Dinle(n, pad); }});
      // Two pad buttons, or the wait for a key, shrink to stay on one line.
      b.sceneObject().FindChild("Yazi")->GetComponent<cp::LabelBase>()->fitToRect = true;
      return &b;
    };
    MenuTuslar::Satir sat;
    sat.eylem = a.name;
    sat.klavye = tusDugmesi("B_tus_" + a.name, 95.f, false);
    sat.pad = tusDugmesi("B_pad_" + a.name, 310.f, true);
    tuslar.satirlar.push_back(sat);
  }
  Dugme(e, &p, "B_Tuslar_sifirla", Vec2(520.f, -430.f), Vec2(460.f, 90.f), "tus_sifirla", [&tuslar] { tuslar.Sifirla(); });
  Dugme(e, &p, "B_Tuslar_geri", Vec2(-700.f, -430.f), Vec2(300.f, 90.f), "menu_geri", [&menu] { Git(menu, kAyarlar); }, true);
  return tuslar;
}

}  // namespace

namespace {

// A button of the usual size.
const Vec2 kDugme{420.f, 100.f};

// The rating prompt: the question on a plate under a row of five gold stars, the three
// answers below it.
void PuanlamaPaneli(cp::Engine& e, cp::SceneObject& kok, Menu_sistematik& menu) {
  cp::SceneObject& puan = Panel(e, &kok, "Puanlama_paneli", kPuanlama, kOrtuRengi);
  arayuz::Resim(e, &puan, {"Puanlama_plaka", Orta(Vec2(0.f, 35.f), Vec2(1460.f, 560.f)), {Renk(255, 255, 255, 14), "rounded", 24.f}});
  for (int i = 0; i < 5; ++i)
    arayuz::Resim(e, &puan, {"Puanlama_yildiz" + std::to_string(i + 1), Orta(Vec2(-220.f + 110.f * float(i), 220.f), Vec2(88.f, 88.f)),
                             {Renk(250, 200, 40), "star"}});
  arayuz::Yazi(e, &puan,
               {.ad = "T_puanlama", .yer = Orta(Vec2(0.f, 50.f), Vec2(1300.f, 160.f)), .dilAnahtari = "puanlama_soru",
                .punto = 44.f});
  Dugme(e, &puan, "B_Puanla_oyver", Vec2(-460.f, -150.f), kDugme, "puanlama_oyver", [&menu] { menu.Puanla_oyver(); });
  Dugme(e, &puan, "B_Puanla_sonra", Vec2(0.f, -150.f), kDugme, "puanlama_sonra", [&menu] { Git(menu, kEv); }, true);
  Dugme(e, &puan, "B_Puanla_asla", Vec2(460.f, -150.f), kDugme, "puanlama_asla", [&menu] { menu.Puanla_asla(); });
}

// The settings: language, quality, the guide, music and sound, and the ways on to the
// privacy page, the driving aids and the controls.
void AyarlarPaneli(cp::Engine& e, cp::SceneObject& kok, cp::SceneObject& kanvas, Menu_sistematik& menu) {
  cp::SceneObject& ayar = Panel(e, &kok, "Ayarlar_paneli", kAyarlar, kOrtuRengi);
  Baslik(e, &ayar, "T_ayarlar", "menu_ayarlar");
  // The settings controller starts with the menu (it starts the music and stores the
  // defaults), so it lives on the canvas, not on its panel, which is hidden until shown.
  auto& ayarlar = kanvas.AddComponent<Menu_ayarlar>();
  // Each setting on a plate of its own: the caption on the left, the control on the right.
  for (float y : {280.f, 170.f, 60.f, -50.f, -160.f})
    arayuz::Resim(e, &ayar, {"Ayar_satiri", Orta(Vec2(-40.f, y), Vec2(960.f, 92.f)), {Renk(255, 255, 255, 16), "rounded", 20.f}});
  auto& dil = arayuz::Secici(
      e, &ayar, {.ad = "Ayar_dil", .konum = Vec2(0.f, 280.f), .etiketAnahtari = "ayar_dil", .secenekler = {"Türkçe", "English"}});
  auto& kalite = arayuz::Secici(
      e, &ayar, {.ad = "Ayar_kalite", .konum = Vec2(0.f, 170.f), .etiketAnahtari = "ayar_kalite", .secenekler = {"", "", ""}});
  auto& klavuz = arayuz::Anahtar(
      e, &ayar, {.ad = "Ayar_klavuz", .konum = Vec2(0.f, 60.f), .etiketAnahtari = "ayar_klavuz", .acik = true});
  auto& muzik = arayuz::Anahtar(
      e, &ayar, {.ad = "Ayar_muzik", .konum = Vec2(0.f, -50.f), .etiketAnahtari = "ayar_muzik", .acik = true});
  auto& ses =
      arayuz::Anahtar(e, &ayar, {.ad = "Ayar_ses", .konum = Vec2(0.f, -160.f), .etiketAnahtari = "ayar_ses", .acik = true});
  ayarlar.ayarla_dil = &dil;
  ayarlar.ayarla_kalite = &kalite;
  ayarlar.ayarla_klavuz = &klavuz;
  ayarlar.ayarla_muzik = &muzik;
  ayarlar.ayarla_ses = &ses;
  dil.onValueChanged.push_back([&ayarlar](int) { ayarlar.Ayaryap_dil(); });
  kalite.onValueChanged.push_back([&ayarlar](int) { ayarlar.Ayaryap_kalite(); });
  klavuz.onValueChanged.push_back([&ayarlar](bool) { ayarlar.Ayaryap_klavuz(); });
  muzik.onValueChanged.push_back([&ayarlar](bool) { ayarlar.Ayaryap_muzik(); });
  ses.onValueChanged.push_back([&ayarlar](bool) { ayarlar.Ayaryap_ses(); });
  Dugme(e, &ayar, "B_Gizlilik", Vec2(-490.f, -300.f), Vec2(440.f, 90.f), "ayar_gizlilik",
        [&ayarlar] { ayarlar.GizlilikPolitikasi(); });
  Dugme(e, &ayar, "B_Yardimlar", Vec2(-30.f, -300.f), Vec2(440.f, 90.f), "menu_yardimlar",
        [&menu] { Git(menu, kYardimlar); });
  Dugme(e, &ayar, "B_Tuslar", Vec2(430.f, -300.f), Vec2(440.f, 90.f), "menu_tuslar", [&menu] { Git(menu, kTuslar); });
  Dugme(e, &ayar, "B_Ayarlar_geri", Vec2(-700.f, -430.f), Vec2(300.f, 90.f), "menu_geri", [&menu] { Git(menu, kEv); }, true);
}

// The driving aids: a switch each, and the keyboard steering speed.
void YardimlarPaneli(cp::Engine& e, cp::SceneObject& kok, Menu_sistematik& menu) {
  cp::SceneObject& yardim = Panel(e, &kok, "Yardimlar_paneli", kYardimlar, kOrtuRengi);
  Baslik(e, &yardim, "T_yardimlar", "menu_yardimlar");
  auto& yardimlar = yardim.AddComponent<MenuYardimlar>();
  for (std::size_t i = 0; i < std::size(yardim::kAyarlar); ++i) {
    const yardim::Ayar& a = yardim::kAyarlar[i];
    auto& t = arayuz::Anahtar(e, &yardim, {.ad = std::string("Yardim_") + a.anahtar,
                                           .konum = Vec2(0.f, 310.f - 86.f * float(i)),
                                           .etiketAnahtari = a.dilAnahtari,
                                           .acik = true});
    yardimlar.ayarla_yardimlar.push_back(&t);
    t.onValueChanged.push_back([&yardimlar, i](bool) { yardimlar.Ayaryap_yardim(int(i)); });
  }
  arayuz::Yazi(e, &yardim,
               {.ad = "Yardim_direksiyon_Etiket", .yer = Orta(Vec2(-220.f, -300.f), Vec2(500.f, 70.f)),
                .dilAnahtari = "yardim_direksiyon", .punto = 36.f, .hiza = cp::TextAlign::Right});
  cp::SceneObject& dr = arayuz::Nesne(e, &yardim, {"Yardim_direksiyon", Orta(Vec2(250.f, -300.f), Vec2(380.f, 60.f))});
  arayuz::ResimVer(dr, {Renk(22, 30, 58), "rounded"}, true);
  auto& direksiyon = dr.AddComponent<cp::Slider>();
  direksiyon.minValue = yardim::kDireksiyonEnAz;
  direksiyon.maxValue = yardim::kDireksiyonEnCok;
  direksiyon.fillColor = Renk(38, 84, 170);
  direksiyon.SetValueWithoutNotify(1.f);
  yardimlar.ayarla_direksiyon = &direksiyon;
  direksiyon.onValueChanged.push_back([&yardimlar](float) { yardimlar.Ayaryap_direksiyon(); });
  Dugme(e, &yardim, "B_Yardimlar_geri", Vec2(-700.f, -430.f), Vec2(300.f, 90.f), "menu_geri",
        [&menu] { Git(menu, kAyarlar); }, true);
}

// The cloud backup: sign in when signed out; back up, restore and what was read back
// when signed in. A restore shows on the home panel at once.
DriveSave& YedekPaneli(cp::Engine& e, cp::SceneObject& kok, cp::SceneObject& kanvas, Menu_sistematik& menu,
                       const BolumKatalogu& katalog, Gorevkutusu& gorev1, Gorevkutusu& gorev2) {
  cp::SceneObject& yedek = Panel(e, &kok, "Yedek_paneli", kYedek, kOrtuRengi);
  Baslik(e, &yedek, "T_yedek", "menu_yedek");
  auto& drive = kanvas.AddComponent<DriveSave>();
  const arayuz::Yerlesim tam = Orta(Vec2(0.f), Vec2(1920.f, 1080.f));
  cp::SceneObject& offline = arayuz::Nesne(e, &yedek, {"Yedek_offline", tam});
  arayuz::Resim(e, &offline, {"Yedek_offline_plaka", Orta(Vec2(0.f, 40.f), Vec2(1460.f, 400.f)), {Renk(255, 255, 255, 14), "rounded", 24.f}});
  arayuz::Yazi(e, &offline,
               {.ad = "T_girisyok", .yer = Orta(Vec2(0.f, 120.f), Vec2(1400.f, 120.f)), .dilAnahtari = "yedek_girisyok",
                .punto = 40.f});
  Dugme(e, &offline, "B_GirisYap", Vec2(0.f, -60.f), kDugme, "yedek_girisyap", [&drive] { drive.GirisYap(); });
  cp::SceneObject& online = arayuz::Nesne(e, &yedek, {"Yedek_online", tam});
  Dugme(e, &online, "B_Yedekle", Vec2(-260.f, 200.f), kDugme, "yedek_yedekle", [&drive] { drive.Yedekle(); });
  Dugme(e, &online, "B_YedektenYukle", Vec2(260.f, 200.f), kDugme, "yedek_yukle", [&drive] { drive.YedektenYukle(); });
  arayuz::Yazi(e, &online,
               {.ad = "T_okunan_baslik", .yer = Orta(Vec2(0.f, 40.f), Vec2(1200.f, 70.f)), .dilAnahtari = "yedek_okunan"});
  // The text read back: data without spaces, so its lines break anywhere, on a plate.
  arayuz::Resim(e, &online, {"T_okunan_plaka", Orta(Vec2(0.f, -150.f), Vec2(1460.f, 300.f)), {Renk(255, 255, 255, 14), "rounded", 24.f}});
  drive.T_okunan =
      &arayuz::Yazi(e, &online, {.ad = "T_okunan", .yer = Orta(Vec2(0.f, -150.f), Vec2(1400.f, 270.f)), .punto = 28.f,
                                 .renk = Renk(200, 215, 235)});
  drive.T_okunan->breakWords = true;
  // The backup carries every level of the catalogue.
  drive.bolumler = katalog.Bolumler();
  // A restore shows on the home panel at once: totals, mission tiles, their locks.
  drive.kayitYenilendi = [&menu, &gorev1, &gorev2] {
    menu.ToplamlariGoster();
    gorev1.Guncelle();
    gorev2.Guncelle();
  };
  drive.arayuz_offline = &offline;
  drive.arayuz_online = &online;
  offline.SetActive(false);
  online.SetActive(false);
  Dugme(e, &yedek, "B_Yedek_geri", Vec2(-700.f, -430.f), Vec2(300.f, 90.f), "menu_geri", [&menu, &drive] {
    Git(menu, kEv);
    drive.ArayuzuAc();
  }, true);
  return drive;
}

// The leaderboard: which board (overall, or a level of the current mission) between
// its arrows; on a plate the column heads and the lines, or what is in their way (loading,
// nothing yet, an error with a retry, a sign-in); the player's rank under it.
LiderlikTablosu& LiderlikPaneli(cp::Engine& e, cp::SceneObject& kok, cp::SceneObject& kanvas, Menu_sistematik& menu,
                                 const BolumKatalogu& katalog) {
  cp::SceneObject& lider = Panel(e, &kok, "Liderlik_paneli", kLiderlik, kOrtuRengi);
  Baslik(e, &lider, "T_liderlik", "menu_liderlik");
  auto& tablo = kanvas.AddComponent<LiderlikTablosu>();
  for (int g = 1; g <= (katalog.Gorevler().empty() ? 0 : katalog.Gorevler().back()); ++g)
    tablo.bolumSayilari.push_back(katalog.BolumSayisi(g));
  const cp::Color32 soluk = Renk(190, 205, 230);

  auto ok = [&](const char* ad, float x, const char* metin, std::function<void()> tik) {
    return &arayuz::Dugme(e, &lider, {.ad = ad, .yer = Orta(Vec2(x, 330.f), Vec2(130.f, 84.f)), .metin = metin,
                                      .punto = 48.f, .tik = std::move(tik)});
  };
  ok("B_Liderlik_onceki", -470.f, "<", [&tablo] { tablo.Onceki(); });
  ok("B_Liderlik_sonraki", 470.f, ">", [&tablo] { tablo.Sonraki(); });
  tablo.T_secim = &arayuz::Yazi(e, &lider, {.ad = "T_liderlik_secim", .yer = Orta(Vec2(0.f, 330.f), Vec2(760.f, 80.f)),
                                            .punto = 36.f, .kalin = true, .sigdir = true});

  arayuz::Resim(e, &lider, {"T_liste_plaka", Orta(Vec2(0.f, -40.f), Vec2(1260.f, 640.f)), {Renk(255, 255, 255, 14), "rounded", 24.f}});
  // Columns: rank, player, trophies or time, hits.
  const float xSira = -470.f, xAd = -90.f, xDeger = 320.f, xCarpma = 510.f;
  const float satirBoyu = 48.f, ilkSatir = 170.f;
  cp::SceneObject& liste = arayuz::Nesne(e, &lider, {"Liderlik_liste", Orta(Vec2(0.f), Vec2(1920.f, 1080.f))});
  auto baslik = [&](const char* ad, float x, float en, const char* anahtar, cp::TextAlign hiza) {
    return &arayuz::Yazi(e, &liste, {.ad = ad, .yer = Orta(Vec2(x, 232.f), Vec2(en, 50.f)), .dilAnahtari = anahtar,
                                     .punto = 28.f, .renk = soluk, .hiza = hiza, .sigdir = true});
  };
  baslik("T_liderlik_sira", xSira, 140.f, "liderlik_sira", cp::TextAlign::Right);
  baslik("T_liderlik_oyuncu", xAd, 560.f, "liderlik_oyuncu", cp::TextAlign::Left);
  tablo.T_degerBasligi = baslik("T_liderlik_deger", xDeger, 200.f, "", cp::TextAlign::Right);
  tablo.T_carpmaBasligi = baslik("T_liderlik_carpma", xCarpma, 140.f, "", cp::TextAlign::Right);
  // Enough lines for the first rows, a gap and the player with a neighbourhood.
  const int satirSayisi = tablo.EnUstSayisi + 1 + 2 * tablo.CevreSayisi + 1;
  for (int i = 0; i < satirSayisi; ++i) {
    const std::string n = std::to_string(i + 1);
    const float y = ilkSatir - satirBoyu * static_cast<float>(i);
    LiderlikTablosu::SatirNesnesi satir;
    satir.kok = &arayuz::Nesne(e, &liste, {"Liderlik_satir_" + n, Orta(Vec2(0.f, y), Vec2(1200.f, satirBoyu - 6.f))});
    satir.zemin = &arayuz::ResimVer(*satir.kok, {Renk(255, 255, 255, 10), "rounded", 10.f});
    auto hucre = [&](const std::string& ad, float x, float en, cp::TextAlign hiza) {
      return &arayuz::Yazi(e, satir.kok, {.ad = ad + "_" + n, .yer = Orta(Vec2(x, 0.f), Vec2(en, satirBoyu - 8.f)),
                                          .punto = 30.f, .hiza = hiza, .sigdir = true});
    };
    satir.sira = hucre("T_sira", xSira, 140.f, cp::TextAlign::Right);
    satir.ad = hucre("T_ad", xAd, 560.f, cp::TextAlign::Left);
    satir.deger = hucre("T_deger", xDeger, 200.f, cp::TextAlign::Right);
    satir.carpma = hucre("T_carpma", xCarpma, 140.f, cp::TextAlign::Right);
    satir.kok->SetActive(false);
    tablo.satirlar.push_back(satir);
  }
  tablo.arayuz_liste = &liste;
  liste.SetActive(false);

  tablo.T_durum = &arayuz::Yazi(e, &lider, {.ad = "T_liderlik_durum", .yer = Orta(Vec2(0.f, 40.f), Vec2(1100.f, 200.f)),
                                            .punto = 40.f});
  cp::Button& tekrar = Dugme(e, &lider, "B_Liderlik_tekrar", Vec2(0.f, -140.f), kDugme, "liderlik_tekrar",
                             [&tablo] { tablo.Yenile(); });
  cp::Button& giris = Dugme(e, &lider, "B_Liderlik_giris", Vec2(0.f, -140.f), kDugme, "liderlik_girisyap",
                            [&tablo] { tablo.GirisYap(); });
  tekrar.preferFocus = true;
  giris.preferFocus = true;
  tekrar.sceneObject().SetActive(false);
  giris.sceneObject().SetActive(false);
  tablo.b_tekrar = &tekrar;
  tablo.b_giris = &giris;
  tablo.T_siran = &arayuz::Yazi(e, &lider, {.ad = "T_liderlik_siran", .yer = Orta(Vec2(150.f, -430.f), Vec2(900.f, 80.f)),
                                            .punto = 38.f, .kalin = true, .renk = Renk(255, 214, 90), .sigdir = true});
  tablo.T_siran->sceneObject().SetActive(false);

  tablo.goster = [&menu] { Git(menu, kLiderlik); };
  Dugme(e, &lider, "B_Liderlik_geri", Vec2(-700.f, -430.f), Vec2(300.f, 90.f), "menu_geri", [&menu, &tablo] {
    Git(menu, kEv);
    tablo.Kapat();
  }, true);
  return tablo;
}

// The question before quitting, over whatever panel is shown.
void CikisSorusu(cp::Engine& e, cp::SceneObject& kanvas, Menu_sistematik& menu) {
  cp::SceneObject& cikis = arayuz::Resim(e, &kanvas, {"arayuz_cikis", arayuz::TamEkran(), {Renk(0, 0, 0, 170)}, true}).sceneObject();
  arayuz::TiklamaEngeli(cikis);
  cp::SceneObject& soru =
      arayuz::Resim(e, &cikis, {"Cikis_paneli", Orta(Vec2(0.f), Vec2(1000.f, 440.f)), {Renk(24, 36, 70), "rounded", 36.f}, true})
          .sceneObject();
  arayuz::Yazi(e, &soru,
               {.ad = "T_cikis", .yer = Orta(Vec2(0.f, 90.f), Vec2(900.f, 140.f)), .dilAnahtari = "menu_cikis_soru",
                .punto = 48.f, .kalin = true});
  Dugme(e, &soru, "B_Cikis_evet", Vec2(-230.f, -110.f), kDugme, "menu_cikis_evet", [&menu] { menu.Cik(); });
  cp::Button& kal = Dugme(e, &soru, "B_Cikis_hayir", Vec2(230.f, -110.f), kDugme, "menu_cikis_hayir",
                          [&menu] { menu.CikisIptal(); }, true);
  kal.preferFocus = true;
  cikis.SetActive(false);
  menu.arayuz_cikis = &cikis;
}

// The music object: the first one made stays for the whole run; copies made by later
// loads of this scene remove themselves.
void MuzikKur(cp::Engine& e) {
  cp::SceneObject& muzikNesnesi = e.CreateObject("Muzik");
  muzikNesnesi.SetTag("Muzik");
  auto& kaynak = muzikNesnesi.AddComponent<cp::AudioSource>();
  kaynak.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"muzik_menu", 96.0});
  kaynak.loop = true;
  kaynak.SetVolume(0.6f);
  muzikNesnesi.AddComponent<Muzik>();
}

// What the home panel hands the rest of the menu: the panel (its buttons come once the
// panels they open are there), the level catalogue, the two mission tiles.
struct EvPaneli {
  cp::SceneObject& panel;
  const BolumKatalogu& katalog;
  Gorevkutusu& gorev1;
  Gorevkutusu& gorev2;
};

// The home panel: see-through, the showroom in the middle between the mission tiles; the
// game's name above, the totals in the top corners.
EvPaneli EvPaneliKur(cp::Engine& e, cp::SceneObject& kok, Menu_sistematik& menu) {
  cp::SceneObject& ev = Panel(e, &kok, "Ana_panel", kEv, Renk(0, 0, 0, 0));
  OyunAdi(e, &ev, Vec2(0.f, 440.f), 84.f);
  // The totals, each on a plate with its icon: the stars won and the trophies.
  auto toplam = [&](const char* ad, float x, const char* sprite, cp::Color32 renk, const char* anahtar,
                    const char* degerAdi) -> cp::Text& {
    arayuz::Resim(e, &ev, {ad, Orta(Vec2(x, 440.f), Vec2(440.f, 92.f)), {Renk(10, 16, 34, 200), "rounded"}});
    arayuz::Resim(e, &ev, {std::string(ad) + "_simge", Orta(Vec2(x - 170.f, 440.f), Vec2(60.f, 60.f)), {renk, sprite}});
    arayuz::Yazi(e, &ev,
                 {.ad = std::string(degerAdi) + "_baslik", .yer = Orta(Vec2(x - 32.f, 440.f), Vec2(200.f, 70.f)),
                  .dilAnahtari = anahtar, .punto = 32.f, .hiza = cp::TextAlign::Left});
    return arayuz::Yazi(e, &ev,
                        {.ad = degerAdi, .yer = Orta(Vec2(x + 140.f, 440.f), Vec2(130.f, 70.f)), .metin = "0",
                         .punto = 48.f, .kalin = true, .hiza = cp::TextAlign::Right, .sigdir = true});
  };
  menu.T_toplamyildiz = &toplam("Yildiz_plakasi", -690.f, "star", Renk(250, 200, 40), "menu_yildiz", "T_toplamyildiz");
  menu.T_kupa = &toplam("Kupa_plakasi", 690.f, "trophy", Renk(250, 200, 40), "menu_kupa", "T_kupa");
  const BolumKatalogu& katalog = BolumKatalogu::Ortak(e);
  Gorevkutusu& gorev1 = GorevKutusuKur(e, &ev, 1, Vec2(-620.f, 10.f), katalog);
  Gorevkutusu& gorev2 = GorevKutusuKur(e, &ev, 2, Vec2(620.f, 10.f), katalog);
  return {ev, katalog, gorev1, gorev2};
}

// Going to a mission: shown for the frame before the level scene loads.
void GorevYoluPaneli(cp::Engine& e, cp::SceneObject& kok) {
  cp::SceneObject& yol = Panel(e, &kok, "Gorev_yukleniyor", kGorevYolu, Renk(18, 24, 48));
  arayuz::Yazi(e, &yol,
               {.ad = "T_yukleniyor", .yer = Orta(Vec2(0.f), Vec2(900.f, 100.f)), .dilAnahtari = "menu_yukleniyor",
                .punto = 56.f});
}

// The home panel's buttons along its foot: settings, backup, leaderboard, free drive.
void EvDugmeleri(cp::Engine& e, cp::SceneObject& ev, Menu_sistematik& menu, DriveSave& drive, LiderlikTablosu& tablo) {
  Dugme(e, &ev, "B_Ayarlar", Vec2(-690.f, -380.f), kDugme, "menu_ayarlar", [&menu] { Git(menu, kAyarlar); });
  Dugme(e, &ev, "B_Yedek", Vec2(-230.f, -380.f), kDugme, "menu_yedek", [&menu, &drive] {
    Git(menu, kYedek);
    drive.ArayuzuAc();
  });
  // The platform is asked for its leaderboard screen, which is the panel.
  Dugme(e, &ev, "B_Liderlik", Vec2(230.f, -380.f), kDugme, "menu_liderlik", [&menu, &tablo] {
    Git(menu, kLiderlik);
    menu.LeaderboardShow();
    tablo.Ac();
  });
  Dugme(e, &ev, "B_SerbestSurus", Vec2(690.f, -380.f), kDugme, "menu_serbestsurus",
        [&menu] { menu.SahneDegistir(kSerbestSurus); });
}

}  // namespace

void MenuKur(cp::Engine& e) {
  MuzikKur(e);

  cp::SceneObject& kamera = e.CreateObject("MenuKamera");
  kamera.AddComponent<cp::Camera>().clearColor = cp::Vec4(0.08f, 0.1f, 0.18f, 1.f);
  kamera.transform().SetPosition(cp::Vec3(0.f, 0.f, -10.f));
  auto& menu = kamera.AddComponent<Menu_sistematik>();
  // Behind every panel: the police car on its turntable, beacons flashing.
  VitrinKur(e, kamera);

  // The canvas and the panel root cover the whole window; each panel does too, its
  // background to the window's edges and its content around its centre, inside the
  // 1920 x 1080 that every window shows whole. Only the panel in view is shown.
  cp::SceneObject& kanvas = e.CreateObject("Kanvas");
  kanvas.AddComponent<cp::Canvas>();
  arayuz::Rect(kanvas, arayuz::TamEkran());
  cp::SceneObject& kok = arayuz::Nesne(e, &kanvas, {"Paneller", arayuz::TamEkran()});
  auto& takip = kanvas.AddComponent<MenuKanvas>();
  takip.kamera = &kamera;
  takip.kok = kok.GetComponent<cp::UIRect>();

  const EvPaneli ev = EvPaneliKur(e, kok, menu);
  GorevYoluPaneli(e, kok);
  PuanlamaPaneli(e, kok, menu);
  AyarlarPaneli(e, kok, kanvas, menu);
  YardimlarPaneli(e, kok, menu);
  MenuTuslar& tuslar = TuslarPaneli(e, &kok, menu);
  DriveSave& drive = YedekPaneli(e, kok, kanvas, menu, ev.katalog, ev.gorev1, ev.gorev2);
  LiderlikTablosu& tablo = LiderlikPaneli(e, kok, kanvas, menu, ev.katalog);
  EvDugmeleri(e, ev.panel, menu, drive, tablo);
  CikisSorusu(e, kanvas, menu);

  // The keys and the gamepad work every panel; the back key on the home panel asks
  // before quitting.
  // While the controls panel waits for a key, that key is its answer, not a move.
  auto& gezgin = kanvas.AddComponent<MenuGezgini>();
  gezgin.geriYoksa = [&menu] { menu.CikisSor(); };
  gezgin.etkin = [&tuslar] { return !tuslar.dinliyor(); };
}

}  // namespace sahneler
