#pragma once
// Keeps the menu's canvas in step with the menu camera: the panels are laid out side by
// side on one root rect, and the root is shifted by the camera's X and Y, so the panel
// placed at the camera's position is the one on screen. Only that panel is shown: on a
// window wider or taller than the reference size the neighbours would otherwise show
// at the edges.
#include "platform/scene.h"
#include "platform/ui.h"

class MenuKanvas : public cp::Component {
 public:
  cp::SceneObject* kamera = nullptr;  // the object carrying Menu_sistematik
  cp::UIRect* kok = nullptr;          // the root rect the panels hang from

  void OnStart() override { Hizala(); }
  void OnFrame() override { Hizala(); }
  void Hizala();
  // The panel whose place is the camera's, or nullptr when the camera stands between panels.
  cp::SceneObject* GorunenPanel() const;
};
