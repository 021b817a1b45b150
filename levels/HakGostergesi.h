#pragma once
// The collision allowance on the HUD as three segments, one per hit the car can still
// take: the allowance is 3 at a level start and each counted hit spends one, so the
// segments read 3, 2, 1, 0. With none left the next counted hit fails the level: the
// display then says "last chance" and pulses. A segment lost flashes and fades out over
// kSonmeSuresi seconds of game time, so the player sees which hit cost what.
//
// It learns the allowance from the attempt's events (a start, a counted hit); the HP
// bar keeps its own value beside it (1 at the start, one third less per hit).
#include <vector>

#include "levels/Deneme.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Sistem_ParkEt;

class HakGostergesi : public cp::Component {
 public:
  Sistem_ParkEt* kontrol = nullptr;
  std::vector<cp::Image*> dilimler;       // the three segments, first lost last
  cp::SceneObject* sonSans = nullptr;     // the "last chance" notice
  cp::Color32 renkDolu{70, 200, 95, 255};  // a segment the car still has
  cp::Color32 renkSon{235, 70, 50, 255};   // the one segment left
  cp::Color32 renkBos{255, 255, 255, 38};  // a segment spent

  static constexpr float kSonmeSuresi = 0.6f;

  void OnStart() override;
  void OnFrame() override;

  // What the display shows: segments still lit, and whether it warns of the last chance.
  int yananDilim() const { return yanan_; }
  bool sonSansGosteriliyor() const { return sonSans && sonSans->activeSelf(); }

 private:
  void Boya(double simdi);
  Deneme::Abonelik abonelik_;
  float hak_ = Deneme::kTamHak;  // the allowance as the attempt last told it
  int yanan_ = 3;
  // When each segment went out (game time), for its fade; below 0 while lit.
  std::vector<double> sondu_;
};
