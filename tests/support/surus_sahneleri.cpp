/*
 * Builds the driving scenes and runs their first frame, so start hooks are done before a case
 * looks at them.
 */
#include "support/surus_sahneleri.h"

#include "scenes/sahneler.h"
#include "scenes/serbest_surus.h"

namespace cptest {

void Eksenler(cp::Engine& e, float direksiyon, float gaz, float fren) {
  e.input().SetDeviceAxis(cp::kAxisSteer, direksiyon);
  e.input().SetDeviceAxis(cp::kAxisThrottle, gaz);
  e.input().SetDeviceAxis(cp::kAxisBrake, fren);
}

SerbestSurusSahnesi::SerbestSurusSahnesi(double kare) : te(kare) {
  te->RegisterScene(sahneler::kSerbestSurus, sahneler::SerbestSurusKur);
  te->LoadSceneNow(sahneler::kSerbestSurus);
  te.Step();
}

YardimliPist::YardimliPist(const std::function<void()>& ayarla) {
  // The prefs member is already attached here, so settings stored now are there when the scene is
  // built.
  if (ayarla) ayarla();
  // LoadSceneNow runs this builder, which fills p and yardim before the constructor goes on.
  te->RegisterScene("pist", [this](cp::Engine& e) {
    p = sahneler::DenemePistiKur(e, 0.f);
    yardim = surus_yardimlari::Kur(e, *e.Find("Canvas"), p.araba);
  });
  te->LoadSceneNow("pist");
  te.Step();
}

}  // namespace cptest
