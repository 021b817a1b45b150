#pragma once
// The beacon light bar and its remote panel. Four beacons with a light and a lens each
// (front-left, front-right, rear-left, rear-right) and two side lenses flash blue in
// left and right phases while the system is on: mode 1 alternates the sides every
// 0.3 s, mode 2 flashes each side twice in 0.1 s steps. The rear pair and each side
// lens can be taken out of the pattern; the panel's buttons show by a red tint what is
// on or taken out. The projector buttons switch the car's left and right spotlights.
#include <memory>

#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Arac_sistem_cakar : public cp::Component {
 public:
  cp::SceneObject* B_kumanda_ac = nullptr;   // opens the panel; shown while it is closed
  cp::SceneObject* kumanda_opened = nullptr;  // the open panel
  cp::Button* b_sistemonof = nullptr;
  cp::Button* b_solprojektor = nullptr;
  cp::Button* b_sagprojektor = nullptr;
  cp::Button* b_arkaisiklar = nullptr;
  cp::Button* b_yancakar_sol = nullptr;
  cp::Button* b_yancakar_sag = nullptr;
  cp::Light* c_light_onsol = nullptr;
  cp::Light* c_light_onsag = nullptr;
  cp::Light* c_light_arkasol = nullptr;
  cp::Light* c_light_arkasag = nullptr;
  // Lenses: the renderer on each lens object.
  cp::MeshRenderer* c_obj_onsol = nullptr;
  cp::MeshRenderer* c_obj_onsag = nullptr;
  cp::MeshRenderer* c_obj_arkasol = nullptr;
  cp::MeshRenderer* c_obj_arkasag = nullptr;
  cp::MeshRenderer* c_obj_yancakar_sol = nullptr;
  cp::MeshRenderer* c_obj_yancakar_sag = nullptr;
  std::shared_ptr<cp::Material> cakar_mavi;   // lit
  std::shared_ptr<cp::Material> cakar_beyaz;  // unlit
  // The spotlights the projector buttons switch, left and right.
  cp::Light* projektor_sol = nullptr;
  cp::Light* projektor_sag = nullptr;

  // Button entries of the remote panel.
  void kumanda_ac();
  void kumanda_kapat();
  void cakarsistemi_ackapat();
  void arkacakarlar_ackapat();
  void yancakarlar_ackapat(int yon);  // 1 left, 2 right; any other side does nothing
  void moddegistir();
  // Switches the left (1) or right (2) spotlight; its button is red while it burns.
  void projektor_ackapat(int yon);

  // State, for the keyboard's toggles and the tests.
  bool sistemAcik() const { return durum_sistem; }
  int modu() const { return mod; }
  bool kumandaAcik() const { return kumanda_opened && kumanda_opened->activeSelf(); }

 private:
  enum class Faz { Sol, Sag, Karanlik };
  cp::Routine projektorler();
  cp::Routine cakarlarisifirla();
  void FazUygula(Faz faz);
  void Yak(cp::Light* isik, cp::MeshRenderer* lens);
  void Sondur(cp::Light* isik, cp::MeshRenderer* lens);
  void Lens(cp::MeshRenderer* lens, const std::shared_ptr<cp::Material>& m);

  bool durum_sistem = false;
  bool arkacakarlar = true;
  bool durum_yancakar_sol = true;
  bool durum_yancakar_sag = true;
  int mod = 1;
  float hiz = 0.3f;
  cp::RoutineId desen = 0;  // the current run of the pattern routine
};
