#pragma once
// A mission's end: after the first win (with a star) of a mission's last level, a panel
// over the result says the mission is complete, with the mission's stars out of its
// most and the trophies in hand; its button puts it away and leaves the result panel
// with its ways out. It comes once per such win.
#include "platform/scene.h"
#include "platform/ui.h"

class BolumKatalogu;
class Sistem_ParkEt;

class GorevSonu : public cp::Component {
 public:
  Sistem_ParkEt* kontrol = nullptr;
  const BolumKatalogu* katalog = nullptr;
  cp::SceneObject* panel = nullptr;
  cp::Text* t_gorev = nullptr;   // the mission's name
  cp::Text* t_yildiz = nullptr;  // "Stars: 57 / 60"
  cp::Text* t_kupa = nullptr;    // "Trophies: 1234"

  void OnStart() override;
  void OnFrame() override;
  void Kapat();  // button entry
  bool gosteriyor() const { return panel && panel->activeSelf(); }

 private:
  bool gosterildi_ = false;
};
