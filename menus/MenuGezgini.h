#pragma once
// The keys and the gamepad on a screen of menus, panels and dialogs: the arrows, the
// d-pad and the left stick move the focus, Tab goes to the next widget, Enter, Space and
// the pad's south button use the focused one, Escape and the pad's east button press the
// screen's way back (its cancel button). A screen that has no way back of its own (the
// main menu's home) says what the back key does there.
#include <functional>
#include <vector>

#include "platform/scene.h"

class MenuGezgini : public cp::Component {
 public:
  // Whether the screen is worked by the keys just now (null: always). A level's driving
  // screen is not: its keys steer, and only its panels are menus.
  std::function<bool()> etkin;
  // The back key on a screen without a cancel button; null: nothing.
  std::function<void()> geriYoksa;
  // Panels that come up by themselves while the keys drive (a level's result). Space and
  // the pad's south button also brake, so a press in the first kSecBeklemesi seconds of
  // game time after one appears was meant for the car and uses nothing; a key held down
  // through that time has to be let go and pressed again. Moving the focus works at once.
  std::vector<const cp::SceneObject*> kendiligindenAcilanlar;
  static constexpr double kSecBeklemesi = 0.5;

  void OnFrame() override;

  // The controls' actions it reads (the controls file names them).
  static constexpr const char* kYukari = "yukari";
  static constexpr const char* kAsagi = "asagi";
  static constexpr const char* kSola = "sola";
  static constexpr const char* kSaga = "saga";
  static constexpr const char* kSonraki = "sonraki";
  static constexpr const char* kSec = "sec";

 private:
  std::vector<char> acikti_;  // each of kendiligindenAcilanlar was up last frame
  double sonAcilis_ = -1e30;  // game time one of them last came up
};
