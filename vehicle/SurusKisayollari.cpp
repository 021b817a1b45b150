/*
 * Each frame handles the back key first, then the cover state, then the bound keys, so an enabled
 * back key still leaves while a panel covers the screen.
 */
#include "vehicle/SurusKisayollari.h"

#include "platform/application.h"

bool SurusKisayollari::Serbest() const {
  for (const cp::SceneObject* o : ortuler)
    if (o && o->activeInHierarchy()) return false;
  return true;
}

void SurusKisayollari::OnFrame() {
  cp::Input& in = engine().input();
  if (geriTusu && in.backPressed()) {
    GeriDon();
    return;
  }
  const bool simdi = !Serbest();
  if (simdi != ortulu) {
    // Stored before the call, so each change is reported once.
    ortulu = simdi;
    if (ortuDegisti) ortuDegisti(ortulu);
  }
  if (ortulu) return;
  for (const Tus& t : tuslar)
    if (t.is && in.KeyPressed(t.tus)) t.is();
}

void SurusKisayollari::GeriDon() {
  if (engine().HasScene("Menu"))
    engine().LoadScene("Menu");
  else
    engine().app().Quit();
}
