// The main-menu scene "Menu". Its panels hang side by side from one root rect that
// follows the menu camera (Menu_kanvas), so a move of the camera to a panel's place
// shows that panel:
//   (0, 0) home      (-2015, 0) going to a mission      (-2015, -1170) rating prompt
//   (2015, 0) settings      (2015, -1170) cloud backup      (0, -1170) leaderboard
#include "scenes/menu.h"

#include "boot/Menu_ayarlar.h"
#include "boot/Muzik.h"
#include "levels/BolumKatalogu.h"
#include "menus/Gorevkutusu.h"
#include "menus/Liderlik_tablosu.h"
#include "menus/Menu_kanvas.h"
#include "menus/Menu_sistematik.h"
#include "persistence/DriveSave.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "scenes/menu_arayuz.h"
#include "scenes/sahneler.h"

namespace sahneler {

namespace {

using namespace menu_arayuz;

const cp::Vec2 kEv{0.f, 0.f};
const cp::Vec2 kGorevYolu{-2015.f, 0.f};
const cp::Vec2 kPuanlama{-2015.f, -1170.f};
const cp::Vec2 kAyarlar{2015.f, 0.f};
const cp::Vec2 kYedek{2015.f, -1170.f};
const cp::Vec2 kLiderlik{0.f, -1170.f};

void TamEkranYap(cp::UIRect& r) {
  r.anchorMin = cp::Vec2(0.f);
  r.anchorMax = cp::Vec2(1.f);
  r.sizeDelta = cp::Vec2(0.f);
}

void Git(Menu_sistematik& m, cp::Vec2 p) {
  m.KameraKonum_X(p.x);
  m.KameraKonum_Y(p.y);
}

// The box's counts come from the level catalogue: its levels, the stars they can give
// and what opens it.
Gorevkutusu& GorevKutusuKur(cp::Engine& e, cp::SceneObject* ust, int no, cp::Vec2 konum, const BolumKatalogu& katalog) {
  cp::Vec2 boyut{700.f, 440.f};
  cp::SceneObject& o = Nesne(e, ust, "Gorev_" + std::to_string(no), konum, boyut);
  auto& zemin = o.AddComponent<cp::Image>();
  zemin.color = Renk(32, 56, 104);
  zemin.sprite = "tile";
  auto& dugme = o.AddComponent<cp::Button>();
  auto& g = o.AddComponent<Gorevkutusu>();
  g.GorevNo = no;
  g.MaxYildiz = katalog.MaxYildiz(no);
  g.GerekenYildiz = katalog.GerekenYildiz(no);
  g.BolumSayisi = katalog.BolumSayisi(no);
  g.spr_kilitli = "gorev_kilitli";
  const cp::Color32 altin = Renk(250, 200, 40), soluk = Renk(190, 205, 230);

  // Locked: a padlock, what it takes, and the stars needed beside a star.
  cp::SceneObject& kilitli = Nesne(e, &o, "KilitliIcerik", cp::Vec2(0.f), boyut);
  Simge(e, &kilitli, "Kilit", cp::Vec2(0.f, 105.f), cp::Vec2(96.f, 110.f), "lock", Renk(170, 180, 200));
  Etiket(e, &kilitli, "T_kilitli", cp::Vec2(0.f, -5.f), cp::Vec2(640.f, 70.f), "", 38.f, "gorev_kilitli").color = soluk;
  Simge(e, &kilitli, "Yildiz", cp::Vec2(-55.f, -105.f), cp::Vec2(76.f, 76.f), "star", altin);
  auto& gereken_ = Etiket(e, &kilitli, "T_gerekenyildiz", cp::Vec2(45.f, -105.f), cp::Vec2(120.f, 90.f), "", 64.f);
  gereken_.bold = true;
  gereken_.align = cp::TextAlign::Left;
  g.T_gerekenyildiz = &gereken_.sceneObject();

  // Open: the mission's name, its stars (with a star) and average time, and a bar
  // that fills as its stars are won.
  cp::SceneObject& acik = Nesne(e, &o, "KilitsizIcerik", cp::Vec2(0.f), boyut);
  auto& baslik = Etiket(e, &acik, "T_baslik", cp::Vec2(0.f, 150.f), cp::Vec2(660.f, 80.f), "", 40.f);
  baslik.bold = true;
  g.T_baslik = &baslik.sceneObject();
  Panel(e, &acik, "Baslik_cizgisi", cp::Vec2(0.f, 104.f), cp::Vec2(560.f, 4.f), Renk(255, 255, 255, 40));
  Etiket(e, &acik, "T_yildiz_baslik", cp::Vec2(-130.f, 45.f), cp::Vec2(300.f, 60.f), "", 34.f, "menu_yildiz").color =
      soluk;
  Simge(e, &acik, "Yildiz", cp::Vec2(70.f, 47.f), cp::Vec2(56.f, 56.f), "star", altin);
  auto& mevcut = Etiket(e, &acik, "T_mevcutyildiz", cp::Vec2(220.f, 45.f), cp::Vec2(220.f, 60.f), "0/0", 42.f);
  mevcut.bold = true;
  mevcut.align = cp::TextAlign::Left;
  g.T_mevcutyildiz = &mevcut.sceneObject();
  Etiket(e, &acik, "T_sure_baslik", cp::Vec2(-130.f, -35.f), cp::Vec2(300.f, 60.f), "", 34.f, "gorev_sure").color =
      soluk;
  auto& sure = Etiket(e, &acik, "T_sure", cp::Vec2(220.f, -35.f), cp::Vec2(220.f, 60.f), "--:--", 42.f);
  sure.bold = true;
  sure.align = cp::TextAlign::Left;
  g.T_sure = &sure.sceneObject();
  // The box sets (MaxYildiz / 100) * stars / 10: full when every star is won.
  auto& slider = DurumCubugu(e, &acik, "Ilerleme", cp::Vec2(0.f, -140.f), cp::Vec2(600.f, 36.f), altin,
                             static_cast<float>(g.MaxYildiz) / 100.f * static_cast<float>(g.MaxYildiz) / 10.f);
  g.Slider = &slider;
  g.KilitliIcerik = &kilitli;
  g.KilitsizIcerik = &acik;

  dugme.AddListener([&g] { g.GoreveGit(); });
  return g;
}

}  // namespace

void MenuKur(cp::Engine& e) {
  // The music object: the first one made stays for the whole run; copies made by
  // later loads of this scene remove themselves.
  cp::SceneObject& muzikNesnesi = e.CreateObject("Muzik");
  muzikNesnesi.SetTag("Muzik");
  auto& kaynak = muzikNesnesi.AddComponent<cp::AudioSource>();
  kaynak.clip = std::make_shared<cp::AudioClip>(cp::AudioClip{"muzik_menu", 96.0});
  kaynak.loop = true;
  kaynak.SetVolume(0.6f);
  muzikNesnesi.AddComponent<Muzik>();

  cp::SceneObject& kamera = e.CreateObject("MenuKamera");
  kamera.AddComponent<cp::Camera>().clearColor = cp::Vec4(0.08f, 0.1f, 0.18f, 1.f);
  kamera.transform().SetPosition(cp::Vec3(0.f, 0.f, -10.f));
  auto& menu = kamera.AddComponent<Menu_sistematik>();

  // The canvas and the panel root cover the whole window; each panel does too, its
  // background to the window's edges and its content around its centre, inside the
  // 1920 x 1080 that every window shows whole. Only the panel in view is shown.
  cp::SceneObject& kanvas = e.CreateObject("Kanvas");
  kanvas.AddComponent<cp::Canvas>();
  TamEkranYap(kanvas.AddComponent<cp::UIRect>());
  cp::SceneObject& kok = Nesne(e, &kanvas, "Paneller", cp::Vec2(0.f), cp::Vec2(0.f));
  TamEkranYap(*kok.GetComponent<cp::UIRect>());
  auto& takip = kanvas.AddComponent<Menu_kanvas>();
  takip.kamera = &kamera;
  takip.kok = kok.GetComponent<cp::UIRect>();
  auto tamPanel = [&](const char* ad, cp::Vec2 yer, cp::Color32 renk) -> cp::SceneObject& {
    cp::SceneObject& p = Panel(e, &kok, ad, yer, cp::Vec2(0.f), renk);
    TamEkranYap(*p.GetComponent<cp::UIRect>());
    return p;
  };

  const cp::Vec2 tam{1920.f, 1080.f};
  const cp::Vec2 dugme{420.f, 100.f};

  // --- home ---
  cp::SceneObject& ev = tamPanel("Ana_panel", kEv, Renk(18, 24, 48));
  OyunAdi(e, &ev, cp::Vec2(0.f, 450.f), 84.f);
  // The totals, each on a plate with its icon: the stars won and the trophies.
  auto toplam = [&](const char* ad, float x, const char* sprite, cp::Color32 renk, const char* anahtar,
                    const char* degerAdi) -> cp::Text& {
    cp::SceneObject& plaka = Panel(e, &ev, ad, cp::Vec2(x, 280.f), cp::Vec2(560.f, 84.f), Renk(255, 255, 255, 18));
    plaka.GetComponent<cp::Image>()->sprite = "rounded";
    Simge(e, &ev, std::string(ad) + "_simge", cp::Vec2(x - 225.f, 280.f), cp::Vec2(56.f, 56.f), sprite, renk);
    Etiket(e, &ev, std::string(degerAdi) + "_baslik", cp::Vec2(x - 50.f, 280.f), cp::Vec2(260.f, 70.f), "", 36.f,
           anahtar)
        .align = cp::TextAlign::Left;
    auto& t = Etiket(e, &ev, degerAdi, cp::Vec2(x + 190.f, 280.f), cp::Vec2(140.f, 70.f), "0", 48.f);
    t.bold = true;
    t.align = cp::TextAlign::Right;
    return t;
  };
  menu.T_toplamyildiz = &toplam("Yildiz_plakasi", -330.f, "star", Renk(250, 200, 40), "menu_yildiz", "T_toplamyildiz");
  menu.T_kupa = &toplam("Kupa_plakasi", 330.f, "ring", Renk(250, 200, 40), "menu_kupa", "T_kupa");
  const BolumKatalogu& katalog = BolumKatalogu::Ortak(e);
  GorevKutusuKur(e, &ev, 1, cp::Vec2(-400.f, -10.f), katalog);
  GorevKutusuKur(e, &ev, 2, cp::Vec2(400.f, -10.f), katalog);

  // --- going to a mission (shown for the frame before the level scene loads) ---
  cp::SceneObject& yol = tamPanel("Gorev_yukleniyor", kGorevYolu, Renk(18, 24, 48));
  Etiket(e, &yol, "T_yukleniyor", cp::Vec2(0.f), cp::Vec2(900.f, 100.f), "", 56.f, "menu_yukleniyor");

  // --- rating prompt ---
  cp::SceneObject& puan = tamPanel("Puanlama_paneli", kPuanlama, Renk(24, 36, 64));
  Etiket(e, &puan, "T_puanlama", cp::Vec2(0.f, 160.f), cp::Vec2(1500.f, 200.f), "", 44.f, "puanlama_soru");
  Dugme(e, &puan, "B_Puanla_oyver", cp::Vec2(-460.f, -120.f), dugme, "puanlama_oyver", [&menu] { menu.Puanla_oyver(); });
  Dugme(e, &puan, "B_Puanla_sonra", cp::Vec2(0.f, -120.f), dugme, "puanlama_sonra", [&menu] { Git(menu, kEv); });
  Dugme(e, &puan, "B_Puanla_asla", cp::Vec2(460.f, -120.f), dugme, "puanlama_asla", [&menu] { menu.Puanla_asla(); });

  // --- settings ---
  cp::SceneObject& ayar = tamPanel("Ayarlar_paneli", kAyarlar, Renk(22, 30, 58));
  Etiket(e, &ayar, "T_ayarlar", cp::Vec2(0.f, 430.f), cp::Vec2(900.f, 100.f), "", 60.f, "menu_ayarlar");
  // The settings controller starts with the menu (it starts the music and stores the
  // defaults), so it lives on the canvas, not on its panel, which is hidden until shown.
  auto& ayarlar = kanvas.AddComponent<Menu_ayarlar>();
  auto& dil = Secici(e, &ayar, "Ayar_dil", cp::Vec2(0.f, 280.f), "ayar_dil", {"Türkçe", "English"});
  auto& kalite = Secici(e, &ayar, "Ayar_kalite", cp::Vec2(0.f, 170.f), "ayar_kalite", {"", "", ""});
  auto& klavuz = Anahtar(e, &ayar, "Ayar_klavuz", cp::Vec2(0.f, 60.f), "ayar_klavuz");
  auto& muzik = Anahtar(e, &ayar, "Ayar_muzik", cp::Vec2(0.f, -50.f), "ayar_muzik");
  auto& ses = Anahtar(e, &ayar, "Ayar_ses", cp::Vec2(0.f, -160.f), "ayar_ses");
  for (cp::Toggle* t : {&klavuz, &muzik, &ses}) t->SetIsOnWithoutNotify(true);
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
  Dugme(e, &ayar, "B_Gizlilik", cp::Vec2(0.f, -300.f), cp::Vec2(520.f, 90.f), "ayar_gizlilik",
        [&ayarlar] { ayarlar.GizlilikPolitikasi(); });
  Dugme(e, &ayar, "B_Ayarlar_geri", cp::Vec2(-700.f, -430.f), cp::Vec2(300.f, 90.f), "menu_geri",
        [&menu] { Git(menu, kEv); });

  // --- cloud backup ---
  cp::SceneObject& yedek = tamPanel("Yedek_paneli", kYedek, Renk(22, 30, 58));
  Etiket(e, &yedek, "T_yedek", cp::Vec2(0.f, 430.f), cp::Vec2(900.f, 100.f), "", 60.f, "menu_yedek");
  auto& drive = kanvas.AddComponent<DriveSave>();
  cp::SceneObject& offline = Nesne(e, &yedek, "Yedek_offline", cp::Vec2(0.f), tam);
  Etiket(e, &offline, "T_girisyok", cp::Vec2(0.f, 120.f), cp::Vec2(1400.f, 120.f), "", 40.f, "yedek_girisyok");
  Dugme(e, &offline, "B_GirisYap", cp::Vec2(0.f, -60.f), dugme, "yedek_girisyap", [&drive] { drive.GirisYap(); });
  cp::SceneObject& online = Nesne(e, &yedek, "Yedek_online", cp::Vec2(0.f), tam);
  Dugme(e, &online, "B_Yedekle", cp::Vec2(-260.f, 200.f), dugme, "yedek_yedekle", [&drive] { drive.Yedekle(); });
  Dugme(e, &online, "B_YedektenYukle", cp::Vec2(260.f, 200.f), dugme, "yedek_yukle",
        [&drive] { drive.YedektenYukle(); });
  Etiket(e, &online, "T_okunan_baslik", cp::Vec2(0.f, 40.f), cp::Vec2(1200.f, 70.f), "", 36.f, "yedek_okunan");
  drive.T_okunan = &Etiket(e, &online, "T_okunan", cp::Vec2(0.f, -60.f), cp::Vec2(1500.f, 120.f), "", 34.f);
  drive.arayuz_offline = &offline;
  drive.arayuz_online = &online;
  offline.SetActive(false);
  online.SetActive(false);
  Dugme(e, &yedek, "B_Yedek_geri", cp::Vec2(-700.f, -430.f), cp::Vec2(300.f, 90.f), "menu_geri", [&menu, &drive] {
    Git(menu, kEv);
    drive.ArayuzuAc();
  });

  // --- leaderboard ---
  cp::SceneObject& lider = tamPanel("Liderlik_paneli", kLiderlik, Renk(22, 30, 58));
  Etiket(e, &lider, "T_liderlik", cp::Vec2(0.f, 430.f), cp::Vec2(900.f, 100.f), "", 60.f, "menu_liderlik");
  auto& tablo = kanvas.AddComponent<Liderlik_tablosu>();
  tablo.T_liste = &Etiket(e, &lider, "T_liste", cp::Vec2(0.f, 0.f), cp::Vec2(1200.f, 640.f), "", 36.f);
  Dugme(e, &lider, "B_LiderlikEkrani", cp::Vec2(500.f, -430.f), cp::Vec2(460.f, 90.f), "liderlik_ekrani",
        [&menu] { menu.LeaderboardShow(); });
  Dugme(e, &lider, "B_Liderlik_geri", cp::Vec2(-700.f, -430.f), cp::Vec2(300.f, 90.f), "menu_geri",
        [&menu] { Git(menu, kEv); });

  // --- home buttons ---
  Dugme(e, &ev, "B_Ayarlar", cp::Vec2(-690.f, -380.f), dugme, "menu_ayarlar", [&menu] { Git(menu, kAyarlar); });
  Dugme(e, &ev, "B_Yedek", cp::Vec2(-230.f, -380.f), dugme, "menu_yedek", [&menu, &drive] {
    Git(menu, kYedek);
    drive.ArayuzuAc();
  });
  Dugme(e, &ev, "B_Liderlik", cp::Vec2(230.f, -380.f), dugme, "menu_liderlik", [&menu, &tablo] {
    Git(menu, kLiderlik);
    tablo.Yenile();
  });
  Dugme(e, &ev, "B_SerbestSurus", cp::Vec2(690.f, -380.f), dugme, "menu_serbestsurus",
        [&menu] { menu.SahneDegistir(kSerbestSurus); });
}

}  // namespace sahneler
