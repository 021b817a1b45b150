#pragma once
// The guide marker: turns its object about the vertical axis so that it points at the
// running level's bay ("parknoktasi"). Shown only when "ayar_nvg" is 1, decided once
// when the scene starts.
#include "platform/scene.h"

class Parkklavuzu : public cp::Component {
 public:
  bool aktif = true;
  void OnStart() override;
  void OnFrame() override;
};
