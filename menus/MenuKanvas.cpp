/*
 * Shifts the root rect against the camera and keeps active at most one child panel, the one
 * standing at the camera's position.
 */
#include "menus/MenuKanvas.h"

#include <cmath>

namespace {
// Panels sit a whole panel apart; a camera within a unit of a panel's place shows it.
bool AyniYer(cp::Vec2 a, cp::Vec2 b) { return std::fabs(a.x - b.x) < 1.f && std::fabs(a.y - b.y) < 1.f; }
}  // namespace

cp::SceneObject* MenuKanvas::GorunenPanel() const {
  if (!kamera || !kok) return nullptr;
  cp::Vec3 p = kamera->transform().position();
  for (cp::SceneObject* panel : kok->sceneObject().children()) {
    if (panel->destroyed()) continue;
    if (auto* r = panel->GetComponent<cp::UIRect>(); r && AyniYer(r->anchoredPosition, cp::Vec2(p.x, p.y)))
      return panel;
  }
  return nullptr;
}

void MenuKanvas::Hizala() {
  if (!kamera || !kok) return;
  cp::Vec3 p = kamera->transform().position();
  // With the camera at (800, -600) the root goes to (-800, 600), which cancels the anchored
  // position of the panel placed there.
  kok->SetAnchoredPosition(cp::Vec2(-p.x, -p.y));
  cp::SceneObject* gorunen = GorunenPanel();
  // Between panels gorunen is null, so every live panel is switched off.
  for (cp::SceneObject* panel : kok->sceneObject().children())
    if (!panel->destroyed() && panel->activeSelf() != (panel == gorunen)) panel->SetActive(panel == gorunen);
}
