#include "vehicle/SurusKisayollari.h"

#include "platform/application.h"
#include "platform/input.h"

bool SurusKisayollari::Serbest() const {
  for (const cp::SceneObject* o : ortuler)
    if (o && o->activeInHierarchy()) return false;
  return true;
}

void SurusKisayollari::OnFrame() {
  cp::Input& in = engine().input();
  if (geriTusu && in.backPressed()) GeriDon();
  if (!Serbest()) return;
  if (kamera && in.KeyPressed(cp::Key::C)) kamera->vrsdegistir();
}

void SurusKisayollari::GeriDon() {
  if (engine().HasScene("Menu"))
    engine().LoadScene("Menu");
  else
    engine().app().Quit();
}
