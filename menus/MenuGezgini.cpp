/*
 * Each frame this notes which panels have just opened, switches the UI focus on or off, and then
 * turns pressed actions into focus moves, activation and the back step.
 */
#include "menus/MenuGezgini.h"

#include "platform/input.h"
#include "platform/ui.h"

void MenuGezgini::OnFrame() {
  acikti_.resize(kendiligindenAcilanlar.size(), 0);
  // This runs before the early return below, so an opening is noted even while the keys do not
  // work the screen.
  for (std::size_t i = 0; i < kendiligindenAcilanlar.size(); ++i) {
    const bool acik = kendiligindenAcilanlar[i] && kendiligindenAcilanlar[i]->activeInHierarchy();
    if (acik && !acikti_[i]) sonAcilis_ = engine().time();
    acikti_[i] = acik;
  }
  cp::UiSystem& ui = engine().ui();
  const bool acik = !etkin || etkin();
  ui.SetFocusEnabled(acik);
  if (!acik) return;
  cp::Input& in = engine().input();
  // Each press is taken once it is used, so that no other reader of the same key acts
  // on it as well.
  auto al = [&in](const char* eylem) {
    if (!in.ActionPressed(eylem)) return false;
    in.TakeAction(eylem);
    return true;
  };
  using Yon = cp::UiSystem::FocusMove;
  if (al(kYukari)) ui.MoveFocus(Yon::Up);
  if (al(kAsagi)) ui.MoveFocus(Yon::Down);
  if (al(kSola)) ui.MoveFocus(Yon::Left);
  if (al(kSaga)) ui.MoveFocus(Yon::Right);
  if (al(kSonraki)) ui.FocusNext();
  // The clock is tested first, so an early press is not taken: after an opening at 10.0, a press
  // at 10.3 does nothing here and one at 10.5 activates.
  if (engine().time() - sonAcilis_ >= kSecBeklemesi && al(kSec)) ui.ActivateFocused();
  if (in.ActionPressed(cp::kActionBack)) {
    if (ui.Back()) {
      in.TakeAction(cp::kActionBack);
    } else if (geriYoksa) {
      in.TakeAction(cp::kActionBack);
      geriYoksa();
    }
  }
}
