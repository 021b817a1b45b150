/*
 * Turns the controls' actions into presses of on-screen buttons. The buttons must be in `dugmeler`
 * before OnStart, which matches them to the actions by name just once. OnFrame then takes the back
 * key first, reports a change of cover, and presses buttons only while nothing covers the screen.
 */
#include "vehicle/SurusKisayollari.h"

#include "platform/application.h"
#include "platform/input.h"

bool SurusKisayollari::Serbest() const {
  for (const cp::SceneObject* o : ortuler)
    if (o && o->activeInHierarchy()) return false;
  return true;
}

void SurusKisayollari::DugmeEkle(cp::Button* b) {
  if (b) dugmeler[b->sceneObject().name()] = b;
}

void SurusKisayollari::OnStart() {
  ekran_.clear();
  for (const cp::InputAction& a : engine().input().bindings().actions) {
    std::vector<cp::Button*> bulunan;
    for (const std::string& ad : a.buttons)
      if (auto it = dugmeler.find(ad); it != dugmeler.end()) bulunan.push_back(it->second);
    if (!bulunan.empty()) ekran_.emplace_back(a.name, std::move(bulunan));
  }
}

namespace {
// A key does what its button's tap does, also while the button's panel is folded.
void Bas(const std::vector<cp::Button*>& dugmeler) {
  // front() needs a non-empty list, which OnStart ensures by storing only actions with a button
  // found.
  cp::Button* b = dugmeler.front();
  for (cp::Button* d : dugmeler)
    if (d->sceneObject().activeInHierarchy()) {
      b = d;
      break;
    }
  if (!b->interactable) return;
  // The handlers run from a copy, so one that changes the button's onClick list doesn't upset the
  // loop.
  auto isler = b->onClick;
  for (auto& f : isler)
    if (f) f();
}
}  // namespace

void SurusKisayollari::OnFrame() {
  cp::Input& in = engine().input();
  if (geriTusu && in.backPressed()) {
    in.TakeAction(cp::kActionBack);
    GeriDon();
    return;
  }
  const bool simdi = !Serbest();
  if (simdi != ortulu) {
    ortulu = simdi;
    if (ortuDegisti) ortuDegisti(ortulu);
  }
  if (ortulu) return;
  for (const auto& [eylem, dugmeler] : ekran_)
    if (in.ActionPressed(eylem)) Bas(dugmeler);
}

void SurusKisayollari::GeriDon() {
  if (engine().HasScene("Menu"))
    engine().LoadScene("Menu");
  else
    engine().app().Quit();
}
