// surus_goruntu: drives the free-drive scene off screen and saves pictures of it.
// Full throttle with a gentle weave between lanes for 30 s of game time: a picture at 25 s, then one
// per chase-camera view; then, from a fresh start, one per view with the car at rest.
// Every second it checks that the three road segments lie end to end with the car
// on them, and prints the first gap or overlap it finds. Last, three close looks at
// the car from fixed points.
//   surus_goruntu OUTDIR [WxH]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frontend/frontend.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"
#include "vehicle/Arac_kamera.h"

namespace {

constexpr double kKare = 1.0 / 60;

bool Kaydet(cp::FrontEnd& f, cp::Engine& e, const std::string& path) {
  std::string why;
  if (!f.SaveScreenshot(e, path, why)) {
    std::fprintf(stderr, "surus_goruntu: %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  std::printf("saved %s\n", path.c_str());
  return true;
}

// Segments sorted by z must be exactly one length apart, and the car over them.
bool YolTamam(cp::Engine& e, double t) {
  float z[3];
  const char* ad[3] = {"Yol_1", "Yol_2", "Yol_3"};
  for (int i = 0; i < 3; ++i) z[i] = e.Find(ad[i])->transform().position().z;
  std::sort(z, z + 3);
  float car = e.FindWithTag("oyuncu")->transform().position().z;
  const float L = sahneler::kYolUzunlugu;
  bool ok = std::fabs(z[1] - z[0] - L) < 1e-3f && std::fabs(z[2] - z[1] - L) < 1e-3f && car > z[0] - L / 2 &&
            car < z[2] + L / 2;
  std::printf("t=%5.1f car z=%8.2f segments %8.2f %8.2f %8.2f ahead %6.1f m %s\n", t, car, z[0], z[1], z[2],
              z[2] + L / 2 - car, ok ? "ok" : "GAP");
  return ok;
}


}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: surus_goruntu OUTDIR [WxH]\n");
    return 2;
  }
  std::string dir = argv[1];
  cp::FrontEndOptions fo;
  fo.offscreen = true;
  fo.audio = false;
  if (argc > 2 && std::sscanf(argv[2], "%dx%d", &fo.width, &fo.height) != 2) return 2;
  std::string why;
  auto front = cp::CreateWindowFrontEnd(fo, why);
  if (!front) {
    std::fprintf(stderr, "surus_goruntu: %s\n", why.c_str());
    return 5;
  }
  bool ok = true;
  {
    cp::Engine::Options o;
    o.seed = 1;
    cp::Engine e(o);
    e.log().SetEcho(false);
    sahneler::HepsiniKaydet(e);
    e.LoadSceneNow(sahneler::kSerbestSurus);
    front->PumpEvents(e);
    auto& kamera = *e.FindComponents<Arac_kamera>().front();
    int n = 0;
    auto surus = [&](double saniye) {
      int son = n + int(std::lround(saniye / kKare));
      for (; n < son; ++n) {
        double t = n * kKare;
        e.input().SetDeviceAxis("Gaz", 1.f);
        // Weave between the two right-hand lanes: steer towards a drifting lane
        // position, damped by the heading so the car never turns round.
        cp::Transform& tr = e.FindWithTag("oyuncu")->transform();
        float hedefX = 3.f + 1.5f * float(std::sin(t * 0.35));
        float sapma = cp::DeltaAngle(0.f, tr.eulerAngles().y);
        e.input().SetDeviceAxis("Direksiyon", std::clamp(0.12f * (hedefX - tr.position().x) - 0.05f * sapma, -0.5f, 0.5f));
        e.Frame(kKare);
        if ((n + 1) % 60 == 0) ok = YolTamam(e, (n + 1) * kKare) && ok;
      }
    };
    surus(25.0);
    ok = Kaydet(*front, e, dir + "/surus_25s.png") && ok;
    surus(5.0);
    ok = Kaydet(*front, e, dir + "/surus_gorus1.png") && ok;
    for (int v = 2; v <= 3; ++v) {
      kamera.vrsdegistir();
      surus(3.0);
      ok = Kaydet(*front, e, dir + "/surus_gorus" + std::to_string(v) + ".png") && ok;
    }
  }
  {
    cp::Engine::Options o;
    o.seed = 1;
    cp::Engine e(o);
    e.log().SetEcho(false);
    sahneler::HepsiniKaydet(e);
    e.LoadSceneNow(sahneler::kSerbestSurus);
    front->PumpEvents(e);
    auto& kamera = *e.FindComponents<Arac_kamera>().front();
    for (int v = 1; v <= 3; ++v) {
      if (v > 1) kamera.vrsdegistir();
      for (int i = 0; i < 240; ++i) e.Frame(kKare);
      ok = Kaydet(*front, e, dir + "/durus_gorus" + std::to_string(v) + ".png") && ok;
    }
    // Close looks at the car from fixed points beside it: the chase camera is off.
    kamera.SetEnabled(false);
    cp::Transform& kam = e.MainCamera()->transform();
    cp::Vec3 araba = e.FindWithTag("oyuncu")->transform().position();
    struct Bakis {
      const char* ad;
      cp::Vec3 yer;
    };
    for (const Bakis& b : {Bakis{"yan_sol", {-6.5f, 1.4f, 0.5f}}, Bakis{"capraz_on_sag", {4.5f, 2.f, 6.f}},
                           Bakis{"capraz_arka_sol", {-4.5f, 2.2f, -6.f}}}) {
      kam.SetPosition(araba + b.yer);
      kam.LookAt(araba + cp::Vec3(0.f, 0.8f, 0.f));
      e.Frame(kKare);
      ok = Kaydet(*front, e, dir + "/durus_" + b.ad + ".png") && ok;
    }
  }
  return ok ? 0 : 1;
}
