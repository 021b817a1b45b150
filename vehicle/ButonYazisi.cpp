#include "vehicle/ButonYazisi.h"

void ButonYazisi::OnFrame() {
  cp::SceneObject* ust = sceneObject().parent();
  auto* buton = ust ? ust->GetComponent<cp::Button>() : nullptr;
  auto* yazi = sceneObject().GetComponent<cp::LabelBase>();
  if (!buton || !yazi) return;
  const cp::Color32 t = buton->colors.normalColor;
  auto kanal = [](unsigned char a, unsigned char b) { return a * b / 255.f / 255.f; };
  // Relative luminance of what is drawn: the picture's colour times the tint.
  float l = 0.2126f * kanal(t.r, zemin.r) + 0.7152f * kanal(t.g, zemin.g) + 0.0722f * kanal(t.b, zemin.b);
  yazi->color = l > 0.45f ? koyu : acik;
}
