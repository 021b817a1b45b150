#include "vehicle/SurusKisayollari.h"

#include "platform/application.h"
#include "platform/input.h"

void SurusKisayollari::OnFrame() {
  cp::Input& in = engine().input();
  if (kamera && in.KeyPressed(cp::Key::C)) kamera->vrsdegistir();
  if (in.backPressed()) GeriDon();
}

void SurusKisayollari::GeriDon() {
  if (engine().HasScene("Menu"))
    engine().LoadScene("Menu");
  else
    engine().app().Quit();
}
