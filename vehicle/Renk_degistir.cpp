/*
 * Works on a copy of the button's colour block and writes it back; a null button is ignored.
 */
#include "vehicle/Renk_degistir.h"

void Renk_degistir(cp::Button* buton, const std::string& renk) {
  if (!buton) return;
  cp::ColorBlock renkler = buton->colors;
  const cp::Color32 c = renk == "kirmizi" ? kKirmizi : cp::Color32{255, 255, 255, 255};
  renkler.normalColor = c;
  renkler.highlightedColor = c;
  buton->colors = renkler;
}
