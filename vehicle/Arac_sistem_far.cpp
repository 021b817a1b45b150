/*
 * Swaps lens materials to show braking and indicating: the brake lamps are polled from the input
 * every frame, while an indicator runs as a routine spanning many frames.
 */
#include "vehicle/Arac_sistem_far.h"

#include "platform/input.h"

namespace {
// Skips a missing lens and sets the material only on a change, as stoplamp calls this every frame.
void Ayarla(cp::MeshRenderer* lens, const std::shared_ptr<cp::Material>& m) {
  if (lens && lens->material != m) lens->SetMaterial(m);
}
}  // namespace

void Arac_sistem_far::OnFrame() {
  if (!frendinleyici) return;
  // The listener disarms itself; stoplamp arms it again, so it runs every frame.
  frendinleyici = false;
  stoplamp(engine().input().GetAxis(cp::kAxisBrake) > 0.f ? 1 : 2);
}

void Arac_sistem_far::stoplamp(int durum) {
  const std::shared_ptr<cp::Material>& m = durum == 1 ? m_kirmizi : m_beyaz;
  Ayarla(stop_ust, m);
  Ayarla(stop_sag, m);
  Ayarla(stop_sol, m);
  frendinleyici = true;
}

void Arac_sistem_far::sinyal_ac(int yon) { StartRoutine(sinyalver(yon)); }

cp::Routine Arac_sistem_far::sinyalver(int yon) {
  if (yon != 1 && yon != 2) co_return;
  cp::MeshRenderer* arka = yon == 1 ? sinyal_arka_sol : sinyal_arka_sag;
  cp::MeshRenderer* on = yon == 1 ? sinyal_on_sol : sinyal_on_sag;
  const double aralik = 0.7;
  for (int yanip = 0; yanip < 2; ++yanip) {
    Ayarla(arka, m_sari);
    Ayarla(on, m_sari);
    co_await cp::Wait(aralik);
    Ayarla(arka, m_beyaz);
    Ayarla(on, m_beyaz);
    // No wait follows the second flash, so the routine ends after 0.7 s on, 0.7 off and 0.7 on,
    // about 2.1 s.
    if (yanip == 0) co_await cp::Wait(aralik);
  }
}
