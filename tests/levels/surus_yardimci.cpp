/*
 * Drives one level from a script in a simulated scene and gathers the outcome for the tests. Each
 * pass feeds the due input before stepping the scene, then looks for a park, samples the car and
 * looks for the result panel. The record is read once, after the loop, so it includes what was
 * written in the seconds following the outcome.
 */
#include "surus_yardimci.h"

#include <cstdio>

#include "sim/InputScript.h"
#include "menus/Bolumkutusu.h"
#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/files.h"
#include "support/park_sahnesi.h"

namespace cptest {

std::string SurusBetigi(const std::string& name) {
  return cp::Files::ReadText(std::string(CP_TEST_FIXTURES) + "/surus/" + name).text;
}

SurusSonucu Sur(int mission, int level, const std::string& scriptText, double seconds) {
  ParkSahnesi s(mission);
  if (level > 1) {
    // Opened as if the level before had been won.
    Myprefs::SetInt(kayit::BolumDurumu(mission, level), kayit::kDurumAcik);
    // The scene already exists when the record changes, so the box is told to refresh itself.
    s.obj("B_G" + std::to_string(mission) + "_B" + std::to_string(level)).GetComponent<Bolumkutusu>()->bolumdurumunuguncelle();
  }
  cp::InputScriptPlayer player(cp::ParseInputScript(scriptText, "script"));
  SurusSonucu r;
  cp::Engine& e = s.engine();
  const double dt = s.te().dt();
  const double start = e.time();
  double nextTrace = start, endAt = start + seconds;
  while (e.time() < endAt) {
    player.BeforeFrame(e, dt);
    s.Step();
    // Checked before the scene's objects are used below.
    if (e.sceneName() != "Oyun_Park") break;
    if (!r.parked && s.k().zamanisleyici && !s.k().parkkontrol && s.k().zaman > 1.6f) {
      // detection disarmed after arming: parked
      r.parked = true;
      // The minimum never extends the run: with 40 seconds allowed, a park at 12 ends it at 15,
      // one at 39 still at 40.
      endAt = std::min(endAt, e.time() + 3.0);
    }
    if (e.time() >= nextTrace) {
      cp::Vec3 p = s.car().transform().position();
      char buf[160];
      std::snprintf(buf, sizeof buf, "t=%.1f pos=(%.2f, %.2f, %.2f) yaw=%.1f hits=%d\n", e.time() - start, p.x, p.y, p.z,
                    s.car().transform().eulerAngles().y, s.k().hasarsayaci);
      r.trace += buf;
      nextTrace += 0.5;
    }
    cp::SceneObject* panel = e.Find("arayuz_oyunsonu");
    // The park check comes first in the frame, so a panel following a noticed park is no failure.
    if (panel && !r.parked && !r.failed) {
      r.failed = true;
      endAt = std::min(endAt, e.time() + 1.0);
    }
  }
  r.status = Myprefs::GetInt(kayit::BolumDurumu(mission, level));
  r.bestTime = Myprefs::GetFloat(kayit::EnIyiSure(mission, level));
  r.kupa = Myprefs::GetInt(kayit::kKupa);
  r.hasarsayaci = s.k().hasarsayaci;
  r.allowance = s.k().CarpmaHakki;
  r.missedPresses = player.missedPresses();
  r.carPos = s.car().transform().position();
  r.carYaw = s.car().transform().eulerAngles().y;
  return r;
}

}  // namespace cptest
