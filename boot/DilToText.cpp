/*
 * Fills one label from Dil at start; with neither kind present, no look-up runs.
 */
#include "boot/DilToText.h"

#include "boot/Dil.h"
#include "platform/ui.h"

void DilToText::OnStart() {
  if (auto* duz = sceneObject().GetComponent<cp::Text>())
    duz->SetText(Dil::Al(Anahtar));
  else if (auto* zengin = sceneObject().GetComponent<cp::RichText>())
    zengin->SetText(Dil::Al(Anahtar));
}
