#pragma once
// The police car's lamps. Every frame tick the three brake lamps take the red material
// while the axis "Fren" is above 0 and the white one otherwise; the indicator routine
// `sinyalver` flashes one side's pair yellow twice (0.7 s steps). The headlamp
// references are the car's; nothing here switches them.
#include <memory>

#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"

class Arac_sistem_far : public cp::Component {
 public:
  std::shared_ptr<cp::Material> m_kirmizi;    // lit brake lamp
  std::shared_ptr<cp::Material> m_sari;       // lit indicator
  std::shared_ptr<cp::Material> m_beyaz;      // unlit lamp
  std::shared_ptr<cp::Material> m_acikbeyaz;  // a second white, unused
  // Lenses: the renderer on each lens object.
  cp::MeshRenderer* far_arka_sol = nullptr;
  cp::MeshRenderer* far_arka_sag = nullptr;
  cp::MeshRenderer* sinyal_arka_sol = nullptr;
  cp::MeshRenderer* sinyal_arka_sag = nullptr;
  cp::MeshRenderer* stop_sol = nullptr;
  cp::MeshRenderer* stop_sag = nullptr;
  cp::MeshRenderer* stop_ust = nullptr;
  cp::MeshRenderer* far_on_sag1 = nullptr;
  cp::MeshRenderer* far_on_sag2 = nullptr;
  cp::MeshRenderer* far_on_sol1 = nullptr;
  cp::MeshRenderer* far_on_sol2 = nullptr;
  cp::MeshRenderer* sinyal_on_sag = nullptr;
  cp::MeshRenderer* sinyal_on_sol = nullptr;
  cp::Light* light_onsag = nullptr;
  cp::Light* light_onsol = nullptr;

  void OnFrame() override;
  // Button entry of the indicator controls: runs `sinyalver(yon)` on this component
  // (1 left, 2 right; any other side does nothing).
  void sinyal_ac(int yon);

 private:
  void stoplamp(int durum);
  cp::Routine sinyalver(int yon);

  bool farlar = false;  // no operation uses it
  bool frendinleyici = true;
};
