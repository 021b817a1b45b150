/*
 * Builds the list of screen recipes and carries out the game-driving steps they are written in.
 * Ekranlar only collects names, descriptions and lambdas; a recipe plays when its kur is called
 * with an Oyun. A typical recipe writes progress through Myprefs, loads a scene, taps buttons or
 * plays a drive, then runs frames until the state to show is reached. Stored progress and
 * Gorevkutusu::Oynanangorev are set ahead of the scene that is to show them. A step that cannot be
 * done throws GaleriHatasi, so a recipe stops there instead of ending in the wrong state.
 */
#include "app/galeri.h"

#include <cmath>
#include <filesystem>
#include <random>

#include "sim/InputScript.h"
#include "app/platform_setup.h"
#include "boot/Dil.h"
#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/BolumSayfalari.h"
#include "menus/Gorevkutusu.h"
#include "menus/Menu_sistematik.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "platform/input.h"
#include "common/OyunAyarlari.h"
#include "platform/services.h"
#include "platform/ui.h"
#include "scenes/sahneler.h"
#include "services/LocalGameServices.h"
#include "vehicle/Arac_kamera.h"

namespace galeri {

namespace {

// The step of every frame run here, in seconds. Calistir and Surus turn durations into whole
// numbers of it, so 0.5 s is 30 frames.
constexpr double kKare = 1.0 / 60;

// Makes a folder that belongs to this game alone and gives its path; the Oyun that asked for it
// removes it.
std::string GeciciKlasor() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    auto p = std::filesystem::temp_directory_path() / ("cakarpark-galeri-" + std::to_string(rd()));
    // create_directory gives false when the name is already taken, so true means this call made
    // the folder. A taken name costs one of the 100 tries and a new random number is drawn.
    if (std::filesystem::create_directory(p)) return p.string();
  }
  throw GaleriHatasi("no scratch folder could be made in " + std::filesystem::temp_directory_path().string());
}

BolumKatalogu Katalog(const std::string& assetDir) { return BolumKatalogu::Oku(cp::Files::PathJoin(assetDir, "levels")); }

// Every level of the catalogue in the asset folder (none of a mission whose file is refused).
std::vector<kayit::BolumNo> Bolumler(const std::string& assetDir) { return Katalog(assetDir).Bolumler(); }

// The stars that open every mission.
int AcanYildiz(const std::string& assetDir) {
  // The last mission's requirement stands for all of them, which holds while the requirements do
  // not fall along the list. The empty check keeps back() off an empty list.
  const BolumKatalogu k = Katalog(assetDir);
  return k.Gorevler().empty() ? 0 : k.GerekenYildiz(k.Gorevler().back());
}

// Finds the level controller on the main camera's object. The reference belongs to the scene now
// loaded, so fetch it again after another scene load.
Sistem_ParkEt& Kontrolcu(Oyun& o) {
  cp::Camera* cam = o.engine().MainCamera();
  Sistem_ParkEt* k = cam ? cam->sceneObject().GetComponent<Sistem_ParkEt>() : nullptr;
  if (!k) throw GaleriHatasi("the level scene has no level controller");
  return *k;
}

// The level scene with mission `g`'s level panel.
void BolumSahnesi(Oyun& o, int g) {
  // Set before the load, because the level scene picks the panel to open by it.
  Gorevkutusu::Oynanangorev = g;
  o.Sahne(sahneler::kOyunPark);
  o.Calistir(0.5);
}

// Taps level b's box, turning the level panel to its page first as a finger would.
void KutuyaBas(Oyun& o, int g, int b) {
  // A panel that is missing or has no pages leaves `sayfalar` null; the box is then tapped
  // directly, and Bas reports it if it is not there.
  cp::SceneObject* panel = o.engine().Find("gorev" + std::to_string(g) + "_paneli");
  if (auto* sayfalar = panel ? panel->GetComponent<BolumSayfalari>() : nullptr) {
    // sayfa() is read again after each tap. From page 0 to a level on page 2, with one page a tap,
    // the first loop taps twice and the second finds nothing to do.
    const std::string on = "B_G" + std::to_string(g);
    while (sayfalar->sayfa() < sayfalar->SayfasiOf(b)) o.Bas(on + "_sayfa_ileri");
    while (sayfalar->sayfa() > sayfalar->SayfasiOf(b)) o.Bas(on + "_sayfa_geri");
  }
  o.Bas("B_G" + std::to_string(g) + "_B" + std::to_string(b));
}

// A level just started: the cover has lifted and the car stands at its spawn point.
void BolumBaslat(Oyun& o, int g, int b) {
  // Opened in the store before the scene loads, so that the panel finds level b playable whatever
  // progress the recipe began with.
  o.HepsiniAc();
  BolumSahnesi(o, g);
  KutuyaBas(o, g, b);
  o.Calistir(1.8);
}

// Some progress to show: mission 1's first two levels won, the third with one star.
void Ilerleme() {
  // For a level that was won, BolumDurumu holds its stars; the best time is a separate entry in
  // seconds.
  Myprefs::SetInt(kayit::BolumDurumu(1, 1), 3);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 1), 14.2f);
  Myprefs::SetInt(kayit::BolumDurumu(1, 2), 2);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 2), 31.6f);
  Myprefs::SetInt(kayit::BolumDurumu(1, 3), 1);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 3), 47.f);
  Myprefs::SetInt(kayit::BolumDurumu(1, 4), 0);
  Myprefs::SetFloat(kayit::EnIyiSure(1, 4), 0.f);
  // The totals are entries of their own and are not worked out here: 3 + 2 + 1 = 6. A change to a
  // level's stars above must be carried into both this line and the next.
  Myprefs::SetInt(kayit::GorevYildiz(1), 6);
  Myprefs::SetInt(kayit::kTumYildiz, 6);
  // Lies between the 811 and 640 trophies of two rivals in RakipOyuncular. Nine rivals have more,
  // hence the tenth place; a value outside that gap moves the player's row.
  Myprefs::SetInt(kayit::kKupa, 742);
}

// Drives the car into the parked car on the right of mission 1's first bay, backs off and
// drives in again, until the level controller has counted `carpmalar` collisions or the
// level has failed (`carpmalar` 4).
void Carp(Oyun& o, int carpmalar) {
  // Steers by the positions of the two objects instead of a script, one frame at a time. Needs
  // mission 1, level 1 already started, as BolumBaslat(o, 1, 1) leaves it.
  Sistem_ParkEt& k = Kontrolcu(o);
  cp::SceneObject* hedef = o.engine().Find("engel_araba1");
  cp::SceneObject* araba = o.engine().FindWithTag("oyuncu");
  if (!hedef || !araba) throw GaleriHatasi("mission 1, level 1 has no parked car to drive into");
  // Up to 3 the count of hits decides. For 4 the level must have failed: no collision allowance
  // left and the result panel showing, which may come some frames after the last hit.
  auto yeter = [&] { return carpmalar > 3 ? k.CarpmaHakki == 0 && k.arayuz_oyunsonu->activeSelf() : k.hasarsayaci >= carpmalar; };
  // Below any game time, so the car starts by driving forward.
  double geriyeKadar = -1;
  int sayilan = k.hasarsayaci;
  // 60 * 40 = 2400 frames, 40 s of game time, bound the attempt so that a car that never gets
  // there cannot loop for ever.
  for (int kare = 0; kare < 60 * 40 && !yeter(); ++kare) {
    const double t = o.engine().time();
    // Two reasons to back off: a new hit was counted, or, when driving to failure with no
    // allowance left, 3 s have passed since the last retreat ended without another hit. After a
    // hit at 10.0 s the car reverses until 11.2 s; with nothing new counted it reverses again just
    // after 14.2 s.
    if (k.hasarsayaci != sayilan || (carpmalar > 3 && k.CarpmaHakki == 0 && geriyeKadar < t - 3.0)) {
      sayilan = k.hasarsayaci;
      geriyeKadar = t + 1.2;  // back off, then come again
    }
    cp::Transform& tr = araba->transform();
    cp::Vec3 yon = hedef->transform().position() - tr.position();
    // Heading to the target in degrees, measured from +z towards +x; the height difference plays
    // no part. 57.29578 is 180 / pi.
    float istenen = std::atan2(yon.x, yon.z) * 57.29578f;
    float sapma = cp::DeltaAngle(tr.eulerAngles().y, istenen);
    bool geri = t < geriyeKadar;
    // Steering grows with the heading error and reaches full lock at 25 degrees: 10 degrees off
    // gives 0.4, 40 gives 1. Backing off is done with straight wheels.
    o.Eksen(cp::kAxisSteer, geri ? 0.f : std::clamp(sapma / 25.f, -1.f, 1.f));
    o.Eksen(cp::kAxisThrottle, geri ? -0.8f : 0.7f);
    o.Eksen(cp::kAxisBrake, 0.f);
    o.Calistir(kKare);
  }
  // An axis keeps its value until it is set again, so both are released here, or the car would
  // drive on through the frames the recipe runs next.
  o.Eksen(cp::kAxisThrottle, 0.f);
  o.Eksen(cp::kAxisSteer, 0.f);
  if (!yeter()) throw GaleriHatasi("the car did not collide " + std::to_string(carpmalar) + " times in 40 s");
}

// Level 1 of mission 1 won with its drive; the result panel has played its animations.
void Kazan(Oyun& o) {
  // No level box is tapped here: the drive script starts from the level panel and does its own
  // tapping.
  BolumSahnesi(o, 1);
  o.Surus(1, 1, 14.0);
  Sistem_ParkEt& k = Kontrolcu(o);
  // The script ends at 14 s, but the result panel opens in its own time, so this waits for the
  // panel and not for a fixed delay.
  o.Bekle([&] { return k.arayuz_oyunsonu->activeSelf(); }, 10.0, "the result panel after the drive");
  o.Calistir(2.0);
}

// The main menu, with the rating prompt put off when it came up.
void MenuAc(Oyun& o) {
  o.Sahne(sahneler::kMenu);
  o.Calistir(0.5);
  // The prompt comes up on some visits only, and Bas throws on a missing button, so look before
  // tapping.
  if (o.engine().Find("B_Puanla_sonra")) {
    o.Bas("B_Puanla_sonra");
    o.Calistir(0.2);
  }
}

// The main menu reached as a player reaches it: through the boot screen, which signs
// the player in to the game services.
void AcilistanMenuye(Oyun& o) {
  // Recipes that need a signed-in player come this way; MenuAc loads the menu directly and leaves
  // the player signed out.
  o.Sahne(sahneler::kYukleyici);
  o.Bekle([&] { return o.engine().sceneName() == sahneler::kMenu; }, 10.0, "the menu after the boot screen");
  o.Calistir(0.5);
  if (o.engine().Find("B_Puanla_sonra")) {
    o.Bas("B_Puanla_sonra");
    o.Calistir(0.2);
  }
}

// Other players of this machine on the boards, so that the leaderboard has rows above
// and below the player's (who is tenth overall with the 742 trophies of Ilerleme): a
// long name among them, and Turkish letters.
void RakipOyuncular(Oyun& o) {
  // The same board id the constructor gives to the local platform, so the rivals' trophies land on
  // the board the game shows.
  const std::string kupa = OyunAyarlari::Al(o.engine()).gpgs.leaderboard_usta_ofrler;
  struct Rakip {
    const char* ad;
    int kupa;
    double sure;  // mission 1, level 1
    int carpma;
  };
  const Rakip rakipler[] = {
      {"Şule Güneş", 2480, 9.4, 0},    {"Ilgaz", 2210, 10.2, 0},      {"Çağrı Öztürk", 1990, 11.9, 1},
      {"Barış", 1700, 12.6, 0},        {"Gökçe", 1520, 13.1, 2},      {"Muhammed Emirhan Yıldırımoğlu", 1310, 15.8, 0},
      {"İpek", 1100, 16.4, 1},         {"Ozan", 905, 17.7, 0},        {"Ece Nur", 811, 21.0, 3},
      {"Levent", 640, 23.5, 0},        {"Ümran", 512, 26.2, 1},       {"Tolga", 300, 31.0, 2},
  };
  for (const Rakip& r : rakipler) {
    cp::LocalGameServices::Options secenek;
    secenek.playerName = r.ad;
    // Each rival gets a service instance with its own player name on this game's data folder;
    // sharing the folder is what puts the rivals' results beside the player's.
    cp::LocalGameServices s(o.veriKlasoru(), secenek);
    // Sign in first, then report. These instances are not attached to the engine, so Pump is
    // called by hand.
    s.Authenticate(nullptr);
    s.Pump();
    s.ReportScore(r.kupa, kupa, nullptr);
    s.ReportLevelResult(1, 1, r.sure, r.carpma);
  }
}

// The leaderboard as the player's wins so far have filled it: signed in at boot, the
// trophies and the first level's time posted, the rivals on the boards.
void LiderlikHazirla(Oyun& o) {
  // The progress has to be stored before the trophies and the time are read back below for
  // posting, and the boot screen has to sign the player in before anything is posted.
  Ilerleme();
  RakipOyuncular(o);
  AcilistanMenuye(o);
  if (cp::GameServices* gs = o.engine().services()) {
    gs->ReportScore(Myprefs::GetInt(kayit::kKupa), OyunAyarlari::Al(o.engine()).gpgs.leaderboard_usta_ofrler,
                    [](bool) {});
    // Posts Ilerleme's 14.2 s with one hit, which falls between the rivals' 13.1 s and 15.8 s.
    gs->ReportLevelResult(1, 1, Myprefs::GetFloat(kayit::EnIyiSure(1, 1)), 1);
  }
  // Gives the posted results some frames to go through before the board is opened.
  o.Calistir(0.5);
  o.Bas("B_Liderlik");
  o.Calistir(1.0);
}

// A key (or pad button) tapped, as the keyboard or the pad would.
void Tus(Oyun& o, cp::Key k) {
  // Held for 0.05 s, three frames, and released for three more, so that two taps of the same key
  // in a row count as two presses and not one long one.
  o.engine().input().SetKey(k, true);
  o.Calistir(0.05);
  o.engine().input().SetKey(k, false);
  o.Calistir(0.05);
}

// The boot screen, the main menu and the screens it opens.
void MenuEkranlari(std::vector<Ekran>& e) {
  e.push_back({"acilis", "boot screen, the bar on its way", [](Oyun& o) {
                 o.Sahne(sahneler::kYukleyici);
                 // 36 frames, short enough that the boot screen has not yet moved on to the menu.
                 o.Calistir(0.6);
               }});
  e.push_back({"menu_ilk", "main menu on a fresh install", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(1.0);
               }});
  e.push_back({"menu", "main menu with progress", [](Oyun& o) {
                 Ilerleme();
                 MenuAc(o);
                 o.Calistir(0.5);
               }});
  e.push_back({"puanlama", "rating prompt", [](Oyun& o) {
                 Ilerleme();
                 // The prompt does not come up on every visit, so the menu is loaded again, up to
                 // 60 times, until its vote button exists. The loop stops at once when it is
                 // found, which leaves the prompt open.
                 for (int i = 0; i < 60 && !o.engine().Find("B_Puanla_oyver"); ++i) {
                   o.Sahne(sahneler::kMenu);
                   o.Calistir(kKare);
                 }
                 if (!o.engine().Find("B_Puanla_oyver")) throw GaleriHatasi("the rating prompt never came up");
                 o.Calistir(0.5);
               }});
  e.push_back({"ayarlar", "settings", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 o.Bas("B_Ayarlar");
                 o.Calistir(0.5);
               }});
  e.push_back({"ayarlar_secim", "settings, the quality list open", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 o.Bas("B_Ayarlar");
                 o.Calistir(0.3);
                 cp::SceneObject* d = o.engine().Find("Ayar_kalite");
                 if (!d || !d->GetComponent<cp::Dropdown>()) throw GaleriHatasi("no quality dropdown");
                 // Opens the list by setting its state directly; no tap is involved.
                 d->GetComponent<cp::Dropdown>()->expanded = true;
                 o.Calistir(0.2);
               }});
  e.push_back({"yedek", "cloud backup, signed in, after a backup was read back", [](Oyun& o) {
                 Ilerleme();
                 AcilistanMenuye(o);
                 o.Bas("B_Yedek");
                 o.Bekle([&] { return o.engine().Find("B_Yedekle") != nullptr; }, 5.0, "the signed-in backup panel");
                 // A backup is written first so that the load below has something to read back.
                 o.Bas("B_Yedekle");
                 o.Calistir(1.0);
                 o.Bas("B_YedektenYukle");
                 o.Bekle([&] { return !o.engine().Find("T_okunan")->GetComponent<cp::LabelBase>()->text.empty(); }, 5.0,
                         "the backup's text read back");
                 o.Calistir(0.3);
               }});
  e.push_back({"yedek_girissiz", "cloud backup, signed out", [](Oyun& o) {
                 // Going straight to the menu skips the boot screen and its sign-in, which is what
                 // leaves the panel signed out.
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 o.Bas("B_Yedek");
                 o.Calistir(0.5);
               }});
  e.push_back({"liderlik", "leaderboard, signed in: the top, a gap, the player's row and its neighbours",
               [](Oyun& o) { LiderlikHazirla(o); }});
  e.push_back({"liderlik_bolum", "leaderboard of mission 1's first level: times and hits", [](Oyun& o) {
                 LiderlikHazirla(o);
                 o.Bas("B_Liderlik_sonraki");
                 o.Calistir(0.5);
               }});
  e.push_back({"liderlik_bos", "leaderboard of a level nobody has finished", [](Oyun& o) {
                 LiderlikHazirla(o);
                 // One step back from the board that opens first. The setup posts level results
                 // for mission 1, level 1 only, so the level reached has no rows.
                 o.Bas("B_Liderlik_onceki");
                 o.Calistir(0.5);
               }});
  e.push_back({"liderlik_girissiz", "leaderboard, signed out: asks to sign in", [](Oyun& o) {
                 RakipOyuncular(o);
                 MenuAc(o);
                 o.Bas("B_Liderlik");
                 o.Calistir(1.0);
               }});
}

// The level panels and every level just started.
void BolumEkranlari(std::vector<Ekran>& e, const std::string& assetDir) {
  e.push_back({"bolumler_1", "mission 1's level panel with progress", [](Oyun& o) {
                 Ilerleme();
                 BolumSahnesi(o, 1);
               }});
  e.push_back({"bolumler_odak", "mission 1's level panel from the keys: the focus on the level to play next", [](Oyun& o) {
                 Ilerleme();
                 BolumSahnesi(o, 1);
                 Tus(o, cp::Key::Return);
                 o.Calistir(0.2);
               }});
  // The lambda runs long after this function has returned, so it holds its own copy of the
  // folder's path. Mission 2 is opened by the star total alone, with no level won.
  e.push_back({"bolumler_2", "mission 2's level panel, fresh", [assetDir](Oyun& o) {
                 Myprefs::SetInt(kayit::kTumYildiz, AcanYildiz(assetDir));
                 BolumSahnesi(o, 2);
               }});
  // The catalogue is read while the list is built, so the number of screens follows the level
  // files. Each lambda copies its own level number.
  for (const kayit::BolumNo& n : Bolumler(assetDir))
    e.push_back({"bolum_" + std::to_string(n.gorev) + "_" + std::to_string(n.bolum),
                 "mission " + std::to_string(n.gorev) + ", level " + std::to_string(n.bolum) + " just started",
                 [n](Oyun& o) { BolumBaslat(o, n.gorev, n.bolum); }});
  e.push_back({"baslangic", "the start cover of a level", [](Oyun& o) {
                 o.HepsiniAc();
                 BolumSahnesi(o, 1);
                 KutuyaBas(o, 1, 2);
                 // Well short of the 1.8 s BolumBaslat waits for the cover to lift, so it is still
                 // showing.
                 o.Calistir(0.5);
               }});
}

// A drive under way, hit and nearly lost.
void SurusEkranlari(std::vector<Ekran>& e) {
  e.push_back({"surus", "a drive under way", [](Oyun& o) {
                 BolumSahnesi(o, 1);
                 // Cuts the drive off after 270 frames, while the car is still on its way.
                 o.Surus(1, 1, 4.5);
               }});
  e.push_back({"carpma", "a moment after a hit", [](Oyun& o) {
                 BolumBaslat(o, 1, 1);
                 o.Calistir(2.0);  // past the start protection
                 Carp(o, 1);
                 o.Calistir(0.1);
               }});
  e.push_back({"son_sans", "three hits taken: the last chance", [](Oyun& o) {
                 BolumBaslat(o, 1, 1);
                 o.Calistir(2.0);
                 Carp(o, 3);
                 o.Calistir(1.0);
               }});
}

// The menus worked from the keys, the controls panel and the pause menu.
void TusEkranlari(std::vector<Ekran>& e) {
  e.push_back({"menu_odak", "main menu worked from the keys: the focus on mission 2", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 Tus(o, cp::Key::Right);
                 Tus(o, cp::Key::Right);
                 o.Calistir(0.2);
               }});
  e.push_back({"cikis", "the question the back key asks on the main menu", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 Tus(o, cp::Key::Escape);
                 Tus(o, cp::Key::Left);
                 o.Calistir(0.2);
               }});
  e.push_back({"tuslar", "the controls panel, the focus on a key", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 o.Bas("B_Ayarlar");
                 o.Calistir(0.3);
                 o.Bas("B_Tuslar");
                 o.Calistir(0.3);
                 for (cp::Key k : {cp::Key::Down, cp::Key::Down, cp::Key::Down, cp::Key::Right}) Tus(o, k);
                 o.Calistir(0.2);
               }});
  e.push_back({"tuslar_bekle", "the controls panel waiting for a key", [](Oyun& o) {
                 o.Sahne(sahneler::kMenu);
                 o.Calistir(0.5);
                 o.Bas("B_Ayarlar");
                 o.Calistir(0.3);
                 o.Bas("B_Tuslar");
                 o.Calistir(0.3);
                 for (cp::Key k : {cp::Key::Tab, cp::Key::Tab, cp::Key::Return}) Tus(o, k);
                 o.Calistir(0.2);
               }});
  e.push_back({"duraklat_tus", "the pause menu opened by Escape, its focus on Resume", [](Oyun& o) {
                 BolumSahnesi(o, 1);
                 o.Surus(1, 1, 3.0);
                 Tus(o, cp::Key::Escape);
                 Tus(o, cp::Key::Down);
                 Tus(o, cp::Key::Up);
                 o.Calistir(0.2);
               }});
  e.push_back({"duraklat", "pause menu", [](Oyun& o) {
                 BolumSahnesi(o, 1);
                 o.Surus(1, 1, 3.0);
                 o.Bas("B_duraklat");
                 o.Calistir(0.3);
               }});
}

// A level's results: wins, the mission's end, a failure and the rewarded video.
void SonucEkranlari(std::vector<Ekran>& e, const std::string& assetDir) {
  e.push_back({"kazanma", "the result after a win", [](Oyun& o) { Kazan(o); }});
  e.push_back({"kazanma_odak", "the result after a win from the keys: the focus on the next level", [](Oyun& o) {
                 Kazan(o);
                 Tus(o, cp::Key::Return);
                 o.Calistir(0.2);
               }});
  e.push_back({"gorev_tamam", "the mission's end after the first win of its last level", [assetDir](Oyun& o) {
                 const int son = Katalog(assetDir).BolumSayisi(1);
                 o.HepsiniAc();
                 // Every level but the last is given three stars, and the mission's total below
                 // must agree: with 8 levels that is 3 * 7 = 21. The last stays without stars, so
                 // that winning it is a first win and brings up the mission's end.
                 for (int b = 1; b < son; ++b) Myprefs::SetInt(kayit::BolumDurumu(1, b), 3);
                 Myprefs::SetInt(kayit::GorevYildiz(1), 3 * (son - 1));
                 Myprefs::SetInt(kayit::kKupa, 3480);
                 BolumSahnesi(o, 1);
                 // The drive turns the pages itself, from the first.
                 cp::SceneObject* panel = o.engine().Find("gorev1_paneli");
                 if (auto* sayfalar = panel ? panel->GetComponent<BolumSayfalari>() : nullptr)
                   while (sayfalar->sayfa() > 0) o.Bas("B_G1_sayfa_geri");
                 o.Surus(1, son, 40.0);
                 o.Bekle([&] { return o.engine().Find("arayuz_gorevsonu") != nullptr; }, 10.0, "the mission's end");
                 o.Calistir(0.5);
               }});
  e.push_back({"kazanma_tekrar", "the result of a replay that earns nothing", [](Oyun& o) {
                 // Full stars and a 5 s best time leave the win nothing to improve, as long as the
                 // recorded drive takes longer than 5 s. Level 2 gets an entry too, so the win
                 // does not open it for the first time.
                 Myprefs::SetInt(kayit::BolumDurumu(1, 1), 3);
                 Myprefs::SetFloat(kayit::EnIyiSure(1, 1), 5.f);
                 Myprefs::SetInt(kayit::BolumDurumu(1, 2), 0);
                 Kazan(o);
               }});
  e.push_back({"kaybetme", "the result after a failure", [](Oyun& o) {
                 BolumBaslat(o, 1, 1);
                 o.Calistir(2.0);
                 // Returns once the result panel is up; the frames after it let the panel settle.
                 Carp(o, 4);
                 o.Calistir(1.5);
               }});
  e.push_back({"odullu_video", "the rewarded video playing", [](Oyun& o) {
                 Kazan(o);
                 // The offer is waited for because it may appear later than the result panel
                 // itself.
                 o.Bekle([&] { return o.engine().Find("Button") != nullptr; }, 5.0, "the double-reward offer");
                 o.Bas("Button");
                 o.Calistir(1.5);
               }});
}

// The free drive in each camera view.
void SerbestEkranlari(std::vector<Ekran>& e) {
  for (int v = 1; v <= 3; ++v)
    e.push_back({"serbest_" + std::to_string(v), "free drive, camera view " + std::to_string(v), [v](Oyun& o) {
                   o.Sahne(sahneler::kSerbestSurus);
                   // View 1 is the one the scene starts in, so view v takes v - 1 taps: none for
                   // the first, two for the third.
                   for (int i = 1; i < v; ++i) o.Bas("b_kamera");
                   o.Eksen(cp::kAxisThrottle, 1.f);
                   o.Calistir(6.0);
                   o.Eksen(cp::kAxisThrottle, 0.f);
                   o.Calistir(0.5);
                 }});
}

std::vector<Ekran> HepsiniKur(const std::string& assetDir) {
  std::vector<Ekran> e;
  MenuEkranlari(e);
  BolumEkranlari(e, assetDir);
  SurusEkranlari(e);
  TusEkranlari(e);
  SonucEkranlari(e, assetDir);
  SerbestEkranlari(e);
  return e;
}

}  // namespace

Oyun::Oyun(const Secenekler& s) : secenekler_(s) {
  veriKlasoru_ = GeciciKlasor();
  store_ = cp::PrefStore::CreateInMemory();
  // Binds the process-wide Myprefs to this game's store by pointer; store_ has to live until Coz.
  Myprefs::Bagla(store_.get(), s.ayarlar.game.prefsPassword, s.ayarlar.game.prefsSalt);
  // Language texts and the chosen mission are static, so whatever an earlier game in this process
  // left is cleared.
  Dil::Sifirla();
  Gorevkutusu::Oynanangorev = 0;
  // A constructor that throws runs no destructor, so when the platform cannot be made the binding
  // and the scratch folder are undone here before the error goes on.
  try {
    platform_ = cp::MakeLocalPlatform(veriKlasoru_, s.ayarlar.ads, s.ayarlar.game.gpgs.leaderboard_usta_ofrler);
  } catch (...) {
    Myprefs::Coz();
    std::filesystem::remove_all(veriKlasoru_);
    throw;
  }
  cp::Engine::Options eo;
  eo.assetDir = s.assetDir;
  eo.seed = s.seed;
  eo.gameSettings = s.ayarlar.game;
  // Game time moves by the step given to Frame and not by the wall clock, so a recipe does not
  // depend on how fast the machine is.
  eo.simulatedClock = true;
  engine_ = std::make_unique<cp::Engine>(eo);
  engine_->log().SetEcho(false);
  // The engine gets plain pointers; platform_ keeps ownership and must outlast the engine.
  engine_->UsePlatforms(platform_.services.get(), platform_.ads.get());
  sahneler::HepsiniKaydet(*engine_);
  // Written before HemenYukle below, which reads the file of the stored language.
  Myprefs::SetString(kayit::kDil, s.dil);
  Myprefs::SetInt(kayit::kAyarKalite, 3);
  // What the settings screen stores on a fresh install's first visit of the menu: the
  // parking guide, the music and the sound on.
  Myprefs::SetInt(kayit::kAyarNvg, 1);
  Myprefs::SetInt(kayit::kAyarMuzik, 1);
  Myprefs::SetInt(kayit::kAyarSes, 1);
  if (!Dil::HemenYukle(*engine_)) throw GaleriHatasi("language file: " + Dil::SonHata);
}

// The order matters: the engine goes first, while the platforms it points to and the store its
// components may still write to are there. Myprefs is unbound before store_ is destroyed, and the
// folder is removed after the services that keep files in it are gone. The error_code form keeps a
// failed removal from throwing out of a destructor.
Oyun::~Oyun() {
  engine_.reset();
  platform_ = {};
  Myprefs::Coz();
  Dil::Sifirla();
  Gorevkutusu::Oynanangorev = 0;
  std::error_code ec;
  std::filesystem::remove_all(veriKlasoru_, ec);
}

void Oyun::Sahne(const std::string& ad) {
  if (!engine_->LoadSceneNow(ad)) throw GaleriHatasi("no scene named " + ad);
  // One frame runs right after the load, so Sahne followed by Calistir(0.5) makes 31 frames in
  // all.
  engine_->Frame(kKare);
}

// Rounds to the nearest whole frame but runs at least one: 0.05 s gives 3 frames, and 0 s still
// gives 1.
void Oyun::Calistir(double saniye) {
  const int kareler = static_cast<int>(std::lround(saniye / kKare));
  for (int i = 0; i < std::max(1, kareler); ++i) engine_->Frame(kKare);
}

// The condition is tested before each frame, so one that already holds costs no game time. It is
// tested once more after the loop, which catches a change made by the last frame, so it should
// have no side effects.
void Oyun::Bekle(const std::function<bool()>& kosul, double enFazla, const std::string& ne) {
  for (double t = 0; t < enFazla && !kosul(); t += kKare) engine_->Frame(kKare);
  if (!kosul()) throw GaleriHatasi("waited " + std::to_string(enFazla) + " s for " + ne);
}

// Presses without running a frame; the page loops in KutuyaBas count on the page changing within
// the press itself. What needs game time shows after the next Calistir.
void Oyun::Bas(const std::string& dugme) {
  if (!engine_->ui().PressButton(dugme)) throw GaleriHatasi("no button \"" + dugme + "\" to tap");
}

void Oyun::Eksen(const std::string& ad, float deger) { engine_->input().SetDeviceAxis(ad, deger); }

void Oyun::Surus(int gorev, int bolum, double saniye) {
  std::string dosya = secenekler_.surusKlasoru + "/g" + std::to_string(gorev) + "b" + std::to_string(bolum) + ".txt";
  cp::InputScript betik;
  try {
    // A script error is turned into GaleriHatasi, so callers have one type to catch for a recipe
    // that fails.
    betik = cp::LoadInputScript(dosya);
  } catch (const cp::InputScriptError& h) {
    throw GaleriHatasi(h.what());
  }
  const double simdi = engine_->time();
  // Script times count from the start of the drive while the player compares them with engine
  // time. With the engine at 5.5 s, an event written for 2.0 s is moved to 7.5 s.
  for (auto& olay : betik.events) olay.time += simdi;
  cp::InputScriptPlayer oynatici(std::move(betik));
  const int kareler = static_cast<int>(std::lround(saniye / kKare));
  for (int i = 0; i < kareler; ++i) {
    // The input due is applied before the frame that is to see it.
    oynatici.BeforeFrame(*engine_, kKare);
    engine_->Frame(kKare);
  }
  // Presses that found no button are gathered during the drive and checked after its last frame;
  // the first one is reported with the script's name.
  if (!oynatici.missedPresses().empty())
    throw GaleriHatasi(dosya + ":" + oynatici.missedPresses().front() + ": no button to tap");
}

void Oyun::HepsiniAc() {
  for (const kayit::BolumNo& n : Bolumler(secenekler_.assetDir)) {
    const std::string k = kayit::BolumDurumu(n.gorev, n.bolum);
    // Touches levels that have no entry or are locked; stars already won stay as they are.
    if (!Myprefs::HasKey(k) || Myprefs::GetInt(k) == kayit::kDurumKilitli) Myprefs::SetInt(k, kayit::kDurumAcik);
  }
  // Raises the star total to what opens every mission, and max keeps a total that is already
  // higher.
  Myprefs::SetInt(kayit::kTumYildiz, std::max(Myprefs::GetInt(kayit::kTumYildiz), AcanYildiz(secenekler_.assetDir)));
}

std::vector<Ekran> Ekranlar(const std::string& assetDir) { return HepsiniKur(assetDir); }

}  // namespace galeri
