// park_surucu: writes the drive that wins a level with three stars. It plans a way from
// the car's starting place into the bay among the level's obstacles (tools/
// park_planlayici: forward and reverse arcs of the car's own steering), follows the plan
// on the real car in the level scene, from the tap on the level box (turning the
// level panel's pages as a finger would) to the park, and keeps the drive only when it
// parks without touching anything. Runs are on the simulated clock at 60 frames a
// second with a fresh in-memory store, as the end-to-end test plays them.
//
//   park_surucu G B                      plan level B of mission G; the drive on stdout
//   park_surucu G B "x,z;x,z" [--geri]   follow these waypoints instead of a plan
//   park_surucu --hepsi DIR              every level of the catalogue into DIR/g<G>b<B>.txt,
//                                        and a table of the bay's side margin, the drive's
//                                        direction changes and its time
//   options: --hiz M/S (top speed, 2.5)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/BolumSayfalari.h"
#include "menus/Bolumkutusu.h"
#include "menus/Gorevkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "app/run_settings.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/oyun_park.h"
#include "tools/park_planlayici.h"

namespace {

using planlayici::Parca;
using planlayici::Poz;

constexpr double kKare = 1.0 / 60;
constexpr float kPi = 3.14159265f;
constexpr float kEnGenisTeker = 45.f;  // the drive controller's widest wheel angle at full steer

struct Surus {
  std::string betik;
  bool parked = false;
  int carpma = 0;
  int durum = -1;
  float sure = 0;  // the level's recorded time
};

// Plays the plan on the real car and writes down what it did as an input script.
Surus Sur(const std::string& assets, int g, int b, const std::vector<Parca>& parcalar, float enHiz,
          const std::string& aciklama) {
  const cp::RunSettings settings = cp::RunSettings::Load(cp::Files::PathJoin(assets, "settings.json"));
  auto store = cp::PrefStore::CreateInMemory();
  Myprefs::Bagla(store.get(), settings.game.prefsPassword, settings.game.prefsSalt);
  cp::Engine::Options o;
  o.assetDir = assets;
  o.seed = 1;
  o.gameSettings = settings.game;
  cp::Engine e(o);
  e.log().SetEcho(false);
  Gorevkutusu::Oynanangorev = g;
  e.RegisterScene("Oyun_Park", oyunpark::Kur);
  e.LoadSceneNow("Oyun_Park");
  e.Frame(kKare);
  e.Frame(kKare);
  Surus r;
  const std::string kutu = "B_G" + std::to_string(g) + "_B" + std::to_string(b);
  if (b > 1) {
    // Opened as if the level before had been won.
    Myprefs::SetInt(kayit::BolumDurumu(g, b), kayit::kDurumAcik);
    if (cp::SceneObject* k = e.Find(kutu)) k->GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
  }
  const double t0 = e.time();
  r.betik = "# Mission " + std::to_string(g) + ", level " + std::to_string(b) + ": " + aciklama +
            "\n# Written by tools/park_surucu; run it again when the car or the level changes.\n";
  auto zaman = [&] { return e.time() - t0 + kKare * 0.5; };
  char satir[128];
  // The taps: page on until the level's box is in view, then the box.
  std::vector<std::string> basilacak;
  {
    cp::SceneObject* k = e.Find(kutu);
    cp::Button* kb = k ? k->GetComponent<cp::Button>() : nullptr;
    cp::SceneObject* panel = e.Find("gorev" + std::to_string(g) + "_paneli");
    auto* sayfalar = panel ? panel->GetComponent<BolumSayfalari>() : nullptr;
    if (!kb || !sayfalar) return r;
    int fark = sayfalar->SayfasiOf(b) - sayfalar->sayfa();
    for (int i = 0; i < std::abs(fark); ++i)
      basilacak.push_back("B_G" + std::to_string(g) + (fark > 0 ? "_sayfa_ileri" : "_sayfa_geri"));
    basilacak.push_back(kutu);
  }
  std::size_t basilan = 0;

  Sistem_ParkEt* k = e.MainCamera()->sceneObject().GetComponent<Sistem_ParkEt>();
  cp::SceneObject* araba = e.FindWithTag("oyuncu");
  float son[3] = {0, 0, 0};
  const char* eksen[3] = {cp::kAxisSteer, cp::kAxisThrottle, cp::kAxisBrake};
  auto yaz = [&](int i, float v) {
    v = std::round(v * 100.f) / 100.f;
    if (v == son[i]) return;
    son[i] = v;
    std::snprintf(satir, sizeof satir, "%.2f axis %s %g\n", zaman(), eksen[i], static_cast<double>(v));
    r.betik += satir;
    e.input().SetDeviceAxis(eksen[i], v);
  };

  // Lengths along each stretch, for the distance still to drive.
  std::vector<std::vector<float>> boy(parcalar.size());
  for (std::size_t p = 0; p < parcalar.size(); ++p) {
    boy[p].push_back(0.f);
    for (std::size_t i = 1; i < parcalar[p].noktalar.size(); ++i)
      boy[p].push_back(boy[p].back() + std::hypot(parcalar[p].noktalar[i].x - parcalar[p].noktalar[i - 1].x,
                                                  parcalar[p].noktalar[i].z - parcalar[p].noktalar[i - 1].z));
  }
  std::size_t parca = 0, yakin = 0;
  bool duruyor = false, bitti = false;
  double karar = 1.6;
  while (e.time() - t0 < 90) {
    if (basilan < basilacak.size() && e.time() + kKare >= t0 + 0.1 + 0.05 * static_cast<double>(basilan) - 1e-9) {
      if (!e.ui().PressButton(basilacak[basilan])) {
        std::fprintf(stderr, "park_surucu: %s cannot be tapped\n", basilacak[basilan].c_str());
        return r;
      }
      std::snprintf(satir, sizeof satir, "%.2f press %s\n", 0.1 + 0.05 * static_cast<double>(basilan),
                    basilacak[basilan].c_str());
      r.betik += satir;
      ++basilan;
    }
    if (e.time() - t0 >= karar - 1e-9) {
      karar += 0.1;
      cp::Transform& tr = araba->transform();
      cp::Vec3 p = tr.position(), ileriYon = tr.forward();
      float v = glm::dot(araba->GetComponent<cp::Rigidbody>()->velocity(), ileriYon);
      const float yon = std::atan2(ileriYon.x, ileriYon.z);
      const float ax = p.x - planlayici::kArkaAks * std::sin(yon), az = p.z - planlayici::kArkaAks * std::cos(yon);
      const bool parkEtti = !k->parkkontrol && k->zaman > 2;
      float direksiyon = 0, gaz = 0, fren = 0;
      if (bitti || parkEtti) {
        bitti = true;
        fren = 1;
      } else if (duruyor) {
        fren = 1;
        if (std::fabs(v) < 0.05f) {
          duruyor = false;
          if (parca + 1 < parcalar.size()) {
            ++parca;
            yakin = 0;
          } else {
            bitti = true;
          }
        }
      } else {
        const Parca& pr = parcalar[parca];
        const std::vector<Poz>& n = pr.noktalar;
        const float isaret = pr.geri ? -1.f : 1.f;
        // The nearest point ahead on the stretch.
        float enYakin = 1e9f;
        for (std::size_t i = yakin; i < n.size() && i < yakin + 40; ++i) {
          float d = std::hypot(n[i].x - ax, n[i].z - az);
          if (d < enYakin) {
            enYakin = d;
            yakin = i;
          }
        }
        const float kalan = boy[parca].back() - boy[parca][yakin];
        const Poz& uc = n.back();
        const float ur = uc.yon * kPi / 180.f;
        // Past the end of the stretch, along the way the car drives it.
        const float gecti = ((ax - uc.x) * std::sin(ur) + (az - uc.z) * std::cos(ur)) * isaret;
        const float ileri = v * isaret;
        if ((kalan < 0.15f && gecti > -0.15f) || gecti > 0.05f) {
          duruyor = true;
          fren = 1;
        } else {
          const float ld = std::clamp(1.4f + 0.4f * std::fabs(v), 1.4f, 3.f);
          float hx, hz;
          std::size_t j = yakin;
          while (j + 1 < n.size() && boy[parca][j] - boy[parca][yakin] < ld) ++j;
          float eksik = ld - (boy[parca][j] - boy[parca][yakin]);
          hx = n[j].x + isaret * std::sin(ur) * std::max(0.f, eksik) * (j + 1 == n.size() ? 1.f : 0.f);
          hz = n[j].z + isaret * std::cos(ur) * std::max(0.f, eksik) * (j + 1 == n.size() ? 1.f : 0.f);
          // Pure pursuit on the rear axle; in reverse the car runs along its back.
          const float dx = hx - ax, dz = hz - az;
          const float fx = std::sin(yon) * isaret, fz = std::cos(yon) * isaret;
          const float sagx = fz, sagz = -fx;  // the right of the way the car runs
          const float alfa = std::atan2(dx * sagx + dz * sagz, dx * fx + dz * fz);
          const float egrilik = 2.f * std::sin(alfa) / std::max(0.5f, std::hypot(dx, dz));
          float teker = std::atan(egrilik * planlayici::kDingilArasi) * 180.f / kPi;
          if (pr.geri) teker = -teker;
          direksiyon = std::clamp(teker / kEnGenisTeker, -1.f, 1.f);
          const float istenen = std::clamp(std::sqrt(2.f * 0.7f * std::max(0.f, kalan)), 0.5f,
                                           pr.geri ? std::min(enHiz, 1.8f) : enHiz);
          if (ileri < -0.1f) {
            fren = 0.6f;
          } else if (ileri < istenen - 0.1f) {
            gaz = std::clamp(0.3f + 0.5f * (istenen - ileri), 0.f, 1.f);
          } else if (ileri > istenen + 0.3f) {
            fren = std::clamp(0.4f * (ileri - istenen), 0.f, 1.f);
          }
        }
      }
      yaz(0, direksiyon);
      yaz(1, gaz * (parcalar[parca].geri ? -1.f : 1.f));
      yaz(2, fren);
      if (bitti && std::fabs(v) < 0.05f) break;
    }
    e.Frame(kKare);
  }
  for (int i = 0; i < 150; ++i) e.Frame(kKare);  // the result comes 2 s after the park
  r.parked = !k->parkkontrol && k->zamanisleyici;
  r.carpma = k->hasarsayaci;
  r.durum = Myprefs::GetInt(kayit::BolumDurumu(g, b));
  r.sure = Myprefs::GetFloat(kayit::EnIyiSure(g, b));
  Myprefs::Coz();
  return r;
}

bool Kazandi(const Surus& s) { return s.parked && s.carpma == 0 && s.durum == 3; }

struct Bulunan {
  Surus surus;
  int yonDegisimi = 0;
  bool bulundu = false;
};

// Plans with the tightest room first given up last: roomy plans are easier to follow.
Bulunan Planla(const std::string& assets, const BolumTanimi& t, int g, float enHiz) {
  struct Deneme {
    float pay, direksiyon, hiz;
  } denemeler[] = {{0.35f, 32.f, 1.f}, {0.25f, 34.f, 1.f}, {0.25f, 34.f, 0.6f}, {0.18f, 36.f, 0.6f},
                   {0.12f, 38.f, 0.5f}, {0.08f, 40.f, 0.4f}};
  Bulunan sonuc;
  for (const Deneme& d : denemeler) {
    planlayici::Ayarlar a;
    a.pay = d.pay;
    a.direksiyon = d.direksiyon;
    planlayici::Sonuc p = planlayici::Planla(t, a);
    if (!p.bulundu) {
      std::fprintf(stderr, "  room %.2f m, wheel %.0f deg: %s (%d nodes)\n", static_cast<double>(d.pay),
                   static_cast<double>(d.direksiyon), p.neden.c_str(), p.acilan);
      continue;
    }
    char aciklama[160];
    std::snprintf(aciklama, sizeof aciklama, "planned with %.2f m of room, %d direction change%s, three stars",
                  static_cast<double>(d.pay), p.yonDegisimi(), p.yonDegisimi() == 1 ? "" : "s");
    Surus s = Sur(assets, g, t.bolum, p.parcalar, enHiz * d.hiz, aciklama);
    std::fprintf(stderr, "  room %.2f m, wheel %.0f deg, speed %.1f: %d stretches, parked=%d collisions=%d status=%d\n",
                 static_cast<double>(d.pay), static_cast<double>(d.direksiyon), static_cast<double>(enHiz * d.hiz),
                 static_cast<int>(p.parcalar.size()), s.parked, s.carpma, s.durum);
    if (Kazandi(s)) {
      sonuc.surus = s;
      sonuc.yonDegisimi = p.yonDegisimi();
      sonuc.bulundu = true;
      return sonuc;
    }
  }
  return sonuc;
}

int Kullanim() {
  std::fprintf(stderr,
               "usage: park_surucu G B [\"x,z;x,z;...\" [--geri]] [--hiz M/S]\n"
               "       park_surucu --hepsi DIR [--hiz M/S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string assets = CP_SOURCE_ASSETS;
  std::vector<std::string> args(argv + 1, argv + argc);
  float enHiz = 2.5f;
  bool geri = false;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--hiz" && i + 1 < args.size()) {
      enHiz = std::strtof(args[i + 1].c_str(), nullptr);
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (args[i] == "--geri") {
      geri = true;
      args.erase(args.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  if (!(enHiz > 0.2f && enHiz < 10.f)) return Kullanim();
  BolumKatalogu katalog = BolumKatalogu::Oku(cp::Files::PathJoin(assets, "levels"));
  for (const std::string& h : katalog.hatalar()) std::fprintf(stderr, "park_surucu: %s\n", h.c_str());

  if (args.size() == 2 && args[0] == "--hepsi") {
    int bulunan = 0, toplam = 0;
    std::string tablo = "| level | name | side margin (m) | direction changes | time (s) |\n| --- | --- | --- | --- | --- |\n";
    for (int g : katalog.Gorevler())
      for (int b = 1; b <= katalog.BolumSayisi(g); ++b) {
        const BolumTanimi& t = *katalog.Bolum(g, b);
        ++toplam;
        std::fprintf(stderr, "mission %d level %d (%s)\n", g, b, t.ad.c_str());
        Bulunan s = Planla(assets, t, g, enHiz);
        char satir[256];
        if (!s.bulundu) {
          std::snprintf(satir, sizeof satir, "| %d-%d | %s | %.2f | no drive found | |\n", g, b, t.ad.c_str(),
                        static_cast<double>(bolumverisi::ParkPayi(t)));
          tablo += satir;
          continue;
        }
        ++bulunan;
        std::ofstream(args[1] + "/g" + std::to_string(g) + "b" + std::to_string(b) + ".txt") << s.surus.betik;
        std::snprintf(satir, sizeof satir, "| %d-%d | %s | %.2f | %d | %.1f |\n", g, b, t.ad.c_str(),
                      static_cast<double>(bolumverisi::ParkPayi(t)), s.yonDegisimi, static_cast<double>(s.surus.sure));
        tablo += satir;
      }
    std::fputs(tablo.c_str(), stdout);
    std::printf("%d of %d drives found\n", bulunan, toplam);
    return bulunan == toplam ? 0 : 1;
  }

  if (args.size() < 2 || args.size() > 3) return Kullanim();
  const int g = std::atoi(args[0].c_str()), b = std::atoi(args[1].c_str());
  const BolumTanimi* t = katalog.Bolum(g, b);
  if (!t) {
    std::fprintf(stderr, "park_surucu: mission %d has no level %d\n", g, b);
    return 2;
  }
  Surus s;
  if (args.size() == 3) {
    // Waypoints: one stretch through them, as the author drew it.
    Parca p;
    p.geri = geri;
    cp::Vec3 bas = t->oyuncuKonum + cp::Vec3(0.f, 0.f, bolumverisi::kBaslangicKaymasi);
    Poz onceki = planlayici::ArkaAksOf(bas.x, bas.z, t->oyuncuYon);
    p.noktalar.push_back(onceki);
    std::stringstream ss(args[2]);
    std::string parca;
    while (std::getline(ss, parca, ';')) {
      float x = 0, z = 0;
      if (std::sscanf(parca.c_str(), "%f,%f", &x, &z) != 2) return Kullanim();
      float d = std::hypot(x - onceki.x, z - onceki.z);
      int n = std::max(1, static_cast<int>(d / 0.25f));
      float yon = std::atan2(x - onceki.x, z - onceki.z) * 180.f / kPi + (geri ? 180.f : 0.f);
      for (int i = 1; i <= n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        p.noktalar.push_back({onceki.x + (x - onceki.x) * u, onceki.z + (z - onceki.z) * u, yon});
      }
      onceki = p.noktalar.back();
    }
    s = Sur(assets, g, b, {p}, enHiz, "follows the author's waypoints, three stars");
  } else {
    Bulunan bu = Planla(assets, *t, g, enHiz);
    s = bu.surus;
    if (!bu.bulundu) {
      std::fprintf(stderr, "park_surucu: no drive found for mission %d level %d\n", g, b);
      return 1;
    }
  }
  std::fputs(s.betik.c_str(), stdout);
  std::fprintf(stderr, "parked=%d collisions=%d status=%d time=%.2f\n", s.parked, s.carpma, s.durum,
               static_cast<double>(s.sure));
  return Kazandi(s) ? 0 : 1;
}
