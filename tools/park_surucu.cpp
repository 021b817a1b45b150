// park_surucu: drives one level of the level scene along a list of waypoints (a simple
// path follower: steer toward the next point, hold a speed, brake once parked) and prints
// the drive as an input script on stdout, the outcome on stderr. It writes the scripts
// of tests/fixtures/surus/ again when the car or a level changes:
//
//   park_surucu 1 3 "0,5;2.5,10;5,14;5,17;5,20" > tests/fixtures/surus/g1b3.txt
//   park_surucu 1 2 "0,-12" --geri                # reversing into the bay
//   options: --geri (drive backwards), --hiz M/S (top speed, 3), --kazanc K (steering gain, 1.5)
//
// Every run is on the simulated clock at 60 frames a second with a fresh in-memory store.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "levels/Sistem_ParkEt.h"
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
#include "platform/scene.h"
#include "app/run_settings.h"
#include "platform/ui.h"
#include "scenes/oyun_park.h"

namespace {

constexpr double kKare = 1.0 / 60;

struct Secenekler {
  int g = 1, b = 1;
  std::vector<cp::Vec2> noktalar;
  bool geri = false;
  float hiz = 3.f;
  float kazanc = 1.5f;
};

bool Oku(int argc, char** argv, Secenekler& s) {
  if (argc < 4) return false;
  s.g = std::atoi(argv[1]);
  s.b = std::atoi(argv[2]);
  std::stringstream ss(argv[3]);
  std::string parca;
  while (std::getline(ss, parca, ';')) {
    float x = 0, z = 0;
    if (std::sscanf(parca.c_str(), "%f,%f", &x, &z) != 2) return false;
    s.noktalar.push_back({x, z});
  }
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--geri") s.geri = true;
    else if (a == "--hiz" && i + 1 < argc) s.hiz = std::strtof(argv[++i], nullptr);
    else if (a == "--kazanc" && i + 1 < argc) s.kazanc = std::strtof(argv[++i], nullptr);
    else return false;
  }
  return s.g >= 1 && s.b >= 1 && !s.noktalar.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Secenekler sec;
  if (!Oku(argc, argv, sec)) {
    std::fprintf(stderr, "usage: park_surucu G B \"x,z;x,z;...\" [--geri] [--hiz M/S] [--kazanc K]\n");
    return 2;
  }
  const std::string assets = CP_SOURCE_ASSETS;
  const cp::RunSettings settings = cp::RunSettings::Load(cp::Files::PathJoin(assets, "settings.json"));
  auto store = cp::PrefStore::CreateInMemory();
  Myprefs::Bagla(store.get(), settings.game.prefsPassword, settings.game.prefsSalt);

  cp::Engine::Options o;
  o.assetDir = assets;
  o.seed = 1;
  o.gameSettings = settings.game;
  cp::Engine e(o);
  e.log().SetEcho(false);
  Gorevkutusu::Oynanangorev = sec.g;
  e.RegisterScene("Oyun_Park", oyunpark::Kur);
  e.LoadSceneNow("Oyun_Park");
  e.Frame(kKare);
  e.Frame(kKare);
  const std::string kutu = "B_G" + std::to_string(sec.g) + "_B" + std::to_string(sec.b);
  if (sec.b > 1) {
    // Opened as if the level before had been won.
    Myprefs::SetInt(kayit::BolumDurumu(sec.g, sec.b), kayit::kDurumAcik);
    if (cp::SceneObject* k = e.Find(kutu)) k->GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
  }
  const double t0 = e.time();
  std::string betik = "# Mission " + std::to_string(sec.g) + ", level " + std::to_string(sec.b) +
                      ": drives into the bay without touching anything (3 stars).\n"
                      "# Written by tools/park_surucu; regenerate when the car or the level changes.\n";
  auto zaman = [&] { return e.time() - t0 + kKare * 0.5; };
  char satir[96];
  std::snprintf(satir, sizeof satir, "%.2f press %s\n", 0.1, kutu.c_str());
  betik += satir;

  Sistem_ParkEt* k = e.MainCamera()->sceneObject().GetComponent<Sistem_ParkEt>();
  cp::SceneObject* araba = e.FindWithTag("oyuncu");
  float son[3] = {0, 0, 0};
  const char* eksen[3] = {cp::kAxisSteer, cp::kAxisThrottle, cp::kAxisBrake};
  auto yaz = [&](int i, float v) {
    v = std::round(v * 100.f) / 100.f;
    if (v == son[i]) return;
    son[i] = v;
    std::snprintf(satir, sizeof satir, "%.2f axis %s %g\n", zaman(), eksen[i], v);
    betik += satir;
    e.input().SetDeviceAxis(eksen[i], v);
  };
  bool basildi = false, bitti = false;
  std::size_t hedef = 0;
  double karar = 1.6;
  while (e.time() - t0 < 40) {
    if (!basildi && e.time() + kKare >= t0 + 0.1 - 1e-9) {
      basildi = e.ui().PressButton(kutu);
      if (!basildi) {
        std::fprintf(stderr, "park_surucu: the level box %s cannot be tapped\n", kutu.c_str());
        return 1;
      }
    }
    if (e.time() - t0 >= karar - 1e-9) {
      karar += 0.1;
      cp::Transform& tr = araba->transform();
      cp::Vec3 p = tr.position();
      while (hedef + 1 < sec.noktalar.size() && glm::length(cp::Vec2(p.x, p.z) - sec.noktalar[hedef]) < 2.f) ++hedef;
      cp::Vec2 t = sec.noktalar[hedef];
      cp::Vec3 yerel = tr.InverseTransformPoint(cp::Vec3(t.x, p.y, t.y));
      float v = glm::dot(araba->GetComponent<cp::Rigidbody>()->velocity(), tr.forward());
      float kalan = glm::length(cp::Vec2(p.x, p.z) - sec.noktalar.back());
      bool son_nokta = hedef + 1 == sec.noktalar.size();
      float direksiyon = sec.geri ? -sec.kazanc * std::atan2(yerel.x, -yerel.z) / 0.785f
                                  : sec.kazanc * std::atan2(yerel.x, yerel.z) / 0.785f;
      direksiyon = std::clamp(direksiyon, -1.f, 1.f);
      float istenen = son_nokta ? std::min(sec.hiz, 0.9f * kalan + 0.3f) : sec.hiz;
      float ileri = sec.geri ? -v : v;
      float gaz = 0, fren = 0;
      bool parkEtti = !k->parkkontrol && k->zaman > 2;
      if (bitti || (son_nokta && kalan < 0.15f) || parkEtti) {
        bitti = true;
        fren = 1;
        direksiyon = 0;
      } else if (ileri < istenen - 0.2f) {
        gaz = std::clamp(0.4f * (istenen - ileri) + 0.3f, 0.f, 1.f);
      } else if (ileri > istenen + 0.4f) {
        fren = std::clamp(0.3f * (ileri - istenen), 0.f, 1.f);
      }
      yaz(0, direksiyon);
      yaz(1, sec.geri ? -gaz : gaz);
      yaz(2, fren);
      if (bitti && std::fabs(v) < 0.05f) break;
    }
    e.Frame(kKare);
  }
  std::fputs(betik.c_str(), stdout);
  for (int i = 0; i < 150; ++i) e.Frame(kKare);  // the result comes 2 s after the park
  cp::Vec3 p = araba->transform().position();
  std::fprintf(stderr, "parked=%d collisions=%d status=%d time=%.2f end=(%.2f, %.2f) heading=%.1f\n",
               !k->parkkontrol && k->zamanisleyici, k->hasarsayaci,
               Myprefs::GetInt(kayit::BolumDurumu(sec.g, sec.b)), k->zaman, p.x, p.z,
               araba->transform().eulerAngles().y);
  Myprefs::Coz();
  return 0;
}
