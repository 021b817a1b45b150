// park_surucu: writes the drive that wins a level with three stars. It plans a way from
// the car's starting place into the bay among the level's obstacles (tools/
// park_planlayici: forward and reverse arcs of the car's own steering, ending with a
// full-lock shot onto the middle of the bay), follows the plan on the real car in the
// level scene, from the tap on the level box (turning the level panel's pages as a
// finger would) to the park, plans again from where the car really stands whenever it
// stops to change direction, and keeps the drive only when it parks without touching
// anything. Several plans are tried, roomy to tight; the winner with the fewest changes
// of direction is kept. Runs are on the simulated clock at 60 frames a second with a
// fresh in-memory store, as the end-to-end test plays them.
//
//   park_surucu G B                      plan level B of mission G; the drive on stdout
//   park_surucu G B "x,z;x,z" [--geri]   follow these waypoints instead of a plan
//   park_surucu --hepsi DIR              every level of the catalogue into DIR/g<G>b<B>.txt,
//                                        and a table of the bay's side margin, the route
//                                        driven, the drive's direction changes, the fewest
//                                        the level asks for and the drive's time
//   park_surucu --zorluk                 the difficulty table of docs/zorluk.md (tools/zorluk)
//   park_surucu --zorluk G B             the way that table measures level B on, one pose a line
//   options: --hiz M/S (top speed where the way turns, 2.5)
//            --yol FILE (the rear-axle poses of the plan, for a look at it)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
#include "sim/run_settings.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/deneme_pisti.h"
#include "scenes/oyun_park.h"
#include "tools/park_planlayici.h"
#include "tools/zorluk.h"

namespace {

using planlayici::Parca;
using planlayici::Poz;

constexpr double kKare = 1.0 / 60;
constexpr float kPi = 3.14159265f;

// How sharply the real car turns for each position of the wheel, measured on the flat
// test lot at a walking pace: both front wheels turn alike, so the car turns a little
// wider than its wheel angle says, the more so the further the wheel is turned.
struct Donus {
  std::vector<float> direksiyon{0.f};  // "Direksiyon" from 0 to 1
  std::vector<float> egrilik{0.f};     // curvature of the rear axle's path, 1/m
  // The steering that turns the rear axle along curvature `k` (either way).
  float Direksiyon(float k) const {
    const float a = std::fabs(k);
    std::size_t i = 1;
    while (i + 1 < egrilik.size() && egrilik[i] < a) ++i;
    const float u = (a - egrilik[i - 1]) / std::max(1e-6f, egrilik[i] - egrilik[i - 1]);
    const float d = direksiyon[i - 1] + u * (direksiyon[i] - direksiyon[i - 1]);
    return std::copysign(std::min(d, 1.f), k);
  }
  // The wheel angle of the car's planning model that turns as sharply as full lock.
  float TamKilit() const { return std::atan(egrilik.back() * planlayici::kDingilArasi) * 180.f / kPi; }
};

Donus DonusOlc() {
  Donus d;
  for (float s : {0.2f, 0.4f, 0.6f, 0.8f, 0.9f, 1.f}) {
    cp::Engine::Options o;
    o.seed = 1;
    cp::Engine e(o);
    e.log().SetEcho(false);
    sahneler::DenemePisti pist;
    e.RegisterScene("pist", [&](cp::Engine& en) { pist = sahneler::DenemePistiKur(en); });
    e.LoadSceneNow("pist");
    cp::Transform& tr = pist.araba.kok->transform();
    auto arkaAks = [&] { return tr.position() - tr.forward() * planlayici::kArkaAks; };
    float yol = 0, donen = 0, onceki = 0;
    cp::Vec3 son{0.f};
    for (int i = 0; i < 300; ++i) {  // a walking pace, the wheel held; measured after 3 s
      const float hiz = glm::dot(pist.araba.govde->velocity(), tr.forward());
      e.input().SetDeviceAxis(cp::kAxisSteer, s);
      e.input().SetDeviceAxis(cp::kAxisThrottle, hiz < 1.5f ? 0.3f : 0.f);
      e.Frame(cp::Engine::kPhysicsStep);
      const float h = tr.eulerAngles().y;
      const cp::Vec3 a = arkaAks();
      if (i > 150) {
        yol += std::hypot(a.x - son.x, a.z - son.z);
        donen += cp::DeltaAngle(onceki, h);
      }
      son = a;
      onceki = h;
    }
    d.direksiyon.push_back(s);
    d.egrilik.push_back(std::fabs(donen) * kPi / 180.f / std::max(yol, 1e-3f));
  }
  return d;
}

struct Surus {
  std::string betik;
  bool parked = false;
  int carpma = 0;
  int durum = -1;
  float sure = 0;  // the level's recorded time
  int yonDegisimi = 0;  // changes between forward and reverse the car drove
  float yol = 0;        // metres the car drove
};

// Top speed on a straight stretch, m/s; the careful speed of a plan holds where it turns.
constexpr float kDuzHiz = 2.5f;

// A new plan from the rear axle's pose where the car stopped; empty to keep the old.
using YenidenPlanla = std::function<std::vector<Parca>(const Poz&)>;

// Plays the plan on the real car and writes down what it did as an input script (its
// lines after the two of the header). Whenever the car stops between two stretches,
// `yeniden` (if given) plans again from where the car really stands, so that what it
// missed of one stretch is not carried into the next.
Surus Sur(const std::string& assets, int g, int b, std::vector<Parca> parcalar, float enHiz, const Donus& donus,
          const YenidenPlanla& yeniden = {}) {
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
  std::vector<std::vector<float>> boy;
  auto boylar = [&] {
    boy.assign(parcalar.size(), {});
    for (std::size_t p = 0; p < parcalar.size(); ++p) {
      boy[p].push_back(0.f);
      for (std::size_t i = 1; i < parcalar[p].noktalar.size(); ++i)
        boy[p].push_back(boy[p].back() + std::hypot(parcalar[p].noktalar[i].x - parcalar[p].noktalar[i - 1].x,
                                                    parcalar[p].noktalar[i].z - parcalar[p].noktalar[i - 1].z));
    }
  };
  boylar();
  std::size_t parca = 0, yakin = 0;
  bool duruyor = false, bitti = false;
  bool surulen = false, geriSurulen = false;  // the way the car drove last
  int yenidenSayisi = 0;
  cp::Vec3 onceki = araba->transform().position();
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
          // Off the end of the stretch by more than a hair: plan the rest again, and take
          // the new plan when it needs no more changes of direction than the old.
          std::vector<Parca> yeni;
          const Poz& uc = parcalar[parca].noktalar.back();
          const float derece = std::fmod(yon * 180.f / kPi + 360.f, 360.f);
          const bool kacti = std::hypot(ax - uc.x, az - uc.z) > 0.05f || std::fabs(cp::DeltaAngle(uc.yon, derece)) > 1.5f;
          if (yeniden && kacti && yenidenSayisi < 40) {
            ++yenidenSayisi;
            yeni = yeniden({ax, az, derece});
            const std::size_t kalan = parcalar.size() - parca - 1;
            if (!yeni.empty() && yeni.size() > std::max<std::size_t>(kalan, 1)) yeni.clear();
          }
          if (!yeni.empty()) {
            parcalar = std::move(yeni);
            boylar();
            parca = 0;
            yakin = 0;
          } else if (parca + 1 < parcalar.size()) {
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
        if (surulen && pr.geri != geriSurulen) ++r.yonDegisimi;
        surulen = true;
        geriSurulen = pr.geri;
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
          // The plan's own curvature ahead, corrected by how far the rear axle lies off
          // the plan and how far it is turned from it: in the frame of the way the car
          // runs (its back in reverse), both errors die out within a couple of metres.
          const std::size_t i0 = std::min(yakin, n.size() - 1), i1 = std::min(i0 + 1, n.size() - 1);
          const std::size_t j0 = i1 > i0 ? i0 : (i0 > 0 ? i0 - 1 : i0), j1 = i1 > i0 ? i1 : i0;
          float egri = 0;
          if (j1 > j0) {
            const float ds = std::hypot(n[j1].x - n[j0].x, n[j1].z - n[j0].z);
            if (ds > 1e-4f) egri = cp::DeltaAngle(n[j0].yon, n[j1].yon) * kPi / 180.f / ds;
          }
          const float pyon = n[i0].yon * kPi / 180.f;
          const float sagx = std::cos(pyon) * isaret, sagz = -std::sin(pyon) * isaret;
          const float yanal = (ax - n[i0].x) * sagx + (az - n[i0].z) * sagz;
          const float sapma = cp::DeltaAngle(n[i0].yon, yon * 180.f / kPi) * kPi / 180.f;
          constexpr float kMesafe = 1.2f;  // metres over which an error is taken out
          const float istenenEgri = egri - (2.f / kMesafe) * sapma - yanal / (kMesafe * kMesafe);
          direksiyon = donus.Direksiyon(istenenEgri * isaret);
          // Up to the top speed where the way runs straight for the next few metres, the
          // careful speed where it turns; slowing to a stop at the stretch's end.
          float donusOnde = 0;
          for (std::size_t j = i0; j + 1 < n.size() && boy[parca][j] - boy[parca][i0] < 3.f; ++j) {
            const float ds = boy[parca][j + 1] - boy[parca][j];
            if (ds > 1e-4f) donusOnde = std::max(donusOnde, std::fabs(cp::DeltaAngle(n[j].yon, n[j + 1].yon)) / ds);
          }
          const float tavan = donusOnde < 3.f ? std::max(enHiz, kDuzHiz) : enHiz;  // degrees a metre
          const float istenen = std::clamp(std::sqrt(2.f * 0.7f * std::max(0.f, kalan)), 0.5f,
                                           pr.geri ? std::min(tavan, 1.8f) : tavan);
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
    const cp::Vec3 simdi = araba->transform().position();
    r.yol += std::hypot(simdi.x - onceki.x, simdi.z - onceki.z);
    onceki = simdi;
  }
  for (int i = 0; i < 150; ++i) e.Frame(kKare);  // the result comes 2 s after the park
  r.parked = !k->parkkontrol && k->zamanisleyici;
  r.carpma = k->hasarsayaci;
  r.durum = Myprefs::GetInt(kayit::BolumDurumu(g, b));
  r.sure = Myprefs::GetFloat(kayit::EnIyiSure(g, b));
  Myprefs::Coz();
  return r;
}

std::string Baslik(int g, int b, const std::string& aciklama) {
  return "# Mission " + std::to_string(g) + ", level " + std::to_string(b) + ": " + aciklama +
         "\n# Written by tools/park_surucu; run it again when the car or the level changes.\n";
}

bool Kazandi(const Surus& s) { return s.parked && s.carpma == 0 && s.durum == 3; }

struct Bulunan {
  Surus surus;
  int yonDegisimi = 0;
  bool bulundu = false;
  std::vector<Parca> plan;
};

// The plan's rear-axle poses, one a line: x, z, heading, 1 in reverse.
void PlaniYaz(const std::string& dosya, const std::vector<Parca>& plan) {
  std::ofstream o(dosya);
  for (const Parca& p : plan)
    for (const Poz& n : p.noktalar) o << n.x << " " << n.z << " " << n.yon << " " << (p.geri ? 1 : 0) << "\n";
}

// Plans with several settings, from roomy to tight, plays each plan on the real car and
// keeps the winner with the fewest changes of direction; of those the roomiest, since
// room is what lets the real car follow a plan only so closely.
Bulunan Planla(const std::string& assets, const BolumTanimi& t, int g, float enHiz, const Donus& donus) {
  // Wheel angles are the planning model's, as a share of full lock: what is left over
  // is what the car has to take out its errors with.
  struct Deneme {
    float pay, kilit, hiz;
  } denemeler[] = {{0.35f, 0.75f, 1.f}, {0.25f, 0.8f, 1.f}, {0.25f, 0.8f, 0.7f}, {0.25f, 0.88f, 0.7f},
                   {0.18f, 0.85f, 0.7f}, {0.18f, 0.92f, 0.6f}, {0.12f, 0.88f, 0.6f}, {0.12f, 0.95f, 0.5f},
                   {0.08f, 0.92f, 0.5f}};
  Bulunan sonuc;
  for (const Deneme& d : denemeler) {
    planlayici::Ayarlar a;
    a.pay = d.pay;
    a.direksiyon = d.kilit * donus.TamKilit();
    planlayici::Sonuc p = planlayici::Planla(t, a);
    if (!p.bulundu) {
      std::fprintf(stderr, "  room %.2f m, wheel %.0f deg: %s (%d nodes)\n", static_cast<double>(d.pay),
                   static_cast<double>(a.direksiyon), p.neden.c_str(), p.acilan);
      continue;
    }
    // A winner already kept has as few changes and more room.
    if (sonuc.bulundu && p.yonDegisimi() >= sonuc.yonDegisimi) continue;
    Surus s = Sur(assets, g, t.bolum, p.parcalar, enHiz * d.hiz, donus, [&](const Poz& nerede) {
      planlayici::Sonuc y = planlayici::Planla(t, a, nerede, true);
      return y.bulundu ? y.parcalar : std::vector<Parca>{};
    });
    if (!sonuc.bulundu) sonuc.plan = p.parcalar;  // the last one tried, when none wins
    std::fprintf(stderr,
                 "  room %.2f m, wheel %.0f deg, speed %.1f: %d stretches planned, %d direction changes driven, "
                 "parked=%d collisions=%d status=%d\n",
                 static_cast<double>(d.pay), static_cast<double>(a.direksiyon), static_cast<double>(enHiz * d.hiz),
                 static_cast<int>(p.parcalar.size()), s.yonDegisimi, s.parked, s.carpma, s.durum);
    if (Kazandi(s) && (!sonuc.bulundu || s.yonDegisimi < sonuc.yonDegisimi)) {
      char aciklama[160];
      std::snprintf(aciklama, sizeof aciklama, "planned with %.2f m of room, %d direction change%s, three stars",
                    static_cast<double>(d.pay), s.yonDegisimi, s.yonDegisimi == 1 ? "" : "s");
      s.betik = Baslik(g, t.bolum, aciklama) + s.betik;
      sonuc.surus = s;
      sonuc.yonDegisimi = s.yonDegisimi;
      sonuc.bulundu = true;
      sonuc.plan = p.parcalar;
      if (sonuc.yonDegisimi == 0) break;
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
  std::string yolDosyasi;
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--yol" && i + 1 < args.size()) {
      yolDosyasi = args[i + 1];
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    } else if (args[i] == "--hiz" && i + 1 < args.size()) {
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
  if (args.size() == 3 && args[0] == "--zorluk") {
    // The way the difficulty is measured on, as the middle of the car: x, z, heading, 1 in reverse.
    const BolumTanimi* t = katalog.Bolum(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()));
    if (!t) return Kullanim();
    for (const Parca& p : zorluk::Olc(*t).yolu)
      for (const Poz& n : p.noktalar) {
        const Poz o = planlayici::OrtaOf(n);
        std::printf("%.3f %.3f %.2f %d\n", static_cast<double>(o.x), static_cast<double>(o.z), static_cast<double>(o.yon), p.geri ? 1 : 0);
      }
    return 0;
  }
  if (args.size() == 1 && args[0] == "--zorluk") {
    for (const std::string& h : katalog.hatalar()) std::fprintf(stderr, "park_surucu: %s\n", h.c_str());
    std::vector<std::vector<zorluk::Olcu>> olculer;
    for (int g : katalog.Gorevler()) {
      olculer.emplace_back();
      for (int b = 1; b <= katalog.BolumSayisi(g); ++b) olculer.back().push_back(zorluk::Olc(*katalog.Bolum(g, b)));
    }
    std::fputs(zorluk::Tablo(katalog, olculer).c_str(), stdout);
    return katalog.hatalar().empty() ? 0 : 1;
  }
  const Donus donus = DonusOlc();
  std::fprintf(stderr, "full lock turns the rear axle as a %.1f deg wheel would\n", static_cast<double>(donus.TamKilit()));
  for (const std::string& h : katalog.hatalar()) std::fprintf(stderr, "park_surucu: %s\n", h.c_str());

  if (args.size() == 2 && args[0] == "--hepsi") {
    int bulunan = 0, toplam = 0;
    std::string tablo =
        "| level | name | side margin (m) | route (m) | direction changes | fewest changes | time (s) |\n"
        "| --- | --- | --- | --- | --- | --- | --- |\n";
    for (int g : katalog.Gorevler())
      for (int b = 1; b <= katalog.BolumSayisi(g); ++b) {
        const BolumTanimi& t = *katalog.Bolum(g, b);
        ++toplam;
        std::fprintf(stderr, "mission %d level %d (%s)\n", g, b, t.ad.c_str());
        Bulunan s = Planla(assets, t, g, enHiz, donus);
        char satir[256];
        if (!s.bulundu) {
          std::snprintf(satir, sizeof satir, "| %d-%d | %s | %.2f | | no drive found | | |\n", g, b, t.ad.c_str(),
                        static_cast<double>(bolumverisi::ParkPayi(t)));
          tablo += satir;
          continue;
        }
        ++bulunan;
        std::ofstream(args[1] + "/g" + std::to_string(g) + "b" + std::to_string(b) + ".txt") << s.surus.betik;
        const float yol = s.surus.yol;
        // The fewest the level asks for: at full lock with a hair of room.
        const int enAz = planlayici::EnAzYonDegisimi(t, donus.TamKilit(), 0.05f, s.yonDegisimi);
        std::snprintf(satir, sizeof satir, "| %d-%d | %s | %.2f | %.0f | %d | %d | %.1f |\n", g, b, t.ad.c_str(),
                      static_cast<double>(bolumverisi::ParkPayi(t)), static_cast<double>(yol), s.yonDegisimi, enAz,
                      static_cast<double>(s.surus.sure));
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
    s = Sur(assets, g, b, {p}, enHiz, donus);
    s.betik = Baslik(g, b, "follows the author's waypoints, three stars") + s.betik;
  } else {
    Bulunan bu = Planla(assets, *t, g, enHiz, donus);
    s = bu.surus;
    if (!yolDosyasi.empty()) PlaniYaz(yolDosyasi, bu.plan);
    if (!bu.bulundu) {
      std::fprintf(stderr, "park_surucu: no drive found for mission %d level %d\n", g, b);
      return 1;
    }
  }
  std::fputs(s.betik.c_str(), stdout);
  std::fprintf(stderr, "parked=%d collisions=%d status=%d time=%.2f\n", s.parked, s.carpma, s.durum,
               static_cast<double>(s.sure));
  if (args.size() == 2)
    std::fprintf(stderr, "fewest direction changes at full lock: %d\n",
                 planlayici::EnAzYonDegisimi(*t, donus.TamKilit(), 0.05f, 12));
  return Kazandi(s) ? 0 : 1;
}
