#include "boot/DiltoTextMesh.h"

#include "boot/Dil.h"
#include "platform/ui.h"

void DiltoTextMesh::OnStart() {
  // The scene is expected to give this object a rich label; without one there is nothing to set.
  if (auto* zengin = sceneObject().GetComponent<cp::RichText>()) zengin->SetText(Dil::Al(Anahtar));
}
