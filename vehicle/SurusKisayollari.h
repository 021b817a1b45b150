#pragma once
// Keys of the driving screen. Each key does what its on-screen control does (the scene
// binds them alike); in the free drive the back key (Escape) leaves like the back button
// does. The keys rest while a panel covers the driving screen (the level choice, a
// result, the pause menu), and the scene is told when such a panel comes and goes.
#include <functional>
#include <vector>

#include "platform/input.h"
#include "platform/scene.h"

class SurusKisayollari : public cp::Component {
 public:
  struct Tus {
    cp::Key tus;
    std::function<void()> is;
  };
  std::vector<Tus> tuslar;
  bool geriTusu = false;
  std::vector<cp::SceneObject*> ortuler;
  // Told when a covering panel comes up (true) or the last one goes (false).
  std::function<void(bool)> ortuDegisti;

  void Ekle(cp::Key tus, std::function<void()> is) { tuslar.push_back({tus, std::move(is)}); }
  void OnFrame() override;
  // Button entry of the back button: to "Menu" when the game has it, else quit.
  void GeriDon();
  // No covering panel is up.
  bool Serbest() const;

 private:
  bool ortulu = false;
};
