#include "tools/sabit_surus.h"

#include <algorithm>
#include <cmath>

#include "sim/run_settings.h"
#include "levels/BolumKatalogu.h"
#include "levels/Sistem_ParkEt.h"
#include "menus/Gorevkutusu.h"
#include "persistence/Myprefs.h"
#include "platform/application.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "scenes/oyun_park.h"

namespace sabitsurus {

namespace {

// How far box `a` sticks out of box `b` on the two horizontal axes, at most.
float Tasma(const cp::Bounds& a, const cp::Bounds& b) {
  return std::max({b.min.x - a.min.x, a.max.x - b.max.x, b.min.z - a.min.z, a.max.z - b.max.z});
}

struct Iz {
  double t;
  float x, z, yon, hiz;
  int carpma;
};

}  // namespace

Sonuc Dene(const std::string& assets, int g, int b, const Ayar& ayar, const Secenekler& sec) {
  Sonuc r;
  const cp::RunSettings settings = cp::RunSettings::Load(cp::Files::PathJoin(assets, "settings.json"));
  auto store = cp::PrefStore::CreateInMemory();
  Myprefs::Bagla(store.get(), settings.game.prefsPassword, settings.game.prefsSalt);
  struct Coz {
    ~Coz() {
      Myprefs::Coz();
      Gorevkutusu::Oynanangorev = 0;
    }
  } coz;
  cp::Engine::Options o;
  o.assetDir = assets;
  o.seed = 1;
  o.gameSettings = settings.game;
  cp::Engine e(o);
  e.log().SetEcho(false);
  Gorevkutusu::Oynanangorev = g;
  e.RegisterScene("Oyun_Park", oyunpark::Kur);
  e.LoadSceneNow("Oyun_Park");
  // One physics step a frame: the park check looks at every pose the car takes.
  const double dt = cp::Engine::kPhysicsStep;
  e.Frame(dt);
  e.Frame(dt);
  Sistem_ParkEt* k = e.MainCamera()->sceneObject().GetComponent<Sistem_ParkEt>();
  cp::SceneObject* araba = e.FindWithTag("oyuncu");
  const BolumKatalogu& katalog = BolumKatalogu::Ortak(e);
  if (!k || !araba || !katalog.Bolum(g, b)) {
    r.bitis = "no such level";
    return r;
  }
  // What a tap on the level's box does; the controls are held from this moment on.
  e.input().SetDeviceAxis(cp::kAxisSteer, ayar.direksiyon);
  e.input().SetDeviceAxis(cp::kAxisThrottle, ayar.gaz);
  e.input().SetDeviceAxis(cp::kAxisBrake, ayar.fren);
  k->GorevKutusuDinleyici(g, b, katalog.SonrakiVar(g, b));
  const double t0 = e.time();
  cp::Rigidbody* govde = araba->GetComponent<cp::Rigidbody>();
  bool silahli = false;
  double durduguAn = -1;
  std::vector<Iz> izler;
  double sonrakiIz = t0 + 2.0;
  while (e.time() - t0 < sec.enFazlaSure) {
    e.Frame(dt);
    const double t = e.time() - t0;
    if (k->parkkontrol) silahli = true;
    if (silahli && k->parkpoint) {
      if (cp::Collider* bay = k->parkpoint->sceneObject().GetComponent<cp::Collider>())
        r.enYakin = std::min(r.enYakin, Tasma(k->oyuncucol->WorldBounds(), bay->WorldBounds()));
    }
    r.carpma = k->hasarsayaci;
    if (silahli && !k->parkkontrol) {
      r.parkEtti = true;
      r.bitis = "park";
      break;
    }
    if (k->arayuz_basarisizlik && k->arayuz_basarisizlik->activeSelf()) {
      r.basarisiz = true;
      r.bitis = "failed";
      break;
    }
    if (t < 3.0) continue;  // the cover, gravity switched on, the car set down
    const cp::Vec3 v = govde->velocity();
    const float hiz = std::hypot(v.x, v.z);
    if (hiz < 0.03f && glm::length(govde->angularVelocity()) < 0.01f) {
      if (durduguAn < 0) durduguAn = t;
      if (t - durduguAn > 1.5) {
        r.bitis = "still";
        break;
      }
    } else {
      durduguAn = -1;
    }
    // Every frame against the poses kept a while ago (one every 0.1 s): the same pose,
    // speed and count of collisions as then, and the car drives the same loop again, for
    // ever. A frame moves the car less than the tolerance at the speeds it reaches.
    const cp::Transform& tr = araba->transform();
    const Iz simdi{t, tr.position().x, tr.position().z, tr.eulerAngles().y, hiz, r.carpma};
    bool tekrar = false;
    for (const Iz& i : izler) {
      if (simdi.t - i.t < 2.0 || i.carpma != simdi.carpma) continue;
      if (std::hypot(i.x - simdi.x, i.z - simdi.z) < 0.12f && std::fabs(cp::DeltaAngle(i.yon, simdi.yon)) < 2.f &&
          std::fabs(i.hiz - simdi.hiz) < 0.1f) {
        tekrar = true;
        break;
      }
    }
    if (tekrar) {
      r.bitis = "circle";
      break;
    }
    if (t >= sonrakiIz - 1e-9) {
      sonrakiIz += 0.1;
      izler.push_back(simdi);
    }
  }
  if (r.bitis.empty()) r.bitis = "time";
  r.sure = e.time() - t0;
  return r;
}

std::vector<Ayar> Izgara(int direksiyonAdimi, int gazAdimi, const std::vector<float>& frenler) {
  std::vector<Ayar> out;
  for (int i = -direksiyonAdimi; i <= direksiyonAdimi; ++i)
    out.push_back({static_cast<float>(i) / static_cast<float>(direksiyonAdimi), 0.f, 0.f});
  for (float fren : frenler)
    for (int j = -gazAdimi; j <= gazAdimi; ++j) {
      if (j == 0) continue;
      for (int i = -direksiyonAdimi; i <= direksiyonAdimi; ++i)
        out.push_back({static_cast<float>(i) / static_cast<float>(direksiyonAdimi),
                       static_cast<float>(j) / static_cast<float>(gazAdimi), fren});
    }
  return out;
}

}  // namespace sabitsurus
