#pragma once
// The boot loader of the "Yukleyici" scene: prepares the game services, settles the
// stored language and quality, resets the rewarded-video marker, asks for sign-in and
// runs the loading bar. The bar fills to 0.7, waits for the language file, then fills
// past 0.9 and the main menu loads.
//
// A language file that cannot be read does not leave the bar waiting for ever: the
// message label says which file and why, the other language's file is tried, and when
// neither can be read the game goes on with the texts it holds (none on a first start)
// once the message has been on screen for kHataGosterimSuresi seconds.
#include <string>

#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Yukleyici : public cp::Component {
 public:
  cp::Slider* yukleyici = nullptr;  // the loading bar, 0 to 1
  cp::LabelBase* T_hata = nullptr;  // message shown when the language file cannot be read

  // How long the read-failure message stays before the game goes on without it.
  static constexpr double kHataGosterimSuresi = 3.0;

  void OnAwake() override;
  void OnStart() override;
  void OnFrame() override;

  // Asks the game services to sign the local player in; the answer is not needed.
  void GirisYap();

 private:
  cp::Routine YedekDilYukle(std::string hata);
  bool yedekDenendi_ = false;
};
