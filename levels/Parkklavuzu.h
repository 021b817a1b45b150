#pragma once
// The guide marker: turns its object about the vertical axis so that it points at the
// running level's bay ("parknoktasi"), the one the attempt's start handed over. Shown only when "ayar_nvg" is 1, decided once
// when the scene starts. The marker is an arrow over the car (its own mesh and the
// meshes below it), and a label beside it says how far the bay's middle lies, in whole
// metres; the label faces the view, whichever camera draws it (the overhead view too).
#include "levels/Deneme.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Parkklavuzu : public cp::Component {
 public:
  bool aktif = true;
  cp::Text* mesafe = nullptr;  // the distance label, optional; on an object of its own
  Deneme* deneme = nullptr;    // the attempt whose bay it points at
  void OnStart() override;
  void OnFrame() override;
  // The label's text for a distance in metres: "12 m".
  static std::string MesafeMetni(float metre);
};
