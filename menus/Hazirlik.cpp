/*
 * Switches on the chosen mission's level panel when the scene starts, and shares the panel list
 * through a static copy so that GorevPaneliAc needs no instance.
 */
#include "menus/Hazirlik.h"

#include <string>

#include "menus/Gorevkutusu.h"
#include "platform/application.h"

std::vector<cp::SceneObject*> Hazirlik::Gorevler_Statik;

void Hazirlik::OnStart() {
  Gorevler_Statik = Gorevler;
  // Started straight into the level scene no mission has been chosen: mission 1.
  int g = Gorevkutusu::Oynanangorev == 0 ? 1 : Gorevkutusu::Oynanangorev;
  if (g < 0 || static_cast<std::size_t>(g) >= Gorevler.size() || !Gorevler[static_cast<std::size_t>(g)]) {
    engine().log().Error("Hazirlik: no level panel for mission " + std::to_string(g));
    return;
  }
  Gorevler[static_cast<std::size_t>(g)]->SetActive(true);
}

void Hazirlik::GorevPaneliAc(int gorevno) {
  if (gorevno < 0 || static_cast<std::size_t>(gorevno) >= Gorevler_Statik.size()) return;
  if (cp::SceneObject* p = Gorevler_Statik[static_cast<std::size_t>(gorevno)]) p->SetActive(true);
}

void Hazirlik::OnDestroyed() {
  // The copy is cleared only while it still equals this object's list; if another opener has
  // replaced it since, that one's panels stay reachable.
  if (Gorevler_Statik == Gorevler) Gorevler_Statik.clear();
}
