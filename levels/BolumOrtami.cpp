#include "levels/BolumOrtami.h"

#include "platform/render.h"

void BolumOrtami::OnFrame() {
  if (cp::SceneObject* gunes = engine().Find("gunes"))
    if (auto* l = gunes->GetComponent<cp::Light>()) l->intensity = gunesYogunlugu;
  if (cp::Camera* c = engine().MainCamera()) c->clearColor = gokRengi;
}
