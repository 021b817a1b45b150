#pragma once
// The button tint of the remote and siren panels: "kirmizi" (130, 20, 20) while what
// the button switches is on or taken out, white ("beyaz", or any other text) otherwise.
// The button's normal and highlighted colours both take the tint; its pressed and
// disabled colours stay.
#include <string>

#include "platform/ui.h"

inline constexpr cp::Color32 kKirmizi{130, 20, 20, 255};

void Renk_degistir(cp::Button* buton, const std::string& renk);
