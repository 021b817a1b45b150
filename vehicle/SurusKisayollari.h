#pragma once
// Keys of the driving screen. Each action of the controls file that names on-screen
// buttons presses the first of them that is shown (else the first: an equipment switch
// works while its panel is folded), so a key does what its control does; in the free
// drive the back key leaves like the back button does. The keys rest while a panel
// covers the driving screen (the level choice, a result, the pause menu), and the scene
// is told when such a panel comes and goes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class SurusKisayollari : public cp::Component {
 public:
  // The driving screen's buttons by object name, for the actions that press them.
  std::map<std::string, cp::Button*> dugmeler;
  bool geriTusu = false;
  std::vector<cp::SceneObject*> ortuler;
  // Told when a covering panel comes up (true) or the last one goes (false).
  std::function<void(bool)> ortuDegisti;

  void DugmeEkle(cp::Button* b);
  void OnStart() override;
  void OnFrame() override;
  // Button entry of the back button: to "Menu" when the game has it, else quit.
  void GeriDon();
  // No covering panel is up.
  bool Serbest() const;

 private:
  bool ortulu = false;
  // Each action's buttons, as the controls file lists them, found among `dugmeler`.
  std::vector<std::pair<std::string, std::vector<cp::Button*>>> ekran_;
};
