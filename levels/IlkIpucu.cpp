#include "levels/IlkIpucu.h"

#include <cmath>

#include "persistence/KayitAnahtarlari.h"
#include "persistence/Myprefs.h"
#include "platform/input.h"

void IlkIpucu::OnStart() {
  if (panel) panel->SetActive(false);
  bekliyor_ = Myprefs::GetInt(kayit::kIlkIpucu) != 1;
  if (deneme)
    abonelik_ = deneme->Dinle([this](Deneme::Olay olay, const Deneme& d) {
      if (olay == Deneme::Olay::Suruluyor)
        ilkSurus_ = d.gorev == 1 && d.bolum == 1;
      else if (olay == Deneme::Olay::Basladi || olay == Deneme::Olay::ParkEtti)  // the park test is off
        ilkSurus_ = false;
    });
}

bool IlkIpucu::SurusGirdisi() const {
  const cp::Input& in = engine().input();
  return std::fabs(in.GetAxis(cp::kAxisSteer)) > 0.1f || std::fabs(in.GetAxis(cp::kAxisThrottle)) > 0.1f ||
         in.GetAxis(cp::kAxisBrake) > 0.1f;
}

bool IlkIpucu::leveliTutuyor() const { return gosteriliyor() && !SurusGirdisi(); }

void IlkIpucu::OnFrame() {
  if (!deneme || !panel) return;
  const double simdi = engine().time();
  if (bekliyor_) {
    // Due when the first level's start cover has lifted: the driving state.
    if (!ilkSurus_) return;
    bekliyor_ = false;
    Myprefs::SetInt(kayit::kIlkIpucu, 1);
    panel->SetActive(true);
    acildi_ = simdi;
    // A player already driving as the cover lifts has no time for it: it is done.
    if (SurusGirdisi()) Kapat();
    return;
  }
  if (!gosteriliyor()) return;
  // Gone with the level too: parked, failed or paused, the screen has other things to say.
  if (SurusGirdisi() || simdi - acildi_ >= kEnFazla || !ilkSurus_ || !deneme->akiyor) Kapat();
}

void IlkIpucu::Kapat() {
  if (gosteriliyor()) panel->SetActive(false);
}
