#pragma once
// Lengthens the endless road for the eye: whatever the three segments of the endless
// road do, the extra segments here lie end to end before the foremost and behind the
// rearmost of them, so the road reaches into the haze ahead and does not stop just
// behind the car. The three keep their own rule; these only follow them, in the
// routine step of every frame, after the endless road's checker has made its move
// (its wait began earlier), so no frame is drawn with a gap.
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"

class YolUzatma : public cp::Component {
 public:
  std::vector<cp::SceneObject*> yollar;  // the endless road's segments
  std::vector<cp::SceneObject*> onde;    // laid before the foremost, nearest first
  std::vector<cp::SceneObject*> arkada;  // laid behind the rearmost, nearest first
  float uzunluk = 60.f;                  // one segment, metres along z

  void OnStart() override;
  void Diz();

 private:
  cp::Routine Izle();
};
