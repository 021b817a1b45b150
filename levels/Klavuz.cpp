/*
 * Each frame aims the object at the main camera, levelled to its own height.
 */
#include "levels/Klavuz.h"

#include "platform/render.h"

void Klavuz::OnFrame() {
  cp::Camera* cam = engine().MainCamera();
  if (!cam) return;
  cp::Vec3 hedef = cam->transform().position();
  hedef.y = transform().position().y;
  transform().LookAt(hedef, cp::kUp);
}
